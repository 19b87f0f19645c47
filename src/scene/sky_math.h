// The computations behind the camera and the sky: the key colours of the day, the day clock, the
// sun and moon paths, the night phase, the screen shake decay, the arena clamp and the wind.
#pragma once

#include "core/maths.h"

#include <cstdint>

// Seven key colours (ARGB) of the sky's top, bottom and clouds.
constexpr int SKY_KEY_COUNT = 7;
extern const uint32_t SKY_KEY_TOP[SKY_KEY_COUNT];
extern const uint32_t SKY_KEY_BOTTOM[SKY_KEY_COUNT];
extern const uint32_t SKY_KEY_CLOUD[SKY_KEY_COUNT];
// The key of each two-hour slot of the day; slot 12 closes the day.
constexpr int SKY_SLOT_COUNT = 13;
extern const int SKY_SLOT_KEY[SKY_SLOT_COUNT];

// The logical picture the scene is drawn into.
constexpr int LOGICAL_WIDTH = 800;
constexpr int LOGICAL_HEIGHT = 600;

struct SkyColours {
    Color4 top;
    Color4 bottom;
    Color4 cloud;
};

// The two-hour slot (0..11) of a day time and the fraction into it. A time outside [0, 24) (a
// level file may hold any number) is folded into the day first; a time that is not a number is 0.
void sky_slot(float day_time, int& slot, float& fraction);
// The three colours of a day time, mixed between the keys of its slot and the next.
SkyColours sky_colours(float day_time);
// The day clock after a step: time + speed x dt, less 24 once it reaches 24.
float day_time_step(float day_time, float speed, float dt);
// Night: from 18:00 to 6:00.
bool sky_is_night(float day_time);
// The night phase s that fades stars and moon in and out.
float sky_night_phase(float day_time);
// Screen points of the sun and the moon.
Vec2 sky_sun_position(float day_time);
Vec2 sky_moon_position(float day_time);
// One frame of screen shake: capped to +-20, flipped and shrunk by a tenth, 0 below 0.05.
float shake_step(float shake);
// Keeps the camera inside the arena bounds; a bound of 0 is an open side.
void camera_clamp(Vec2& camera, float hight_x, float hight_y, float low_x, float low_y);
// The wind strength at a millisecond time for a gust frequency and amplitude.
float wind_strength(uint32_t millis, int gust_frequency, int gust_amplitude, float wind_force);
// Channel by channel a x (1 - f) + b x f.
Color4 color_mix(const Color4& a, const Color4& b, float f);
