// GAIAR's shaft, part by part, on a small level whose dialogs pass at once and whose machines stand where
// they are made: the upper wave's clock runs a minute, the companion is at the player's side, and the
// lower wave is loaded at once keeping the stage's score (once: the load after that clears it); the lower
// wave's clock runs two minutes, the companion praises, and the score screen leads to the meadow. A missing
// companion is told once and counts as come back. A death in the upper wave offers the paid continue into
// the lower one; in the lower wave it leads on to the meadow; the free retry goes back to the profile's
// level.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/polypod.h"
#include "core/character.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/players.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scenario/stage.h"
#include "scene/level_keys.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <string>

namespace worm_waves_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

int times(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class WormWavesTest : public CutSceneTest {
  protected:
    WormWavesTest() : CutSceneTest(203) {
        auto* d = new Dialog();
        d->m_lines.push_back("x");
        DM::dialogs().push_back(d);
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        auto* c = new Character();
        c->m_id = 1;
        m_profile->m_characters.push_back(c);
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        // The machines stand where they are made (nothing moves them here): the starts beside the anchors,
        // the companion 200 from the player.
        place(gaiar_post::UPPER_ANCHOR, 880, -450);
        place(gaiar_post::UPPER_HOLE, 820, -700);
        place(gaiar_post::LOWER_ANCHOR, 900, 500);
        place(gaiar_post::COMPANION_POST, 600, -350);
        place(gaiar_post::UPPER_START, 880, -440);
        place(gaiar_post::LOWER_START, 880, 500);
        for (int64_t id : gaiar_post::LOWER_HOLES) place(id, 600, 700);
        place(gaiar_post::LOWER_PARENT, 880, 1600);
        for (float& b : g_arena_bounds) b = 0;
        g_arena_bounds[0] = 1400;
        g_arena_bounds[2] = 365;
    }
    ~WormWavesTest() override {
        g_players.clear();
        g_death_count = 0;
    }
    void place(int64_t id, float x, float y) { m_world.add(x, y, 8, 8, 0)->set_id(id); }
    void frame() {
        m_scene->run(m_record);
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    // Frames until the step (or a level asked); true when reached.
    bool run_to(int step, int frames) {
        for (int f = 0; f < frames && m_record.m_step != step && CORE_LOAD_LEVEL.empty(); ++f) frame();
        return m_record.m_step == step;
    }
    // A level load of the game as the stage sees it.
    static void load() { g_level.reset(LevelReset::load); }

    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(203);
};

} // namespace

// The exits of the two parts: the upper wave loads the lower one directly with the part raised; the
// lower one leaves through the score screen for the meadow, its part kept.
TEST_F(WormWavesTest, EachPartLeavesByItsExit) {
    ASSERT_NE(m_scene, nullptr);
    EXPECT_EQ(m_scene->parts, 2);
    // The upper wave.
    ASSERT_TRUE(run_to(2, 16 * 30));
    EXPECT_EQ(NEXT_LEVEL, "GAIAR_post.seria");
    frame();
    ASSERT_EQ(LIST6.size(), 2u);
    EXPECT_FLOAT_EQ(g_arena_bounds[1], 12) << "the upper chamber's bounds once the camera is in it";
    EXPECT_FLOAT_EQ(g_arena_bounds[3], -980);
    ASSERT_TRUE(run_to(3, 16 * 62));
    EXPECT_GT(LIST5.size() + size_t(STAGE_DEFEATED), 5u) << "a worm every five seconds, no cap";
    for (int f = 0; f < 16 * 10 && CORE_LOAD_LEVEL.empty(); ++f) frame();
    EXPECT_EQ(m_record.m_state, 1);
    EXPECT_EQ(CORE_LOAD_LEVEL, "GAIAR_post.seria");
    EXPECT_TRUE(KEEP_STAGE_SCORE);

    // The lower wave.
    load();
    CORE_LOAD_LEVEL.clear();
    g_players.clear();
    m_record.m_step = 0;
    ASSERT_TRUE(run_to(2, 16 * 10));
    EXPECT_EQ(NEXT_LEVEL, "GAIAR_training.seria");
    frame();
    EXPECT_FLOAT_EQ(g_arena_bounds[3], 12);
    EXPECT_FLOAT_EQ(g_arena_bounds[1], 1643);
    size_t most = 0;
    for (int f = 0; f < 16 * 122 && m_record.m_step == 2; ++f) {
        frame();
        most = std::max(most, LIST5.size());
    }
    EXPECT_EQ(most, 5u) << "at most five worms at a time";
    ASSERT_TRUE(run_to(4, 16 * 5)) << "the companion near: its praise passes";
    EXPECT_TRUE(m_profile->m_mode_lock & 0x10);
    EXPECT_EQ(m_profile->m_biography.size(), 2u);
    for (int f = 0; f < 16 * 20 && m_profile->m_level_file.empty(); ++f) frame();
    EXPECT_EQ(m_profile->m_level_file, "GAIAR_training.seria") << "the score screen leads to the meadow";
    EXPECT_EQ(m_record.m_state, 1);
}

// The upper wave's stage score is kept into the lower wave's load once; a load after that clears it.
TEST_F(WormWavesTest, TheUpperWavesScoreIsKeptIntoTheLowerWaveOnce) {
    ASSERT_TRUE(run_to(3, 16 * 95));
    STAGE_SCORE = 700; // what the worms paid meanwhile
    for (int f = 0; f < 16 * 10 && CORE_LOAD_LEVEL.empty(); ++f) frame();
    ASSERT_EQ(CORE_LOAD_LEVEL, "GAIAR_post.seria");
    load();
    EXPECT_EQ(STAGE_SCORE, 700) << "the lower wave starts with the upper one's score";
    EXPECT_FALSE(KEEP_STAGE_SCORE);
    load();
    EXPECT_EQ(STAGE_SCORE, 0) << "kept once only";
}

// The praise opens the grim mode only once; its entry of the shaft is offered every time.
TEST_F(WormWavesTest, TheGrimModeIsOpenedOnce) {
    m_profile->m_mode_lock = 2 | 0x10;
    m_record.m_state = 1;
    ASSERT_TRUE(run_to(3, 16 * 140));
    ASSERT_TRUE(run_to(4, 16 * 5));
    EXPECT_EQ(m_profile->m_biography.size(), 1u) << "the shaft's entry alone";
}

// Without the companion the upper wave's end does not wait for it: one ERROR line, then the lower wave.
TEST_F(WormWavesTest, AMissingCompanionIsToldOnceAndCountsAsComeBack) {
    for (Character* c : m_profile->m_characters) delete c;
    m_profile->m_characters.clear();
    ASSERT_TRUE(run_to(3, 16 * 95));
    EXPECT_EQ(LIST6.size(), 1u);
    for (int f = 0; f < 16 * 10 && CORE_LOAD_LEVEL.empty(); ++f) frame();
    EXPECT_EQ(CORE_LOAD_LEVEL, "GAIAR_post.seria");
    EXPECT_EQ(m_record.m_state, 1);
    EXPECT_EQ(times(m_dir.errors(), "ERROR: scene 203: no companion"), 1);
}

// A death: with more than ten coins after two deaths the paid continue is offered; taken in the upper
// wave it loads the lower one (the part raised once), in the lower wave the meadow (the part kept). The
// free retry goes back to the profile's level.
TEST_F(WormWavesTest, ADeathOffersThePaidContinueOrTheFreeRetry) {
    GameTask task;
    struct Case {
        const char* what;
        int state;
        bool paid;
        int state_after;
        const char* load;
    } cases[] = {
        {"upper wave, paid", 0, true, 1, "GAIAR_post.seria"},
        {"lower wave, paid", 1, true, 1, "GAIAR_training.seria"},
        {"upper wave, free", 0, false, 0, "GAIAR_post.seria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::FreshLevel::renew();
        g_players.clear();
        g_current_level = "GAIAR_post.seria";
        g_running_scripts = {&m_record};
        CORE_LOAD_LEVEL.clear();
        m_record.m_state = c.state;
        m_record.m_step = 0;
        ASSERT_TRUE(run_to(2, 16 * 30));
        m_profile->m_level_file = "GAIAR_post.seria";
        m_profile->m_coins = std::string(c.paid ? 20 : 5, 'A');
        g_death_count = 2;
        CORE_LOAD_LEVEL.clear();
        task.player_death();
        ASSERT_EQ(STATE, c.paid ? 2 : 1) << "the question, or the death text";
        STATE = c.paid ? 3 : 99; // yes to the question, or the click on the death text
        task.player_death();
        EXPECT_EQ(m_record.m_state, c.state_after);
        EXPECT_EQ(CORE_LOAD_LEVEL, c.load);
    }
    g_running_scripts.clear();
    g_current_level.clear();
}

} // namespace worm_waves_test
