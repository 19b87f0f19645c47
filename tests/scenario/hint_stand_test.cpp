// The booster demo stand: its loop of waiting, showing a recording, removing it and cooling down; what
// pauses it (the player near the stand, a paused game), the hint box that fades near the stand and is
// made only while its question is unanswered, an idle step, an empty cast, a recording that loads
// nothing, and the choice of the recording by the weapons held.
#include "scenario/hint_stand.h"

#include "../physics/physics_world.h"
#include "../support/hook_tables.h"

#include "actors/engine_services.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/hooks.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/stage.h"
#include "physics/replayer.h"
#include "physics/scene_access.h"
#include "scenario/scenario_input.h"
#include "ui/dm.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hint_stand_test {

namespace {

constexpr float DT = 0.02f;

// The recording the test's loader "loads": a pilot that replays `frames` frames, or nothing.
int g_demo_frames = 50;
std::vector<std::string> g_loaded;
Node* g_demo_sibling = nullptr;

Node* load_test_demo(const char* path, Node* sibling, float depth) {
    g_loaded.emplace_back(path);
    g_demo_sibling = sibling;
    if (g_demo_frames <= 0) return nullptr;
    PC* pc = new PC();
    pc->set_shape(500, 0, 40, 30, 1, 0, -1);
    for (int i = 0; i < g_demo_frames; ++i) pc->m_replayer->record(DT, 500 + float(i), 0, 0);
    pc->m_z = depth;
    if (!sg_add(pc, 0)) {
        delete pc;
        return nullptr;
    }
    pc->replay_rewind();
    return pc;
}

std::string hint_text(int table, int line) {
    return "T" + std::to_string(table) + "." + std::to_string(line);
}

} // namespace

class HintStandTest : public ::testing::Test {
  protected:
    HintStandTest() {
        for (int i = 0; i <= 51; ++i) {
            auto* d = new Dialog();
            for (int l = 0; l < 8; ++l) d->m_lines.push_back(std::to_string(i) + ":" + std::to_string(l));
            DM::dialogs().push_back(d);
        }
        g_stand_hooks.load_demo = load_test_demo;
        g_widget_hooks.dialog_text = hint_text;
        g_demo_frames = 50;
        g_loaded.clear();
        STAGE::clear();
        g_stand_showing = StandShowing{};
        m_stand = m_world.add(0, 0, 40, 80, 0);
        LINK8.set(m_stand);
        g_real_dt = DT;
    }
    ~HintStandTest() override {
        g_players.clear();
        if (Node* box = g_hint_box.get()) sg_kill(box);
        g_hint_box.set(nullptr);
        STAGE::clear();
        g_stand_showing = StandShowing{};
    }

    // The local player's machine at (x, 0).
    PC* player_at(float x) {
        PC* pc = new PC();
        pc->set_shape(x, 0, 40, 30, 1, 0, -1);
        pc->m_stuck = true;
        m_world.adopt(pc);
        g_players.push_back(PlayerRow{});
        g_players.back().m_creature.set(pc);
        return pc;
    }
    // Frames of the stand on the game clock; dt 0 is a paused game.
    void run(int frames, float dt = DT) {
        for (int i = 0; i < frames; ++i) {
            m_world.begin_frame(dt);
            hint_stand_step(m_stand);
            m_world.run_physics();
        }
    }
    Replica* box() { return dynamic_cast<Replica*>(g_hint_box.get()); }

    test_support::HookTablesScope m_hooks;
    physics_test::World m_world;
    DM m_dm;
    Body* m_stand = nullptr;
};

TEST_F(HintStandTest, OneShowingWaitsPlaysRemovesAndCoolsDown) {
    PC* far = player_at(2000);
    (void)far;
    run(149); // 2.98 s of waiting
    EXPECT_EQ(HINT_STEP, 0);
    EXPECT_TRUE(g_loaded.empty());
    run(3); // the three seconds are up (within the sum's rounding)
    EXPECT_EQ(HINT_STEP, 2);
    ASSERT_EQ(g_loaded.size(), 1u);
    EXPECT_EQ(g_demo_sibling, m_stand);
    Link demo(DEMO_MACHINE.get());
    ASSERT_TRUE(demo.get());
    EXPECT_TRUE(dynamic_cast<PC*>(demo.get())->m_ai);
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->m_name, "HINT_BOOSTER");
    EXPECT_EQ(box()->m_action, g_stand_showing.line);
    EXPECT_EQ(box()->m_text, "T0.17");
    EXPECT_TRUE(box()->m_gui);
    // The recording plays its second of frames, then the machine goes and the cool-down runs.
    run(44);
    EXPECT_EQ(HINT_STEP, 2);
    run(10);
    EXPECT_EQ(HINT_STEP, 4);
    m_world.step();
    EXPECT_FALSE(demo.get());
    EXPECT_GT(HINT_TIMER, 2.5f);
    run(160);
    EXPECT_EQ(HINT_STEP, 0);
    EXPECT_LT(HINT_TIMER, 0.5f);
    EXPECT_EQ(g_loaded.size(), 1u);
}

TEST_F(HintStandTest, TheDistanceToTheStandPausesTheLoopAndFadesTheBox) {
    // creature_distance is the distance plus one: 699 apart is 700, which is far.
    struct Case {
        float x; // of the player; NAN: no player
        bool far;
    };
    const Case cases[] = {{699, true}, {698, false}, {-300, false}, {NAN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        STAGE::clear();
        LINK8.set(m_stand);
        g_players.clear();
        g_loaded.clear();
        PC* pc = std::isnan(c.x) ? nullptr : player_at(c.x);
        HINT_TIMER = 3;
        run(1);
        EXPECT_EQ(g_loaded.size(), c.far ? 1u : 0u);
        EXPECT_EQ(HINT_STEP, c.far ? 2 : 0);
        if (!c.far) {
            EXPECT_FLOAT_EQ(HINT_TIMER, 0);
        }
        // The box, made away from the stand, fades out near it and in away from it.
        if (!box()) continue;
        box()->m_opacity = 0.5f;
        run(1);
        EXPECT_NEAR(box()->m_opacity, c.far ? 0.52f : 0.48f, 1e-5f);
        if (pc) sg_kill(pc);
        m_world.step();
    }
}

TEST_F(HintStandTest, PausedTheTimersStandButTheBoxStillFades) {
    player_at(3000);
    run(100);
    const float waited = HINT_TIMER;
    run(100, 0);
    EXPECT_FLOAT_EQ(HINT_TIMER, waited);
    EXPECT_EQ(HINT_STEP, 0);

    HINT_TIMER = 3;
    run(1);
    ASSERT_TRUE(box());
    box()->m_opacity = 0;
    g_real_dt = 0.1f;
    run(5, 0);
    EXPECT_NEAR(box()->m_opacity, 0.5f, 1e-5f);
    run(10, 0);
    EXPECT_FLOAT_EQ(box()->m_opacity, 1.0f);
    EXPECT_EQ(HINT_STEP, 2); // the paused game holds the demo's clock too
}

TEST_F(HintStandTest, TheHintBoxOnlyWhileItsQuestionIsUnanswered) {
    player_at(3000);
    DM::instance()->get_dialog(18)->m_result = 2;
    HINT_TIMER = 3;
    run(1);
    EXPECT_FALSE(box());
    EXPECT_EQ(g_loaded.size(), 1u); // the demo still plays
    EXPECT_EQ(HINT_STEP, 2);
}

TEST_F(HintStandTest, AnUnknownStepIdlesAndAnEmptyCastStillShowsTheDemo) {
    player_at(3000);
    HINT_STEP = 7;
    run(400);
    EXPECT_EQ(HINT_STEP, 7);
    EXPECT_TRUE(g_loaded.empty());

    HINT_STEP = 0;
    HINT_TIMER = 3;
    ASSERT_TRUE(LIST5.empty());
    run(1);
    EXPECT_EQ(HINT_STEP, 2);
    EXPECT_TRUE(DEMO_MACHINE.get());
    EXPECT_TRUE(SIGN_LINK.is_null());
}

TEST_F(HintStandTest, ARecordingThatLoadsNothingEndsTheShowingAtOnce) {
    player_at(3000);
    g_demo_frames = 0;
    HINT_TIMER = 3;
    run(1);
    EXPECT_EQ(g_loaded.size(), 1u);
    EXPECT_EQ(HINT_STEP, 4);
    EXPECT_TRUE(DEMO_MACHINE.is_null());
    run(320);                       // cool-down and wait
    EXPECT_EQ(g_loaded.size(), 2u); // the loop goes on
}

TEST_F(HintStandTest, TheRecordingFollowsTheWeaponsHeld) {
    struct Case {
        std::vector<int> held;
        int draw; // for the random choice
        std::string file;
        int line;
    };
    const Case cases[] = {
        {{212}, 0, "Demo/booster_morningstar.seria", 3},
        {{250, 232, 210}, 0, "Demo/booster_blade_mace.seria", 1},
        {{}, 1, "Demo/booster_morningstar.seria", 3},
        {{223}, 0, "Demo/booster_blade_mace.seria", 1},
    };
    for (const Case& c : cases) {
        PC* pc = player_at(0);
        pc->m_weapon_capacity = 5;
        std::vector<Weapon*> made;
        for (int id : c.held) {
            Weapon* w = new Weapon();
            w->m_itemcode = id;
            m_world.adopt(w);
            pc->m_weapons.emplace_back(w);
        }
        ScriptedDraws draws;
        draws.push(c.draw);
        std::string file = "x";
        int line = -1;
        pick_demo_recording(pc, file, line);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(line, c.line);
    }
}

} // namespace hint_stand_test
