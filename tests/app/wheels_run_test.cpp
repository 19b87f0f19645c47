// The clockwork pair in the whole game: the plates ride their turning wheels for as long as the level runs.
#include "../support/boss_yard_level.h"
#include "../support/no_errors.h"
#include "../support/scene_harness.h"

#include "physics/body.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wheels_run_test {

using test_support::SceneHarness;

TEST(WheelsRun, ThePlatesRideTheirWheelsAsLongAsTheLevelRuns) {
    SceneHarness h({.level = "WHEELS.seria", .seed = 3, .frames = 301});
    ASSERT_TRUE(test_support::write_wheels_level((h.dir().dir() / "Data/Levels/WHEELS.seria").string()));
    int checked = 0;
    const int status = h.run([&](SceneHarness&, int frame) {
        if (frame != 30 && frame != 75 && frame != 150 && frame != 300) return;
        SCOPED_TRACE(frame);
        int plates = 0;
        for (Node* n : g_sg->world()->m_children) {
            Body* plate = as_body(n);
            if (!plate || plate->m_wheel_radius == 0) continue;
            ++plates;
            Body* wheel = as_body(plate->m_wheel_link.get());
            ASSERT_NE(wheel, nullptr) << "a plate lost its wheel";
            // Placed on its wheel at the start of each step, a plate is seen a step's travel further on.
            EXPECT_NEAR((plate->position() - wheel->position()).length(), plate->m_wheel_radius, 6.0f);
        }
        EXPECT_EQ(plates, 20) << "ten plates on each wheel";
        ++checked;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(checked, 4);
    EXPECT_TRUE(test_support::no_error_line(h.error_log()));
}

} // namespace wheels_run_test
