// The line-up arena run whole: the game starts seeded and headless in the fixture level LINEUP, the
// test's script lines up one player and two grunts around the arena's centre, and the mouse is pushed
// hard at the nearest grunt every frame. The fight list drops the beaten pilots (the script beats those
// still standing at a set frame), the score screen runs to its counter, a continue asks for the menu, and
// the profile is credited once; the log stays free of errors.
#include "../support/no_errors.h"
#include "../support/pushed_fight.h"
#include "../support/scene_harness.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "core/config.h"
#include "core/link.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "platform/clock.h"
#include "scenario/fight_steps.h"
#include "scenario/line_up.h"
#include "scenario/score_screen.h"
#include "scenario/score_screen_state.h"
#include "scenario/stage.h"
#include "scene/sg.h"
#include "ui/reactions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace line_up_run_test {

using test_support::SceneHarness;

namespace {

constexpr int64_t ARENA_CENTRE = 3001;
// The frame at which the script beats the grunts that the pushed blows left standing.
constexpr int BEAT_FRAME = 400;

struct RunSeen {
    Link player;
    bool had_player = false;
    int grunts = 0;
    int beaten_by_blows = 0; // grunts down before the script's beating
    int fight_over_at = 0;   // the frame whose fight list said the fight was over
    int dropped = 0;         // the fight list's count of dropped pilots then
    int board_done_at = 0;   // the frame the score screen finished counting
    int continued_at = 0;    // the frame of the continue
    std::string asked;       // the level the continue asked for
    int fame_before = 0, fame_at_board = 0, fame_after = 0;
    bool finite = true;
    int flicked_at = 0;
    double clock = 0;
};

Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}

SceneHarness::Frame run(RunSeen& seen) {
    return [&seen](SceneHarness&, int frame) {
        // From where the clock stands at the start: gates an earlier run left ahead of it stay behind.
        if (frame == 1) seen.clock = clock_seconds() + 1;
        seen.clock += g_real_dt;
        clock_hold(seen.clock);
        Profile* profile = first_profile();
        if (frame == 1) {
            ASSERT_NE(profile, nullptr);
            // The reactions' gates start afresh with the held clock (another run may have left theirs).
            reset_reaction_cooldowns();
            test_support::mice_drive_first_profile();
            line_up_fighters(as_body(g_sg->find(ARENA_CENTRE)), 220, nullptr, false, false, 2, 2, 0, 3, 205,
                             190, 2, "copter_grunt", true);
            for (const Link& l : stage_fighters()) {
                if (dynamic_cast<PC*>(l.get())) seen.player.set(l.get());
                if (dynamic_cast<NPC*>(l.get())) ++seen.grunts;
            }
            if (PC* pc = dynamic_cast<PC*>(seen.player.get())) {
                seen.had_player = true;
                test_support::dress_fresh_player(pc);
                DBG_DOGMODE = true; // the player's machine lasts the fight
            }
            seen.fame_before = profile->m_scores;
            return;
        }
        if (seen.continued_at) return;
        seen.finite = seen.finite && test_support::world_finite();
        if (!seen.fight_over_at) {
            PC* pc = dynamic_cast<PC*>(seen.player.get());
            NPC* target = pc ? test_support::nearest_grunt(pc) : nullptr;
            if (pc && target) test_support::push_at_grunt(pc, target, frame, seen.flicked_at);
            if (frame == BEAT_FRAME) {
                for (const Link& l : stage_fighters())
                    if (NPC* grunt = dynamic_cast<NPC*>(l.get())) {
                        if (grunt->health <= 0)
                            ++seen.beaten_by_blows;
                        else
                            grunt->health = 0;
                    }
            }
            if (!drop_defeated(stage_fighters(), true, false)) {
                seen.fight_over_at = frame;
                seen.dropped = STAGE_DROPPED;
                // The stage's fame and a purse of silver to count on the board.
                STAGE_SCORE = 3;
                STAGE_KILLS[1] = 12;
            }
            return;
        }
        if (!seen.board_done_at) {
            EXPECT_FALSE(score_it(nullptr, 2.0f));
            if (STATE == 9 && g_scenario_level.score.fame_gain == 0) {
                seen.board_done_at = frame;
                if (profile) seen.fame_at_board = profile->m_scores;
            }
            return;
        }
        STATE = 99;
        EXPECT_TRUE(score_it(nullptr, 2.0f));
        seen.continued_at = frame;
        seen.asked = CORE_LOAD_LEVEL;
        if (profile) seen.fame_after = profile->m_scores;
    };
}

TEST(LineUpRun, PushedBlowsThenTheBoardAndTheContinueCreditTheProfileOnce) {
    SceneHarness game({.level = "LINEUP.seria", .seed = 9, .frames = 3000});
    std::filesystem::copy_file(std::filesystem::path(ZARVOLETH_FIXTURES) / "LINEUP.seria",
                               game.dir().file("Data/Levels/LINEUP.seria"),
                               std::filesystem::copy_options::overwrite_existing);
    RunSeen seen;
    const int status = game.run(run(seen));
    clock_release();
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(seen.had_player);
    EXPECT_EQ(seen.grunts, 2);
    EXPECT_TRUE(seen.finite);
    ASSERT_GT(seen.fight_over_at, 0) << "the fight list empties of grunts";
    EXPECT_EQ(seen.dropped, 2);
    ASSERT_GT(seen.board_done_at, seen.fight_over_at) << "the score screen counts to its end";
    EXPECT_GT(seen.fame_at_board, seen.fame_before) << "the board credits the profile";
    ASSERT_GT(seen.continued_at, seen.board_done_at);
    EXPECT_EQ(seen.asked, "MENUE.seria");
    EXPECT_EQ(game.loads().back().level, "MENUE.seria");
    EXPECT_EQ(seen.fame_after, seen.fame_at_board) << "and the continue credits nothing more";
    std::cout << "fame " << seen.fame_before << " -> " << seen.fame_at_board
              << "; beaten by pushed blows: " << seen.beaten_by_blows << " of 2; fight over at frame "
              << seen.fight_over_at << ", board done at " << seen.board_done_at << "\n";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

} // namespace line_up_run_test
