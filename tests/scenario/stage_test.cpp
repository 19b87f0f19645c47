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
#include "ui/dm.h"

#include "../support/fresh_level.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <iterator>
#include <memory>

namespace stage_test {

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

// STAGE::clear as one table: each variable is given a value of its own, then the clear puts it back to its
// start or (kept) leaves it alone. The kept ones outlive a level load: MODE_ROUND, SAVED_CAMERA, LINK4
// and the lists LIST1, LIST3, LIST12, LIST15 and LIST16.
TEST(Stage, ClearResetsTheStageButKeepsWhatOutlivesALevel) {
    test_support::FreshLevel level;
    physics_test::World world;
    Body* body = world.add(0, 0, 10, 10, 0);
    struct Row {
        std::string name;
        std::function<void()> dirty;
        std::function<bool()> at_start; // the value the clear gives
        bool kept;
    };
    std::vector<Row> rows = {
        {"LEVEL_INIT", [] { LEVEL_INIT = true; }, [] { return !LEVEL_INIT; }, false},
        {"NEXT_LEVEL", [] { NEXT_LEVEL = "ARIA.seria"; }, [] { return NEXT_LEVEL.empty(); }, false},
        {"STATE_SKIP", [] { STATE_SKIP = 2; }, [] { return STATE_SKIP == 0; }, false},
        {"STATE", [] { STATE = 7; }, [] { return STATE == 0; }, false},
        {"STAKE", [] { STAKE = 7; }, [] { return STAKE == 0; }, false},
        {"HINT_STEP", [] { HINT_STEP = 7; }, [] { return HINT_STEP == 0; }, false},
        {"CROSSROAD_STEP", [] { CROSSROAD_STEP = 7; }, [] { return CROSSROAD_STEP == 0; }, false},
        {"SCORE_TIMEOUT", [] { SCORE_TIMEOUT = 7; }, [] { return SCORE_TIMEOUT == 0; }, false},
        {"INT1..INT10", [] { INT1 = INT10 = 3; }, [] { return INT1 == 0 && INT10 == 0; }, false},
        {"FLOAT1..FLOAT10", [] { FLOAT1 = FLOAT10 = 2; }, [] { return FLOAT1 == 0 && FLOAT10 == 0; }, false},
        {"STAGE_CAPTION", [] { STAGE_CAPTION = "x"; }, [] { return STAGE_CAPTION.empty(); }, false},
        {"EXTRA_VOLUME", [] { EXTRA_VOLUME = 1; }, [] { return EXTRA_VOLUME == 0; }, false},
        {"STAGE_DIALOG", [] { STAGE_DIALOG = std::make_unique<Dialog>(); }, [] { return !STAGE_DIALOG; },
         false},
        {"PLAYER_DEATH", [] { PLAYER_DEATH = true; }, [] { return !PLAYER_DEATH; }, false},
        {"STAGE_FAILED", [] { STAGE_FAILED = true; }, [] { return !STAGE_FAILED; }, false},
        {"INSTANT_DEATH", [] { INSTANT_DEATH = true; }, [] { return !INSTANT_DEATH; }, false},
        {"SUPPLY_STAGE", [] { SUPPLY_STAGE = true; }, [] { return !SUPPLY_STAGE; }, false},
        {"MOVABLE", [] { g_awake_count = 5; }, [] { return g_awake_count == 0; }, false},
        {"TIMER", [] { TIMER = 5; }, [] { return TIMER == 0; }, false},
        {"MODES_UNLOCKED", [] { g_mode_unlocks = 8; }, [] { return g_mode_unlocks == 0; }, false},
        {"STAGES_MAX", [] { g_stage_record = 9; }, [] { return g_stage_record == 0; }, false},
        {"STAGE_DEFEATED", [] { STAGE_DEFEATED = 9; }, [] { return STAGE_DEFEATED == 0; }, false},
        {"STAGE_REWARD", [] { STAGE_REWARD = 9; }, [] { return STAGE_REWARD == 0; }, false},
        {"burn list", [body] { add_burning(body), BURN = 1; },
         [] { return g_burn_list.empty() && BURN == 0; }, false},
        {"RALLY_TARGET", [body] { RALLY_TARGET.set(body); }, [] { return RALLY_TARGET.is_null(); }, false},
        {"STAGE_POINT", [] { STAGE_POINT = Vec2(1, 1); }, [] { return STAGE_POINT == Vec2(); }, false},
        {"STAGE_OPEN", [] { STAGE_COMMIT = true; }, [] { return !STAGE_COMMIT; }, false},
        {"CAMERA_LIFT", [] { CAMERA_LIFT = 3; }, [] { return CAMERA_LIFT == 0; }, false},
        {"CROWD_BEAT", [] { CROWD_BEAT = 3; }, [] { return CROWD_BEAT == 1; }, false},
        {"CROWD_VOLUME", [] { CROWD_VOLUME = 3; }, [] { return CROWD_VOLUME == 1; }, false},
        {"CROWD_PHASE", [] { CROWD_PHASE = 5; }, [] { return CROWD_PHASE == 0.1f; }, false},
        {"CROWD_LAST_PHASE", [] { CROWD_LAST_PHASE = 5; }, [] { return CROWD_LAST_PHASE == 9.1f; }, false},
        {"CROWD_MOOD", [] { CROWD_MOOD = 2; }, [] { return CROWD_MOOD == 0; }, false},
        {"CROWD_BAR", [] { CROWD_BAR = 3; }, [] { return CROWD_BAR == 1; }, false},
        {"APPLAUSE", [] { APPLAUSE = 40; }, [] { return APPLAUSE == 0; }, false},
        {"CROWD_STARTED", [] { CROWD_STARTED = 1; }, [] { return CROWD_STARTED == 0; }, false},
        {"REMARK_FACTOR", [] { REMARK_FACTOR = 0; }, [] { return REMARK_FACTOR == 1; }, false},
        {"MODE_ROUND", [] { MODE_ROUND = 4; }, [] { return MODE_ROUND == 0; }, true},
        {"SAVED_CAMERA", [] { SAVED_CAMERA = Vec2(5, 6); }, [] { return SAVED_CAMERA == Vec2(); }, true},
    };
    for (int i = 1; i <= STAGE_LINKS; ++i)
        rows.push_back({"LINK" + std::to_string(i), [=] { g_stage.links[i - 1].set(body); },
                        [=] { return g_stage.links[i - 1].is_null(); }, i == 4});
    for (int i = 1; i <= STAGE_LISTS; ++i)
        rows.push_back({"LIST" + std::to_string(i), [=] { g_stage.lists[i - 1].emplace_back(body); },
                        [=] { return g_stage.lists[i - 1].empty(); },
                        i == 1 || i == 3 || i == 12 || i == 15 || i == 16});
    for (const Row& row : rows) row.dirty();
    for (const Row& row : rows) EXPECT_FALSE(row.at_start()) << row.name << " is given a value of its own";
    STAGE::clear();
    for (const Row& row : rows) EXPECT_EQ(row.at_start(), !row.kept) << row.name;
}

// The stage purse sums the value of its three metals.
TEST(Stage, StagePurseSumsGoldSilverAndCopper) {
    test_support::FreshLevel level;
    STAGE_KILLS[0] = 2;
    STAGE_KILLS[1] = 0;
    STAGE_KILLS[2] = 5;
    EXPECT_EQ(stage_purse(), 7);
}

// The crash report's lines: every named variable in its order and form.
TEST(Stage, DumpWritesTheNamedVariablesInOrder) {
    test_support::FreshLevel level;
    test_support::TempGameDir dir;
    LEVEL_INIT = true;
    NEXT_LEVEL = "ARIA.seria";
    STATE = 3;
    STAKE = 4;
    SCORE_TIMEOUT = 1.5f;
    INT1 = 1, INT4 = 4, INT5 = 5;
    FLOAT2 = 2.25f, FLOAT5 = 5;
    EXTRA_VOLUME = 0.5f;
    PLAYER_DEATH = true;
    BURN = 2;
    g_awake_count = 6;
    TIMER = 12.345f;
    dir.errors();
    STAGE::dump();
    EXPECT_EQ(test_support::strip_stamps(dir.errors()),
              "\tSTAGE:\n\t\tLEVEL_INIT: 1\n\t\tNEXT_LEVEL: ARIA.seria\n\t\tSTATE: 3\n\t\tSTAKE: 4\n"
              "\t\tSCORE_TIMEOUT: 1.50\n\t\tINT1: 1\n\t\tINT2: 0\n\t\tINT3: 0\n\t\tINT4: 4\n"
              "\t\tFLOAT1: 0.00\n\t\tFLOAT2: 2.25\n\t\tFLOAT3: 0.00\n\t\tFLOAT4: 0.00\n"
              "\t\tEXTRA_VOLUME: 0.50\n\t\tPLAYER_DEATH: 1\n\t\tINSTANT_DEATH: 0\n\t\tBURN: 2\n"
              "\t\tMOVABLE: 6\n\t\tTIMER: 12.35\n\tSTAGE::dump finished.\n");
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
    EXPECT_EQ(stage_purse(), 7);
    EXPECT_EQ(STAGE_GOLD, 7);
    EXPECT_EQ(STAGE_STATS[10], 1);
    EXPECT_EQ(STAGE_RESULT, 1);
    EXPECT_EQ(STAGE_NEW_ENTRIES.size(), 1u);
    STAGE::clear();
    EXPECT_EQ(STAGE_SCORE, 0);
    EXPECT_EQ(STAGE_COINS, "");
    EXPECT_EQ(stage_purse(), 0);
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

} // namespace stage_test
