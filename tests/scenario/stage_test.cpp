// The stage's links as the actors see them: whatever the level script points the rally target, the
// hover target and the draw anchor at, and nothing once that body is gone or a new stage begins.
#include "scenario/stage.h"

#include "../physics/physics_world.h"

#include "actors/ai_scratch.h"
#include "actors/floater.h"
#include "actors/hooks.h"
#include "core/maths.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

TEST(Stage, TheRallyTargetIsWhatTheLevelScriptPointsAt) {
    sqrt_cash_create();
    auto previous = g_fight_hooks.rally_target;
    register_scenario_classes();
    ASSERT_NE(g_fight_hooks.rally_target, nullptr);
    EXPECT_EQ(g_fight_hooks.rally_target(), nullptr);
    auto flag = std::make_unique<Body>();
    RALLY_TARGET.set(flag.get());
    EXPECT_EQ(g_fight_hooks.rally_target(), flag.get());
    // A new stage starts without one.
    int result = STAGE_RESULT;
    STAGE::clear();
    STAGE_RESULT = result;
    EXPECT_EQ(g_fight_hooks.rally_target(), nullptr);
    RALLY_TARGET.set(flag.get());
    flag.reset();
    EXPECT_EQ(g_fight_hooks.rally_target(), nullptr);
    g_fight_hooks.rally_target = previous;
}

TEST(Stage, TheHoverTargetTheEnemyFightersAndTheNextLevelAreTheStagesAndANewStageEmptiesThem) {
    sqrt_cash_create();
    auto previous_hover = g_fight_hooks.hover_target;
    auto previous_fighters = g_fight_hooks.enemy_fighters;
    register_scenario_classes();
    ASSERT_NE(g_fight_hooks.hover_target, nullptr);
    ASSERT_NE(g_fight_hooks.enemy_fighters, nullptr);
    auto spot = std::make_unique<Body>();
    auto fighter = std::make_unique<Body>();
    HOVER_TARGET.set(spot.get());
    FighterList.emplace_back(fighter.get());
    EXPECT_EQ(g_fight_hooks.hover_target(), spot.get());
    ASSERT_EQ(g_fight_hooks.enemy_fighters()->size(), 1u);
    EXPECT_EQ(g_fight_hooks.enemy_fighters()->front().get(), fighter.get());
    NEXT_LEVEL = "ARIA.seria";
    EXPECT_EQ(g_fight_hooks.next_level(), "ARIA.seria");
    int result = STAGE_RESULT;
    STAGE::clear();
    STAGE_RESULT = result;
    EXPECT_EQ(g_fight_hooks.hover_target(), nullptr);
    EXPECT_TRUE(g_fight_hooks.enemy_fighters()->empty());
    EXPECT_EQ(g_fight_hooks.next_level(), "");
    g_fight_hooks.hover_target = previous_hover;
    g_fight_hooks.enemy_fighters = previous_fighters;
}

// A machine that leaves its host body goes, with what it owns, right after the stage's draw anchor in
// the world's drawing order, or after the host when the level script points the anchor at nothing.
TEST(Stage, AMachineLeavingItsHostGoesBesideTheDrawAnchor) {
    physics_test::World world;
    const FightHooks saved = g_fight_hooks;
    register_scenario_classes();
    ASSERT_NE(g_fight_hooks.draw_anchor, nullptr);
    Body* host = world.add(0, 500, 400, 600, 0);
    Body* anchor = world.add(600, 0, 10, 10, 0);
    Body* other = world.add(700, 0, 10, 10, 0);
    Floater* machine = new Floater();
    machine->set_shape(0, 150, 40, 30, 1, 0, -1);
    sg_add(machine, 0);
    Body* crate = world.add(0, 180, 10, 10, 1);
    crate->m_owner.set(machine);
    auto place = [&](Node* n) {
        const auto& c = world.world()->m_children;
        return int(std::distance(c.begin(), std::find(c.begin(), c.end(), n)));
    };
    for (Body* destination : {anchor, host}) {
        LINK11.set(destination == anchor ? anchor : nullptr);
        machine->enter_host(host);
        machine->leave_host();
        EXPECT_TRUE(machine->m_host.is_null());
        EXPECT_EQ(machine->m_layer, 11);
        const int at = place(destination);
        EXPECT_EQ(std::min(place(machine), place(crate)), at + 1) << "right after it";
        EXPECT_EQ(std::max(place(machine), place(crate)), at + 2);
        EXPECT_NE(place(other), at + 1);
    }
    // A new stage forgets the anchor.
    LINK11.set(anchor);
    const int result = STAGE_RESULT;
    STAGE::clear();
    STAGE_RESULT = result;
    EXPECT_EQ(g_fight_hooks.draw_anchor(), nullptr);
    g_fight_hooks = saved;
}
