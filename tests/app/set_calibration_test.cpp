// A joining device gets its remembered motion factor, or starts a calibration.
#include "app/app.h"
#include "core/calibration.h"
#include "core/config.h"
#include "core/input_task.h"

#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

namespace set_calibration_test {

namespace {

// Runs set_calibration on a null device, two devices whose names are in the config slots and one
// unknown device, checking the returned flag, the speed and the calibration globals.
TEST(SetCalibration, RememberedFactorsOrACalibration) {
    test_support::TempGameDir dir;
    config_reset_defaults();

    EXPECT_FALSE(APP::set_calibration(nullptr));
    EXPECT_NE(dir.errors().find("ERROR: APP::set_calibration failed with no device"), std::string::npos);

    CORE_MOUSE2 = "Mouse B";
    CORE_MOUSE_SPEED2 = 4.0f;
    CORE_MOUSE4 = "Simple";
    CORE_MOUSE_SPEED4 = 3.0f;
    InputDevice known, simple, fresh;
    known.m_devname = "Mouse B";
    simple.m_devname = "Simple";
    // Set before both remembered devices are tried: "Simple" must come out at 6.0, twice its
    // stored 3.0, while "Mouse B" keeps its 4.0 unscaled.
    g_system_mouse_speed = 5;
    fresh.m_devname = "Mouse C";
    fresh.m_serial = 1234;
    EXPECT_TRUE(APP::set_calibration(&known));
    EXPECT_FLOAT_EQ(known.m_speed, 4.0f);
    EXPECT_TRUE(APP::set_calibration(&simple));
    EXPECT_FLOAT_EQ(simple.m_speed, 6.0f);
    // Checked before the unknown device's turn, so the flag seen afterwards can only come from
    // that call.
    EXPECT_FALSE(g_calibration);
    EXPECT_FALSE(APP::set_calibration(&fresh));
    EXPECT_TRUE(g_calibration);
    EXPECT_EQ(g_calibration_device, 1234);

    // These globals outlive the test, so a calibration left pending would leak into later tests in
    // the same process.
    g_calibration = false;
    g_calibration_device = 0;
    g_system_mouse_speed = 10;
    config_reset_defaults();
}

} // namespace

} // namespace set_calibration_test
