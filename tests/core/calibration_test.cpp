// Mouse calibration: samples, the measured resolution, the key pairs of the configuration.
#include "core/calibration.h"
#include "core/config.h"
#include "core/hooks.h"
#include "core/input_task.h"

#include <gtest/gtest.h>

namespace calibration_test {

namespace {

// Each test drives one device through calibration by hand and reads the outcome from the hook, the
// device and the configuration keys.
class Calibration : public ::testing::Test {
  protected:
    void SetUp() override {
        config_reset_defaults();
        m_saved_done = g_stage_hooks.calibration_done;
        // The hook is a plain function pointer, so the lambda can capture nothing and leaves its
        // results in static members.
        g_stage_hooks.calibration_done = [](int shown, float speed) {
            s_shown = shown;
            s_speed = speed;
        };
        s_shown = 0;
        device.m_devname = "Mouse A";
        device.m_kind = 1;
        device.m_absolute = false;
        device.m_serial = 77;
        g_active_devices.push_back(&device);
        device.m_is_active = true;
    }
    void TearDown() override {
        g_stage_hooks.calibration_done = m_saved_done;
        g_calibration = false;
        g_calibration_device = 0;
        // A test may end with samples still gathered, which would count towards the next one.
        g_calibration_sum = 0;
        g_calibration_count = 0;
        // The list holds a pointer to the fixture's own member, which dies with the fixture.
        g_active_devices.clear();
        g_system_mouse_speed = 10;
        config_reset_defaults();
    }
    // Feeds n samples of that length; the 201st call finishes.
    void feed(float length, int n) {
        for (int i = 0; i < n; ++i) {
            device.m_motion = Vec2(0, length);
            calibration_sample(&device);
        }
    }

    InputDevice device;
    void (*m_saved_done)(int, float) = nullptr;
    static inline int s_shown = 0;
    static inline float s_speed = 0;
};

TEST_F(Calibration, TheResolutionIsSnappedToACommonOne) {
    // Stroke length against resolution: about four times the length, moved to a common value. 170
    // gives 680 and falls to 600, 171 gives 684 and rises to 800; 10 and 5000 stop at 300 and
    // 10000.
    const float table[][2] = {{100, 400},  {500, 2000}, {10, 300},   {170, 600},    {171, 800},
                              {300, 1200}, {301, 1200}, {481, 2000}, {2500, 10000}, {5000, 10000}};
    for (const auto& row : table) EXPECT_EQ(calibration_dpi(row[0]), int(row[1])) << row[0];
}

TEST_F(Calibration, TwoHundredSamplesFinishAndStoreTheFactor) {
    g_calibration = true;
    // The 200th sample is only stored; the next call finishes.
    feed(100, 200);
    EXPECT_EQ(g_calibration_count, 200);
    feed(100, 1);
    EXPECT_FALSE(g_calibration);
    EXPECT_EQ(g_calibration_count, 0);
    EXPECT_EQ(s_shown, 400);
    // The factor is 2120 divided by the resolution: 2120 / 400 = 5.3.
    EXPECT_FLOAT_EQ(device.m_speed, 5.3f);
    EXPECT_EQ(CORE_MOUSE0, "Mouse A");
    EXPECT_FLOAT_EQ(CORE_MOUSE_SPEED0, 5.3f);
    EXPECT_EQ(CORE_MOUSE_LAST, 1);
    // The device leaves and joins again with its factor.
    EXPECT_FALSE(device.m_is_active);
    EXPECT_TRUE(g_active_devices.empty());
    float remembered = 0;
    EXPECT_TRUE(calibration_lookup("Mouse A", remembered));
    EXPECT_FLOAT_EQ(remembered, 5.3f);
    EXPECT_FALSE(calibration_lookup("Mouse B", remembered));
}

TEST_F(Calibration, LongStrokesCountOnlyFromAGamepad) {
    // From a mouse neither 5000 nor 50 is counted, while 100 and 500 are in the other tests.
    feed(5000, 5);
    feed(50, 5);
    EXPECT_EQ(g_calibration_count, 0);
    device.m_kind = 2;
    feed(5000, 5);
    EXPECT_EQ(g_calibration_count, 5);
    // An absolute position is taken from the screen centre.
    device.m_kind = 1;
    device.m_absolute = true;
    // This lies 300 from the centre (400, 300), a length that counts from a mouse.
    device.m_motion = Vec2(400 + 300, 300);
    calibration_sample(&device);
    EXPECT_EQ(g_calibration_count, 6);
}

TEST_F(Calibration, FinishingEarlyUsesWhatWasGathered) {
    finish_calibration(&device); // nothing gathered: goes on
    EXPECT_EQ(s_shown, 0);
    feed(500, 3);
    finish_calibration(&device);
    EXPECT_EQ(s_shown, 2000);
    EXPECT_FLOAT_EQ(device.m_speed, 1.06f);
}

TEST_F(Calibration, KeyPairsAreReusedByNameAndOtherwiseTakenInTurn) {
    std::vector<int> pairs;
    for (int m = 0; m < 6; ++m) {
        device.m_devname = "Mouse " + std::to_string(m);
        feed(100, 2);
        finish_calibration(&device);
    }
    // The sixth mouse wraps round to the first of the five pairs, and CORE_MOUSE_LAST then gives
    // the next pair to take.
    EXPECT_EQ(CORE_MOUSE0, "Mouse 5");
    EXPECT_EQ(CORE_MOUSE1, "Mouse 1");
    EXPECT_EQ(CORE_MOUSE4, "Mouse 4");
    EXPECT_EQ(CORE_MOUSE_LAST, 1);
    // A known name updates its own pair and leaves the turn where it was.
    device.m_devname = "Mouse 3";
    feed(500, 2);
    finish_calibration(&device);
    EXPECT_FLOAT_EQ(CORE_MOUSE_SPEED3, 1.06f);
    EXPECT_EQ(CORE_MOUSE_LAST, 1);
}

TEST_F(Calibration, TheSystemMouseIsScaledByThePointerSpeed) {
    device.m_devname = "Simple";
    g_system_mouse_speed = 20;
    feed(100, 2);
    finish_calibration(&device);
    // Pointer speed 20 against the default 10 halves the shown resolution, 400 to 200, and the
    // device's factor, 5.3 to 2.65; the key keeps the unscaled factor.
    EXPECT_EQ(s_shown, 200);
    EXPECT_FLOAT_EQ(CORE_MOUSE_SPEED0, 5.3f);
    EXPECT_FLOAT_EQ(device.m_speed, 2.65f);
}

} // namespace

} // namespace calibration_test
