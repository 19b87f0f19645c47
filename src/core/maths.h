// Small value types shared by all game code: 2-D vectors, rotation matrices, colours, shadowed
// status floats, angle and range wrapping, and the square-root table behind short vector lengths.
#pragma once

#include <cmath>
#include <cstdint>

// Square roots of i * 0.1 for i in 0..SQRT_CASH_SIZE-1; filled once at start-up (sqrt_cash_create).
extern float* SQRT_CASH;
constexpr int SQRT_CASH_SIZE = 100000;

// Allocates and fills SQRT_CASH (keeps an existing table); false when it cannot be allocated.
bool sqrt_cash_create();
// Frees SQRT_CASH and sets it to null.
void sqrt_cash_free();
// The value entry i of the table holds: the root of i * 0.1.
float sqrt_cash_entry(int i);

// Length of a vector from its squared length: below 100 (d2 < 10000) the table entry
// floor(10 * d2), which is never above the true length; otherwise the true root.
float table_length(float d2);

struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}

    void set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    void add(const Vec2& v) {
        x += v.x;
        y += v.y;
    }
    void sub(const Vec2& v) {
        x -= v.x;
        y -= v.y;
    }
    Vec2 scaled(float k) const { return Vec2(k * x, k * y); }
    Vec2 plus(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 minus(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }

    // Length by the table rule.
    float length() const { return table_length(x * x + y * y); }
    // Scales to length 1 and returns the old length (table rule); a zero vector stays zero and gives 0.
    float normalize();
    // As normalize, always with a true square root.
    float normalize_exact();
    // A copy normalised by the table rule.
    Vec2 normalized() const {
        Vec2 v = *this;
        v.normalize();
        return v;
    }
    // A copy normalised with a true root; the zero vector gives the zero vector.
    Vec2 unit() const {
        Vec2 v = *this;
        v.normalize_exact();
        return v;
    }
    // Signed angle from this to v, in (-pi, pi].
    float angle_to(const Vec2& v) const;
    // Turns this by a radians.
    void rotate(float a);
    // Folds each coordinate into [-half, half] by whole periods 2*half; returns the shift subtracted.
    // A coordinate exactly half a period out (q - n == 0.5) is not raised.
    Vec2 wrap(float half);
    // Moves each coordinate by whole periods 2*half until it lies within half of the target's.
    // A non-finite coordinate or target, or a half that is not above 0, leaves that coordinate as it is.
    void step_toward(const Vec2& target, float half);

    Vec2 operator+(const Vec2& v) const { return plus(v); }
    Vec2 operator-(const Vec2& v) const { return minus(v); }
    Vec2 operator*(float k) const { return scaled(k); }
    Vec2& operator+=(const Vec2& v) {
        add(v);
        return *this;
    }
    Vec2& operator-=(const Vec2& v) {
        sub(v);
        return *this;
    }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
};

// The dot product a.x * b.x + a.y * b.y.
inline float dot(const Vec2& a, const Vec2& b) {
    return a.x * b.x + a.y * b.y;
}

// The 2-D cross product a.x * b.y - a.y * b.x: positive when b lies counter-clockwise of a.
inline float cross(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// v divided by its true length; the zero vector gives the zero vector.
inline Vec2 unit_or_zero(const Vec2& v) {
    const float d = std::sqrt(v.x * v.x + v.y * v.y);
    return d > 0 ? Vec2(v.x / d, v.y / d) : Vec2();
}

// A 2x2 rotation matrix, stored (cos a, sin a, -sin a, cos a).
struct Mat22 {
    float m0 = 1, m1 = 0, m2 = 0, m3 = 1;

    static Mat22 from_angle(float a);
};

// A colour of four floats in 0..1, convertible to and from 32-bit ARGB words.
struct Color4 {
    float r = 0, g = 0, b = 0, a = 0;

    static Color4 from_argb(uint32_t word);
    // trunc(255 * channel) per byte, summed modulo 2^32; a channel that is not a number counts as 0.
    uint32_t to_argb() const;
    // Each channel into 0..1.
    void clamp();
};

// A float whose every change is copied into each shadow holding 0 or more; a negative shadow is off.
struct ShadowedFloat {
    float value = -1;
    float shadow[4] = {-1, -1, -1, -1};

    ShadowedFloat& set(float v);
    ShadowedFloat& add(float d);
    ShadowedFloat& sub(float d);

  private:
    void copy_to_shadows();
};

// Nine 32-bit parameters of a status-effect emitter; the emitters give the fields their meaning.
struct Params9 {
    float f[9] = {};

    Params9() = default;
    // Fields 1..5 take a2..a6, field 6 is 1.0, field 7 takes a1, fields 8 and 9 take a7 and a8.
    Params9(float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8)
        : f{a2, a3, a4, a5, a6, 1.0f, a1, a7, a8} {}
};

// Below lo gives lo, else above hi gives hi, else v.
float clamp(float v, float lo, float hi);
// One step of wrapping: below lo gives v - lo + hi, above hi gives v - hi + lo.
float wrap_range(float v, float lo, float hi);
// Brings v into [-half, half] by whole periods 2*half (positive v lands in (-half, half], negative in
// [-half, half)); a value exactly +-half stays. A non-finite v gives 0; a half that is not above 0
// (or not a number) leaves v as it is.
float wrap_angle(float v, float half);
// The floor of x as a double.
double floor_value(double x);
// The millisecond clock in seconds.
float now_seconds();

// Comparisons of floats given by address; false when either is not a number.
bool float_greater(const float* a, const float* b);
bool float_less(const float* a, const float* b);
bool float_less_equal(const float* a, const float* b);
