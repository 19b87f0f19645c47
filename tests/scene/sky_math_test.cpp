/*
 * Checks the pure functions behind the sky, day clock, camera shake, camera bounds and wind
 * against values worked out by hand. The sky colours rest on a slot and a fraction taken from the
 * time of day, so the slot tests cover the ground that the colour tests stand on. No engine or
 * scene graph is needed.
 */
#include "scene/sky_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky_math_test {

namespace {
uint32_t argb(const Color4& c) {
    return c.to_argb();
}
} // namespace

// Noon falls exactly on a slot start with fraction 0, so no second key is mixed in and the packed
// colours can be compared exactly.
TEST(SkyColours, NoonIsKeyThreeAlone) {
    const SkyColours c = sky_colours(12.0f);
    EXPECT_EQ(argb(c.top), 0xFF643813u);
    EXPECT_EQ(argb(c.bottom), 0xFFCF6F23u);
    EXPECT_EQ(argb(c.cloud), 0xFFFFFFFFu);
    const Vec2 sun = sky_sun_position(12.0f);
    EXPECT_NEAR(sun.x, 400.0f, 1e-3);
    EXPECT_NEAR(sun.y, 90.0f, 1e-3);
    EXPECT_FALSE(sky_is_night(12.0f));
}

TEST(SkyColours, SlotsAndMixing) {
    struct Case {
        float time;
        int slot;
        float fraction;
    } cases[] = {{0, 0, 0}, {1, 0, 0.5f}, {7, 3, 0.5f}, {12, 6, 0}, {23.5f, 11, 0.75f}};
    // A slot spans two hours: 23.5 / 2 = 11.75 gives slot 11 and fraction 0.75.
    for (const Case& c : cases) {
        int slot = -1;
        float f = -1;
        sky_slot(c.time, slot, f);
        EXPECT_EQ(slot, c.slot) << c.time;
        EXPECT_FLOAT_EQ(f, c.fraction) << c.time;
    }
    // 7:00 is half way from key 1 to key 2 on the top colour.
    const SkyColours c = sky_colours(7.0f);
    const Color4 a = Color4::from_argb(0xFF3D2C64), b = Color4::from_argb(0xFF952415);
    EXPECT_NEAR(c.top.r, (a.r + b.r) / 2, 1e-5);
    EXPECT_NEAR(c.top.b, (a.b + b.b) / 2, 1e-5);
}

TEST(SkyColours, TimesOutsideTheDayStayInsideTheTables) {
    // A level may hold any DAY_TIME; the slot must still index the tables.
    for (float t : {-1.0f, -25.5f, 24.0f, 48.5f, 1e9f, NAN, INFINITY, -INFINITY}) {
        // Starting at -1 makes the test fail if sky_slot returns without writing its results. A
        // NaN fraction fails too, as it compares false with both bounds.
        int slot = -1;
        float f = -1;
        sky_slot(t, slot, f);
        EXPECT_GE(slot, 0) << t;
        EXPECT_LE(slot, 11) << t;
        EXPECT_GE(f, 0.0f) << t;
        EXPECT_LT(f, 1.0f) << t;
        (void)sky_colours(t);
    }
    int slot;
    float f;
    sky_slot(26.0f, slot, f); // 2:00 of the next day
    EXPECT_EQ(slot, 1);
    EXPECT_FLOAT_EQ(f, 0.0f);
}

TEST(DayClock, WrapsAtMidnight) {
    // The step adds the product of the last two arguments: 23.9 + 0.2 = 24.1, which wraps to 0.1.
    EXPECT_NEAR(day_time_step(23.9f, 1.0f, 0.2f), 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(day_time_step(8.0f, 0.01f, 0.0f), 8.0f);
    EXPECT_NEAR(day_time_step(8.0f, 0.5f, 2.0f), 9.0f, 1e-6);
}

TEST(Night, PhaseAndMoon) {
    // Night includes 18:00 and ends just before 6:00, and the phase is 0 at both ends.
    EXPECT_TRUE(sky_is_night(18.0f));
    EXPECT_TRUE(sky_is_night(5.9f));
    EXPECT_FALSE(sky_is_night(6.0f));
    EXPECT_NEAR(sky_night_phase(0.0f), 1.0f, 1e-6);  // deep night
    EXPECT_NEAR(sky_night_phase(24.0f), 1.0f, 1e-6); // the same from the evening side
    EXPECT_NEAR(sky_night_phase(6.0f), 0.0f, 1e-6);
    EXPECT_NEAR(sky_night_phase(18.0f), 0.0f, 1e-6);
    const Vec2 moon = sky_moon_position(0.0f); // opposite the sun: high up at midnight
    EXPECT_NEAR(moon.x, 400.0f, 1e-3);
    EXPECT_NEAR(moon.y, 180.0f, 1e-3);
}

TEST(Shake, CapFlipAndDecay) {
    float x = 30;
    // 30 is first capped to 20, then each step multiplies by -0.9: -18, 16.2, -14.58, 13.122.
    const float expect[] = {-18.0f, 16.2f, -14.58f, 13.122f};
    for (float e : expect) {
        x = shake_step(x);
        EXPECT_NEAR(x, e, 1e-4);
    }
    EXPECT_EQ(shake_step(0.055f), 0.0f); // 0.055 -> -0.0495: below 0.05
    EXPECT_NEAR(shake_step(0.06f), -0.054f, 1e-6);
    int frames = 0;
    // From 20 the shake falls below 0.05 after 57 steps. The limit of 1000 ends the loop should it
    // never reach zero.
    for (x = 20; x != 0 && frames < 1000; ++frames) x = shake_step(x);
    EXPECT_LT(frames, 100);
}

TEST(Camera, ArenaBoundsClampOnlyClosedSides) {
    Vec2 c(900, -50);
    // The bounds are high x, high y, low x, low y, and 0 leaves a side open. The centre stays 400
    // inside in x and 300 in y, so 1000 gives 600 here and 700 below.
    camera_clamp(c, 1000, 0, 0, 0);
    EXPECT_FLOAT_EQ(c.x, 600);
    EXPECT_FLOAT_EQ(c.y, -50);
    c = Vec2(-900, 900);
    camera_clamp(c, 0, 1000, -1000, 0);
    EXPECT_FLOAT_EQ(c.x, -600);
    EXPECT_FLOAT_EQ(c.y, 700);
    c = Vec2(123, 456);
    camera_clamp(c, 0, 0, 0, 0);
    EXPECT_EQ(c, Vec2(123, 456));
}

TEST(Wind, GustFormula) {
    // The gust is (1.1 + sine) times the last two arguments: 1.1 * 1 * 2 = 2.2 at time 0. Time
    // 1571 is about pi/2 thousandths, where the sine is 1.
    EXPECT_NEAR(wind_strength(0, 1, 1, 2.0f), 2.2f, 1e-6);
    EXPECT_NEAR(wind_strength(1571, 1, 2, 1.0f), 2.1f * 2, 1e-3); // sin(pi/2)
    EXPECT_EQ(wind_strength(1234, 2, 0, 5.0f), 0.0f);
}

} // namespace sky_math_test
