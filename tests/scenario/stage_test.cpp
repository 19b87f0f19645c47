// The stage as the actors see it: whatever the level script points the rally target, the hover target
// and the draw anchor at, and nothing once that body is gone or a new stage begins; what STAGE::clear
// keeps across a level load and what it clears; the burn list and the game task's burning phase.
#include "scenario/stage.h"

#include "../physics/physics_world.h"

#include "actors/ai_scratch.h"
#include "actors/floater.h"
#include "core/character.h"
#include "core/maths.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/game_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

TEST(Stage, TheTargetsTheFightersAndTheNextLevelAreForgottenByANewStage) {
    physics_test::World world;
    Body* flag = world.add(0, 0, 10, 10, 0);
    Body* fighter = world.add(100, 0, 10, 10, 1);
    RALLY_TARGET.set(flag);
    HOVER_TARGET.set(flag);
    FighterList.emplace_back(fighter);
    NEXT_LEVEL = "ARIA.seria";
    STAGE::clear();
    EXPECT_TRUE(RALLY_TARGET.is_null());
    EXPECT_TRUE(HOVER_TARGET.is_null());
    EXPECT_TRUE(FighterList.empty());
    EXPECT_EQ(NEXT_LEVEL, "");
    // A target that goes reads as none.
    RALLY_TARGET.set(flag);
    sg_kill(flag);
    world.step();
    EXPECT_TRUE(RALLY_TARGET.is_null());
}

// After any level load the scene flow starts again and the crowd stands at its start; MODE_ROUND,
// SAVED_CAMERA, LINK4 and the lists LIST1, LIST3, LIST12, LIST15 and LIST16 outlive it.
TEST(Stage, ClearResetsTheStageButKeepsWhatOutlivesALevel) {
    physics_test::World world;
    Body* body = world.add(0, 0, 10, 10, 0);
    LEVEL_INIT = true;
    NEXT_LEVEL = "ARIA.seria";
    STATE = 7;
    STATE_SKIP = 2;
    INT10 = 3;
    FLOAT1 = 2;
    STAGE_CAPTION = "x";
    MODE_ROUND = 4;
    SAVED_CAMERA = Vec2(5, 6);
    STAGE_POINT = Vec2(1, 1);
    CROWD_BAR = 3;
    CROWD_PHASE = 5;
    REMARK_FACTOR = 0;
    g_mode_unlocks = 8;
    g_stage_record = 9;
    for (int i = 0; i < STAGE_LINKS; ++i) g_stage.links[i].set(body);
    for (int i = 0; i < STAGE_LISTS; ++i) g_stage.lists[i].emplace_back(body);
    add_burning(body);
    BURN = 1;
    STAGE::clear();
    EXPECT_FALSE(LEVEL_INIT);
    EXPECT_EQ(NEXT_LEVEL, "");
    EXPECT_EQ(STATE, 0);
    EXPECT_EQ(STATE_SKIP, 0);
    EXPECT_EQ(INT10, 0);
    EXPECT_EQ(FLOAT1, 0);
    EXPECT_EQ(STAGE_CAPTION, "");
    EXPECT_EQ(STAGE_POINT, Vec2());
    EXPECT_EQ(CROWD_BAR, 1);
    EXPECT_FLOAT_EQ(CROWD_PHASE, 0.1f);
    EXPECT_FLOAT_EQ(CROWD_LAST_PHASE, 9.1f);
    EXPECT_EQ(REMARK_FACTOR, 1);
    EXPECT_EQ(g_mode_unlocks, 0);
    EXPECT_EQ(g_stage_record, 0);
    EXPECT_TRUE(g_burn_list.empty());
    EXPECT_EQ(BURN, 0);
    EXPECT_EQ(MODE_ROUND, 4);
    EXPECT_EQ(SAVED_CAMERA, Vec2(5, 6));
    for (int i = 1; i <= STAGE_LINKS; ++i)
        EXPECT_EQ(g_stage.links[i - 1].get() == body, i == 4) << "LINK" << i;
    for (int i = 1; i <= STAGE_LISTS; ++i) {
        const bool kept = i == 1 || i == 3 || i == 12 || i == 15 || i == 16;
        EXPECT_EQ(g_stage.lists[i - 1].size(), kept ? 1u : 0u) << "LIST" << i;
    }
}

// With KEEP_STAGE_SCORE set, one load keeps the score block (a scene continues its stage in another
// level file); the next load clears it.
TEST(Stage, KeepStageScoreKeepsTheScoreBlockForOneLoad) {
    physics_test::World world;
    auto fill = [] {
        STAGE_SCORE = 5;
        STAGE_COINS = "AB";
        STAGE_KILLS[0] = 2;
        STAGE_KILLS[2] = 5;
        STAGE_GOLD = 7;
        STAGE_STATS[10] = 1;
        STAGE_RESULT = 1;
        STAGE_START_ARMOR = 3;
        STAGE_WEAPON_BITS = 0x100000000ull;
        STAGE_NEW_ENTRIES.push_back(new Biography(3, 1, "", ""));
    };
    fill();
    KEEP_STAGE_SCORE = true;
    STAGE::clear();
    EXPECT_FALSE(KEEP_STAGE_SCORE);
    EXPECT_EQ(STAGE_SCORE, 5);
    EXPECT_EQ(STAGE_COINS, "AB");
    EXPECT_EQ(stage_kills(), 7);
    EXPECT_EQ(STAGE_GOLD, 7);
    EXPECT_EQ(STAGE_STATS[10], 1);
    EXPECT_EQ(STAGE_RESULT, 1);
    EXPECT_EQ(STAGE_NEW_ENTRIES.size(), 1u);
    STAGE::clear();
    EXPECT_EQ(STAGE_SCORE, 0);
    EXPECT_EQ(STAGE_COINS, "");
    EXPECT_EQ(stage_kills(), 0);
    EXPECT_EQ(STAGE_GOLD, 0);
    EXPECT_EQ(STAGE_STATS[10], 0);
    EXPECT_EQ(STAGE_RESULT, 0);
    EXPECT_EQ(STAGE_START_ARMOR, 0);
    EXPECT_EQ(STAGE_WEAPON_BITS, 0u);
    EXPECT_TRUE(STAGE_NEW_ENTRIES.empty());
}

// A machine that leaves its host body goes, with what it owns, right after the stage's draw anchor in
// the world's drawing order, or after the host when the level script points the anchor at nothing.
TEST(Stage, AMachineLeavingItsHostGoesBesideTheDrawAnchor) {
    physics_test::World world;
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
}

TEST(Stage, OnlyABodyJoinsTheBurnListAndItMayJoinTwice) {
    physics_test::World world;
    Body* body = world.add(0, 0, 10, 10, 1);
    Node node;
    EXPECT_FALSE(add_burning(&node));
    EXPECT_FALSE(add_burning(nullptr));
    EXPECT_TRUE(g_burn_list.empty());
    EXPECT_TRUE(add_burning(body));
    EXPECT_TRUE(add_burning(body));
    EXPECT_EQ(g_burn_list.size(), 2u);
}

// Three burning bodies: each is fed every third frame with three times a frame's fire; a body that no
// longer burns, or is gone, leaves the list.
TEST(Stage, TheGameTaskFeedsOneBurningBodyAFrameInTurn) {
    physics_test::World world;
    Body* burning[3];
    for (int i = 0; i < 3; ++i) {
        burning[i] = world.add(float(i) * 1000, 0, 20, 20, 1);
        burning[i]->m_burn.set(1);
        add_burning(burning[i]);
    }
    // Each has a neighbour that only its own fire reaches.
    Body* neighbour[3];
    for (int i = 0; i < 3; ++i) neighbour[i] = world.add(float(i) * 1000 + 30, 0, 10, 10, 1);
    world.step(); // the bodies join the physics world
    const float dt = 0.02f;
    for (int frame = 0; frame < 3; ++frame) {
        for (Body* n : neighbour) n->m_energy = 0;
        update_burn(dt);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(neighbour[i]->m_energy > 0, i == frame) << frame << " " << i;
    }
    // A single body fed alone gets a third of that fire.
    for (Body* n : neighbour) n->m_energy = 0;
    update_burn(dt); // body 0 again, with three listed
    const float three = neighbour[0]->m_energy;
    burning[1]->m_burn.set(-1);
    burning[2]->m_burn.set(-1);
    neighbour[0]->m_energy = 0;
    update_burn(dt); // drops 1 and 2, feeds nobody (BURN is 1)
    EXPECT_EQ(g_burn_list.size(), 1u);
    update_burn(dt); // body 0 alone
    EXPECT_NEAR(neighbour[0]->m_energy * 3, three, 1e-3f * three);
    sg_kill(burning[0]);
    world.step();
    update_burn(dt);
    EXPECT_TRUE(g_burn_list.empty());
    EXPECT_EQ(BURN, 0);
}
