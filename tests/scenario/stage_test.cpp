// The stage's rally target as the creatures' thinking sees it: whatever the level script points
// RALLY_TARGET at, and nothing once that body is gone or a new stage begins.
#include "scenario/stage.h"

#include "actors/ai_scratch.h"
#include "core/maths.h"
#include "physics/body.h"
#include "scenario/registration.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Stage, TheRallyTargetIsWhatTheLevelScriptPointsAt) {
    sqrt_cash_create();
    auto previous = g_rally_target;
    register_scenario_classes();
    ASSERT_NE(g_rally_target, nullptr);
    EXPECT_EQ(g_rally_target(), nullptr);
    auto flag = std::make_unique<Body>();
    RALLY_TARGET.set(flag.get());
    EXPECT_EQ(g_rally_target(), flag.get());
    // A new stage starts without one.
    int result = STAGE_RESULT;
    STAGE::clear();
    STAGE_RESULT = result;
    EXPECT_EQ(g_rally_target(), nullptr);
    RALLY_TARGET.set(flag.get());
    flag.reset();
    EXPECT_EQ(g_rally_target(), nullptr);
    g_rally_target = previous;
}
