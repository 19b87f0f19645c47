/*
 * Checks the vector, matrix, colour, wrapping and float helpers against values worked out by hand.
 * Vec2::length reads the shared table SQRT_CASH for short vectors, so the tests that use it run in
 * a fixture that builds the table and frees it again. The wrapping tests also feed in huge,
 * infinite and NaN values, where the functions must still end and give a defined result.
 */
#include "core/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace maths_test {

namespace {

constexpr float PI = 3.14159265358979f;
const float INF = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

class Maths : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(sqrt_cash_create()); }
    void TearDown() override { sqrt_cash_free(); }
};

// Entry i holds the root of i / 10, so entry 250 is the root of 25.
TEST_F(Maths, TableHoldsRootsOfTenths) {
    ASSERT_NE(SQRT_CASH, nullptr);
    EXPECT_FLOAT_EQ(SQRT_CASH[0], 0.0f);
    EXPECT_FLOAT_EQ(SQRT_CASH[250], 5.0f);
    EXPECT_FLOAT_EQ(SQRT_CASH[99999], std::sqrt(9999.9f));
}

// Below a length of 100 the squared length times ten is cut to a whole table index. For (1, 0.05)
// that is 1.0025, then 10.025, then entry 10, the root of 1.0. From a squared length of 10000 on,
// the true root is used.
TEST_F(Maths, LengthsGoThroughTheTableBelowHundred) {
    struct Case {
        Vec2 v;
        float length;
    } cases[] = {
        {{3, 4}, 5.0f},                             // d2 = 25, entry 250
        {{0.2f, 0.2f}, 0.0f},                       // d2 = 0.08, entry 0
        {{60, 80}, 100.0f},                         // d2 = 10000: the true root
        {{0.3f, 0.0f}, std::sqrt(0.0f)},            // d2 = 0.09: still entry 0
        {{1.0f, 0.05f}, 1.0f},                      // d2 = 1.0025: entry 10, below the true length
        {{-99.99f, 0}, std::sqrt(99980.0f * 0.1f)}, // close to the table's end
        {{300, 400}, 500.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.v.length(), c.length) << c.v.x << "," << c.v.y;
        // Cutting the index can only shorten the result, so the table length may not exceed the
        // true one beyond rounding.
        EXPECT_LE(c.v.length(), std::sqrt(c.v.x * c.v.x + c.v.y * c.v.y) + 1e-4f);
    }
}

// Without the table the same coarse steps must come out, not the exact root. TearDown then frees
// the table a second time, so sqrt_cash_free has to accept that it is already gone.
TEST_F(Maths, LengthWithoutTableGivesTheSameEntries) {
    sqrt_cash_free();
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(1.0f, 0.05f).length(), 1.0f);
}

TEST_F(Maths, NormalizeVariants) {
    Vec2 zero;
    // normalize returns the length from before the change, and a zero vector stays zero instead of
    // being divided by 0.
    EXPECT_EQ(zero.normalize(), 0.0f);
    EXPECT_EQ(zero, Vec2(0, 0));
    EXPECT_EQ(zero.unit(), Vec2(0, 0));

    Vec2 v(3, 4);
    EXPECT_FLOAT_EQ(v.normalize(), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    // The table length of (1, 0.05) is 1, so the table normalisation leaves it unchanged; the exact one does
    // not.
    Vec2 w(1.0f, 0.05f);
    EXPECT_EQ(w.normalized(), w);
    // The tolerance is wide because length() reads the table: a squared length just under 1 falls
    // into entry 9, the root of 0.9, about 0.949.
    EXPECT_NEAR(w.unit().length(), 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(w.unit().x, 1.0f / std::sqrt(1.0025f));
}

TEST_F(Maths, AngleRotateAndMatrix) {
    // The angle is signed, positive from the x axis toward the y axis, and the exact opposite
    // direction gives +PI.
    EXPECT_FLOAT_EQ(Vec2(1, 0).angle_to(Vec2(0, 1)), PI / 2);
    EXPECT_FLOAT_EQ(Vec2(1, 0).angle_to(Vec2(0, -1)), -PI / 2);
    EXPECT_FLOAT_EQ(Vec2(1, 0).angle_to(Vec2(-1, 0)), PI);
    Vec2 v(1, 0);
    v.rotate(PI / 2);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    Mat22 m = Mat22::from_angle(PI / 6);
    EXPECT_FLOAT_EQ(m.m0, std::cos(PI / 6));
    EXPECT_FLOAT_EQ(m.m1, std::sin(PI / 6));
    EXPECT_FLOAT_EQ(m.m2, -std::sin(PI / 6));
    EXPECT_FLOAT_EQ(m.m3, std::cos(PI / 6));
}

// Channels are cut, not rounded, on the way to a byte: 0.5 * 255 = 127.5 gives 7F and 0.999 * 255
// = 254.7 gives FE. The round trip matters for that reason, since a channel that came back
// slightly under its byte would lose one.
TEST(Color, ArgbConversions) {
    Color4 c = Color4::from_argb(0x80FF0000u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 0.502f, 0.001f);

    struct Case {
        Color4 c;
        uint32_t word;
    } cases[] = {
        {{1, 1, 1, 1}, 0xFFFFFFFFu},
        {{0, 0, 0, 0}, 0u},
        {{0.5f, 0.25f, 1.0f, 0.999f}, 0xFE7F3FFFu}, // truncation toward zero
        {{NaN, 0, 0, 1}, 0xFF000000u},              // a channel that is no number counts as 0
    };
    for (const Case& k : cases) EXPECT_EQ(k.c.to_argb(), k.word);

    // Every byte pattern survives a round trip.
    for (uint32_t w : {0x00000000u, 0x12345678u, 0xFFFFFFFFu, 0x80FF0000u, 0x01020304u})
        EXPECT_EQ(Color4::from_argb(w).to_argb(), w) << std::hex << w;

    Color4 wild{-1, 2, 0.5f, 7};
    wild.clamp();
    EXPECT_EQ(wild.r, 0.0f);
    EXPECT_EQ(wild.g, 1.0f);
    EXPECT_EQ(wild.b, 0.5f);
    EXPECT_EQ(wild.a, 1.0f);
}

// wrap_range moves a value by one span at most, so 25 in 0 to 10 becomes 15 and stays outside. The
// upper bound itself is left alone.
TEST(Wrapping, ClampAndWrapRange) {
    EXPECT_EQ(clamp(-1, 0, 10), 0.0f);
    EXPECT_EQ(clamp(11, 0, 10), 10.0f);
    EXPECT_EQ(clamp(5, 0, 10), 5.0f);
    EXPECT_EQ(wrap_range(-1, 0, 10), 9.0f);
    EXPECT_EQ(wrap_range(12, 0, 10), 2.0f);
    EXPECT_EQ(wrap_range(25, 0, 10), 15.0f); // one step only
    EXPECT_EQ(wrap_range(10, 0, 10), 10.0f);
}

// The second argument is half the period. 3.5 PI loses two full turns and becomes -0.5 PI, while
// PI and -PI both count as inside and keep their sign.
TEST(Wrapping, WrapAngle) {
    struct Case {
        float v;
        float expected;
    } cases[] = {
        {3.5f * PI, -0.5f * PI}, {-3.5f * PI, 0.5f * PI}, {PI, PI},     {-PI, -PI}, {0.25f, 0.25f},
        {2.5f * PI, 0.5f * PI},  {-1.5f * PI, 0.5f * PI}, {0.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(wrap_angle(c.v, PI), c.expected, 1e-5f) << c.v;
}

// At 1e30 the gap between neighbouring floats is far larger than a turn, so subtracting turns one
// by one would change nothing and not end.
TEST(Wrapping, WrapAngleEndsOnHugeAndNonFiniteValues) {
    for (float v : {1e30f, -1e30f, 3.0e38f, 123456789.0f}) {
        float r = wrap_angle(v, PI);
        EXPECT_TRUE(std::isfinite(r)) << v;
        EXPECT_LE(std::fabs(r), PI + 1e-5f) << v;
    }
    EXPECT_EQ(wrap_angle(INF, PI), 0.0f);
    EXPECT_EQ(wrap_angle(-INF, PI), 0.0f);
    EXPECT_EQ(wrap_angle(NaN, PI), 0.0f);
    EXPECT_EQ(wrap_angle(5.0f, 0.0f), 5.0f); // no period: nothing to fold into
    EXPECT_EQ(wrap_angle(5.0f, NaN), 5.0f);
}

// wrap(100) takes whole multiples of 200 off each coordinate and returns what it took. 301 / 200 =
// 1.505 is raised to 2, giving shift 400 and rest -99; 300 / 200 = 1.5 stays at 1, giving shift
// 200 and rest 100.
TEST(Wrapping, VecWrapFoldsIntoTheSquare) {
    struct Case {
        Vec2 v, shift, rest;
    } cases[] = {
        {{250, -250}, {200, -200}, {50, -50}},
        {{300, 0}, {200, 0}, {100, 0}}, // q - n is exactly 0.5: not raised
        {{-300, 50}, {-200, 0}, {-100, 50}},
        {{301, 99}, {400, 0}, {-99, 99}},
    };
    for (const Case& c : cases) {
        Vec2 v = c.v;
        Vec2 shift = v.wrap(100);
        EXPECT_EQ(shift, c.shift) << c.v.x << "," << c.v.y;
        EXPECT_EQ(v, c.rest) << c.v.x << "," << c.v.y;
    }
}

// x goes 950, 750, 550, 350, 150, -50, because 150 is still more than 100 away from the target.
TEST(Wrapping, StepTowardMovesByWholePeriods) {
    Vec2 v(950, -950);
    v.step_toward(Vec2(0, 0), 100);
    EXPECT_FLOAT_EQ(v.x, 150 - 200); // each step is 200; stops once within 100 of the target
    EXPECT_FLOAT_EQ(v.y, -150 + 200);

    Vec2 w(10, 300);
    w.step_toward(Vec2(-90, 0), 100); // x already within half: untouched; y: 300 -> 100 -> 100 is within
    EXPECT_FLOAT_EQ(w.x, 10);
    EXPECT_FLOAT_EQ(w.y, 100);

    Vec2 huge(1e30f, 5);
    huge.step_toward(Vec2(0, 0), 100);
    EXPECT_TRUE(std::isfinite(huge.x));

    Vec2 bad(INF, 500);
    bad.step_toward(Vec2(0, NaN), 100);
    EXPECT_EQ(bad.x, INF); // non-finite coordinates stay as they are
    EXPECT_EQ(bad.y, 500.0f);

    // A half of 0 leaves no step to move by, so the vector must come back unchanged.
    Vec2 nohalf(500, 500);
    nohalf.step_toward(Vec2(0, 0), 0);
    EXPECT_EQ(nohalf, Vec2(500, 500));
}

// A negative shadow is switched off and keeps its value; 0 already counts as live. The chained
// calls then give 3 + 2 - 1 = 4 in the value and in the live shadows.
TEST(ShadowedFloatTest, CopiesIntoLiveShadows) {
    ShadowedFloat s;
    s.shadow[0] = -1;
    s.shadow[1] = 0;
    s.shadow[2] = 5;
    s.shadow[3] = -1;
    s.set(3);
    EXPECT_EQ(s.value, 3.0f);
    EXPECT_EQ(s.shadow[0], -1.0f);
    EXPECT_EQ(s.shadow[1], 3.0f);
    EXPECT_EQ(s.shadow[2], 3.0f);
    EXPECT_EQ(s.shadow[3], -1.0f);
    s.add(2).sub(1);
    EXPECT_EQ(s.value, 4.0f);
    EXPECT_EQ(s.shadow[1], 4.0f);
    EXPECT_EQ(s.shadow[0], -1.0f);
}

// Eight arguments fill nine fields: the second to sixth come first, then two fields that are 1
// here, then the last two.
TEST(Params9Test, FieldOrder) {
    Params9 p(1, 2, 3, 4, 5, 6, 7, 8);
    float expected[9] = {2, 3, 4, 5, 6, 1.0f, 1, 7, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p.f[i], expected[i]) << i;
}

TEST(FloatCompare, FalseOnNotANumber) {
    float a = 1, b = 2, n = NaN;
    EXPECT_TRUE(float_less(&a, &b));
    EXPECT_FALSE(float_greater(&a, &b));
    EXPECT_TRUE(float_less_equal(&a, &a));
    EXPECT_FALSE(float_less(&n, &b));
    EXPECT_FALSE(float_greater(&n, &b));
    EXPECT_FALSE(float_less_equal(&a, &n));
    // Rounding goes down, not toward zero, which would give -1.
    EXPECT_EQ(floor_value(-1.5), -2.0);
}

} // namespace

} // namespace maths_test
