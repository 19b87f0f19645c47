// The stage's rally target as the creatures' thinking sees it: whatever the level script points
// RALLY_TARGET at, and nothing once that body is gone or a new stage begins.
#include "scenario/stage.h"

#include "actors/ai_scratch.h"
#include "actors/pilot_hooks.h"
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

TEST(Stage, TheHoverTargetTheEnemyFightersAndTheNextLevelAreTheStagesAndANewStageEmptiesThem) {
    sqrt_cash_create();
    auto previous_hover = g_hover_target;
    auto previous_fighters = g_enemy_fighters;
    register_scenario_classes();
    ASSERT_NE(g_hover_target, nullptr);
    ASSERT_NE(g_enemy_fighters, nullptr);
    auto spot = std::make_unique<Body>();
    auto fighter = std::make_unique<Body>();
    HOVER_TARGET.set(spot.get());
    FighterList.emplace_back(fighter.get());
    EXPECT_EQ(g_hover_target(), spot.get());
    ASSERT_EQ(g_enemy_fighters()->size(), 1u);
    EXPECT_EQ(g_enemy_fighters()->front().get(), fighter.get());
    NEXT_LEVEL = "ARIA.seria";
    EXPECT_EQ(g_pilot_hooks.next_level(), "ARIA.seria");
    int result = STAGE_RESULT;
    STAGE::clear();
    STAGE_RESULT = result;
    EXPECT_EQ(g_hover_target(), nullptr);
    EXPECT_TRUE(g_enemy_fighters()->empty());
    EXPECT_EQ(g_pilot_hooks.next_level(), "");
    g_hover_target = previous_hover;
    g_enemy_fighters = previous_fighters;
}
