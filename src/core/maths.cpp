#include "core/maths.h"

#include "platform/clock.h"

#include <cmath>
#include <new>

float* SQRT_CASH = nullptr;

float sqrt_cash_entry(int i) {
    return std::sqrt(static_cast<float>(i) * 0.1f);
}

bool sqrt_cash_create() {
    if (SQRT_CASH) return true;
    float* table = new (std::nothrow) float[SQRT_CASH_SIZE];
    if (!table) return false;
    for (int i = 0; i < SQRT_CASH_SIZE; ++i) table[i] = sqrt_cash_entry(i);
    SQRT_CASH = table;
    return true;
}

void sqrt_cash_free() {
    delete[] SQRT_CASH;
    SQRT_CASH = nullptr;
}

float table_length(float d2) {
    if (d2 < 10000.0f) {
        // d2 is not negative for a real vector; a negative one is treated as 0.
        int index = d2 > 0 ? static_cast<int>(std::floor(10.0 * d2)) : 0;
        if (index >= SQRT_CASH_SIZE) index = SQRT_CASH_SIZE - 1;
        // The entry is computed, not read: the table is 400 KB read at random places, and a root
        // costs less than the cache miss. It is the same value, bit for bit.
        return sqrt_cash_entry(index);
    }
    return std::sqrt(d2);
}

float Vec2::normalize() {
    float len = length();
    if (len == 0) return 0;
    float k = 1.0f / len;
    x *= k;
    y *= k;
    return len;
}

float Vec2::normalize_exact() {
    float len = std::sqrt(x * x + y * y);
    if (len == 0) return 0;
    float k = 1.0f / len;
    x *= k;
    y *= k;
    return len;
}

float Vec2::angle_to(const Vec2& v) const {
    return std::atan2(x * v.y - y * v.x, x * v.x + y * v.y);
}

void Vec2::rotate(float a) {
    float c = std::cos(a), s = std::sin(a);
    float nx = x * c - y * s;
    float ny = x * s + y * c;
    x = nx;
    y = ny;
}

namespace {

// Folds one coordinate into the period 2*half and returns the shift taken off.
float wrap_coordinate(float& c, float half) {
    if (!(half > 0) || !std::isfinite(half) || !std::isfinite(c)) return 0;
    double period = 2.0 * half;
    double q = std::fabs(static_cast<double>(c)) / period;
    double n = std::floor(q);
    if (q - n > 0.5) n += 1;
    if (c < 0) n = -n;
    float shift = static_cast<float>(n * period);
    c -= shift;
    return shift;
}

// The value v - k*p (p = 2*half, negated for negative v) for the least k >= 0 that brings it within
// half of 0, computed with an exact remainder rather than by repeated subtraction.
double fold_period(double v, double half) {
    double p = 2.0 * half;
    double r = std::fmod(v, p); // exact, with the sign of v
    if (r > half)
        r -= p;
    else if (r < -half)
        r += p;
    return r;
}

} // namespace

Vec2 Vec2::wrap(float half) {
    Vec2 shift;
    shift.x = wrap_coordinate(x, half);
    shift.y = wrap_coordinate(y, half);
    return shift;
}

void Vec2::step_toward(const Vec2& target, float half) {
    auto step = [half](float& c, float t) {
        if (!(half > 0) || !std::isfinite(half) || !std::isfinite(c) || !std::isfinite(t)) return;
        double d = static_cast<double>(c) - t;
        if (std::fabs(d) <= half) return;
        double folded = fold_period(d, half);
        c = static_cast<float>(c + (folded - d));
    };
    step(x, target.x);
    step(y, target.y);
}

Mat22 Mat22::from_angle(float a) {
    Mat22 m;
    float c = std::cos(a), s = std::sin(a);
    m.m0 = c;
    m.m1 = s;
    m.m2 = -s;
    m.m3 = c;
    return m;
}

Color4 Color4::from_argb(uint32_t word) {
    const float k = 1.0f / 255.0f;
    Color4 c;
    c.a = static_cast<float>((word >> 24) & 0xFF) * k;
    c.r = static_cast<float>((word >> 16) & 0xFF) * k;
    c.g = static_cast<float>((word >> 8) & 0xFF) * k;
    c.b = static_cast<float>(word & 0xFF) * k;
    return c;
}

namespace {

// trunc(255 * v) as an integer, without undefined conversions for wild values.
int64_t channel_byte(float v) {
    double x = 255.0 * static_cast<double>(v);
    if (!(x == x)) return 0;
    if (x > 1e15) x = 1e15;
    if (x < -1e15) x = -1e15;
    return static_cast<int64_t>(std::trunc(x));
}

} // namespace

uint32_t Color4::to_argb() const {
    uint64_t sum = static_cast<uint64_t>(channel_byte(a)) * (1ull << 24) +
                   static_cast<uint64_t>(channel_byte(r)) * (1ull << 16) +
                   static_cast<uint64_t>(channel_byte(g)) * (1ull << 8) +
                   static_cast<uint64_t>(channel_byte(b));
    return static_cast<uint32_t>(sum);
}

void Color4::clamp() {
    r = ::clamp(r, 0, 1);
    g = ::clamp(g, 0, 1);
    b = ::clamp(b, 0, 1);
    a = ::clamp(a, 0, 1);
}

void ShadowedFloat::copy_to_shadows() {
    for (float& s : shadow)
        if (s >= 0) s = value;
}

ShadowedFloat& ShadowedFloat::set(float v) {
    value = v;
    copy_to_shadows();
    return *this;
}

ShadowedFloat& ShadowedFloat::add(float d) {
    value += d;
    copy_to_shadows();
    return *this;
}

ShadowedFloat& ShadowedFloat::sub(float d) {
    value -= d;
    copy_to_shadows();
    return *this;
}

float clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float wrap_range(float v, float lo, float hi) {
    if (v < lo) return v - lo + hi;
    if (v > hi) return v - hi + lo;
    return v;
}

float wrap_angle(float v, float half) {
    if (!std::isfinite(v)) return 0;
    if (!(half > 0)) return v;
    if (!std::isfinite(half) || std::fabs(v) <= half) return v;
    return static_cast<float>(fold_period(v, half));
}

double floor_value(double x) {
    return std::floor(x);
}

float now_seconds() {
    return static_cast<float>(clock_millis()) * 0.001f;
}

bool float_greater(const float* a, const float* b) {
    return *a > *b;
}
bool float_less(const float* a, const float* b) {
    return *a < *b;
}
bool float_less_equal(const float* a, const float* b) {
    return *a <= *b;
}
