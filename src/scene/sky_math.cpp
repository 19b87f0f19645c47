/*
 * Stateless formulas for the sky, camera and wind. sky_slot folds a clock time into a two-hour
 * slot, and sky_colours uses that slot and fraction to mix the key colours of two neighbouring
 * slots. The night functions do not fold their time, so they expect one already in 0 to 24.
 */
#include "scene/sky_math.h"

#include <cmath>
#include <numbers>

const uint32_t SKY_KEY_TOP[SKY_KEY_COUNT] = {0xFF000000, 0xFF3D2C64, 0xFF952415, 0xFF643813,
                                             0xFF643813, 0xFF393060, 0xFF21173A};
const uint32_t SKY_KEY_BOTTOM[SKY_KEY_COUNT] = {0xFF000000, 0xFF000000, 0xFFCA3A22, 0xFFCF6F23,
                                                0xFFA55719, 0xFFBB2204, 0xFF542E6F};
const uint32_t SKY_KEY_CLOUD[SKY_KEY_COUNT] = {0xFF000000, 0xFF000000, 0xFFDBAA86, 0xFFFFFFFF,
                                               0xFFFFFFFF, 0xFFCA6387, 0xFF7650BD};
const int SKY_SLOT_KEY[SKY_SLOT_COUNT] = {0, 0, 0, 1, 2, 3, 3, 4, 4, 5, 6, 0, 0};

namespace {
constexpr float PI = std::numbers::pi_v<float>;

float fold_day(float t) {
    if (!std::isfinite(t)) return 0;
    if (t >= 0 && t < 24) return t;
    t = std::fmod(t, 24.0f);
    if (t < 0) t += 24.0f;
    if (t >= 24.0f) t = 0; // fmod of a value just below 0 can round up to 24
    return t;
}
} // namespace

void sky_slot(float day_time, int& slot, float& fraction) {
    const float half = fold_day(day_time) * 0.5f;
    slot = int(half);
    if (slot > 11) slot = 11;
    if (slot < 0) slot = 0;
    fraction = half - float(slot);
}

Color4 color_mix(const Color4& a, const Color4& b, float f) {
    Color4 c;
    c.r = a.r * (1 - f) + b.r * f;
    c.g = a.g * (1 - f) + b.g * f;
    c.b = a.b * (1 - f) + b.b * f;
    c.a = a.a * (1 - f) + b.a * f;
    return c;
}

SkyColours sky_colours(float day_time) {
    int i = 0;
    float f = 0;
    sky_slot(day_time, i, f);
    // sky_slot gives at most 11, so i + 1 stays inside the 13 entries. At 7:00 the slot is 3 and
    // the fraction 0.5, halfway from key 1 to key 2.
    const int k0 = SKY_SLOT_KEY[i], k1 = SKY_SLOT_KEY[i + 1];
    SkyColours out;
    out.top = color_mix(Color4::from_argb(SKY_KEY_TOP[k0]), Color4::from_argb(SKY_KEY_TOP[k1]), f);
    out.bottom = color_mix(Color4::from_argb(SKY_KEY_BOTTOM[k0]), Color4::from_argb(SKY_KEY_BOTTOM[k1]), f);
    out.cloud = color_mix(Color4::from_argb(SKY_KEY_CLOUD[k0]), Color4::from_argb(SKY_KEY_CLOUD[k1]), f);
    return out;
}

float day_time_step(float day_time, float speed, float dt) {
    day_time += speed * dt;
    if (day_time >= 24.0f) day_time -= 24.0f;
    return day_time;
}

bool sky_is_night(float t) {
    return t >= 18.0f || t < 6.0f;
}

// Rises from 0 at 18:00 to 1 at midnight and falls back to 0 at 6:00; daytime values are negative.
float sky_night_phase(float t) {
    if (t >= 18.0f) return std::sin((t - 18.0f) * PI / 12.0f);
    return std::sin((1.0f - t / 6.0f) * PI / 2.0f);
}

Vec2 sky_sun_position(float t) {
    // Noon gives -PI / 2, the top of the arc at (400, 90); 6:00 gives (700, 690), below the
    // 600-high picture.
    const float theta = PI / 2 - t * PI / 12;
    return Vec2(400 + 300 * std::cos(theta), 690 + 600 * std::sin(theta));
}

Vec2 sky_moon_position(float t) {
    const float theta = PI / 2 - t * PI / 12;
    return Vec2(400 + 300 * std::cos(theta - PI), 780 + 600 * std::sin(theta - PI));
}

float shake_step(float x) {
    // Any shake stronger than 20 restarts at 20, whichever way it pointed.
    if (std::fabs(x) > 20) x = 20;
    x = x - 1.9f * x;
    if (std::fabs(x) < 0.05f) x = 0;
    return x;
}

void camera_clamp(Vec2& c, float hight_x, float hight_y, float low_x, float low_y) {
    // 400 and 300 are half the picture. The low bounds are applied last, so in an arena smaller
    // than the picture the low edge wins.
    if (hight_x != 0 && c.x + 400 > hight_x) c.x = hight_x - 400;
    if (hight_y != 0 && c.y + 300 > hight_y) c.y = hight_y - 300;
    if (low_x != 0 && c.x - 400 < low_x) c.x = low_x + 400;
    if (low_y != 0 && c.y - 300 < low_y) c.y = low_y + 300;
}

float wind_strength(uint32_t millis, int gust_frequency, int gust_amplitude, float wind_force) {
    // The sine plus 1.1 runs from 0.1 to 2.1, so a positive amplitude and force never let the wind
    // drop to nothing.
    const double t = double(millis) * 0.001 * double(gust_frequency);
    return float((std::sin(t) + 1.1) * double(gust_amplitude) * double(wind_force));
}
