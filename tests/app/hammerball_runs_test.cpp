// Whole seeded runs of the hammer-ball altitude game through the scene harness, from the shipped level,
// whose hand plays: it clicks the dialogs and the score screen on, meets each falling stone ball with the
// machine's hull going up as hard as it can (ball_striker.h), and picks one of the crossroad's two ways. The
// campaign's game is won and leaves for "KADISH_small.seria" or, by the other way, for
// "KADISH_hammerball.seria" (the run ends as that level is asked for) and never asks for the profile's own
// level; the score wheels start at 0 and roll once the score
// counts. The mode's series against the vorgal machines is won by the hand too: it drives each ball over
// its team's line with the machine's hull (ball_driver.h). Drawn through the offscreen driver too (kept at
// $ZARVOLETH_HAMMERBALL_SCREENSHOT when set).
#include "../support/ball_driver.h"
#include "../support/ball_striker.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_fight.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "actors/bonus.h"
#include "actors/pc.h"
#include "physics/body.h"
#include "platform/clock.h"
#include "scenario/announcer.h"
#include "scenario/scenario_input.h"
#include "scene/sg.h"
#include "ui/button.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace hammerball_runs_test {

using test_support::SceneHarness;

using test_support::record;

namespace {

// The platform clock a run is held at from its start: the wind's gusts and the reactions' gates follow
// it, so a run on the program's own clock would play differently after other tests.
constexpr double RUN_CLOCK = 100000;

// Whether the level was asked for after the frame.
bool requested(const SceneHarness& game, const std::string& level, int after = 0) {
    for (const auto& r : game.requests())
        if (r.level == level && r.frame > after) return true;
    return false;
}

// The profile of slot 1: a player in a game whose campaign stands at the stadium, with the modes of the
// mode lock unlocked.
void set_up_player(SceneHarness& game, const std::string& level, int mode_lock) {
    std::string p = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"m_active", "true"},
                                                          {"m_name", "Striker"},
                                                          {"m_mode_lock", std::to_string(mode_lock)},
                                                          {"m_level_file", level}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", p);
}

// The digit a wheel shows (or is rolling to): -1 for a name outside the ten.
int wheel_digit(const Link& wheel) {
    const Body* body = as_body(wheel.get());
    if (!body) return -1;
    for (int d = 0; d <= 9; ++d)
        if (body->m_animationname == digit_wheel_animation(d)) return d;
    return -1;
}

// What the altitude game showed.
struct AltitudeSeen {
    int strikes = 0; // balls the game took as struck (step 4)
    int highest_step = 0;
    bool missed = false;    // step 7: the target missed
    bool chose = false;     // the crossroad's choice clicked
    int wheels = 0;         // score wheels found at the build
    int wheels_at_zero = 0; // of those, showing "s90" at the build
    int score_at_win = -1;  // INT1 when the target was reached
    bool stopped_at_crossroad_target = false;
    bool prompt_shown = false; // the score screen's continue prompt
    bool continued = false;    // the score screen's continue (STATE 99), set by a click
    test_support::MenuStart menu{0, 0};
    test_support::BallStriker striker;
    int last_step = -1;
};

// The crossroad's two ways out of the stadium: the tournament's small ring and the hammer-ball series.
constexpr const char* SMALL_RING = "KADISH_small.seria";
constexpr const char* SERIES = "KADISH_hammerball.seria";

// The hand: a click every 25 frames (dialogs, the score screen's continue); while a ball waits for the
// strike (step 3) the machine meets it from below, and between balls it waits where the last one fell. At
// the crossroad it picks the way to `way`.
SceneHarness::Frame play_altitude(AltitudeSeen& seen, bool stop_at_target, bool strike = true,
                                  std::string way = SMALL_RING) {
    return [&seen, stop_at_target, strike, way](SceneHarness& h, int frame) {
        if (!seen.menu.step(frame)) return;
        Script_ID* r = record(52);
        if (!r || g_current_level != "HAMMERBALL.seria") return;
        if (seen.wheels == 0 && !LIST13.empty()) {
            seen.wheels = int(LIST13.size());
            for (const Link& w : LIST13) seen.wheels_at_zero += wheel_digit(w) == 0;
        }
        seen.highest_step = std::max(seen.highest_step, r->m_step);
        if (r->m_step == 4 && seen.last_step != 4) ++seen.strikes;
        seen.last_step = r->m_step;
        seen.missed = seen.missed || r->m_step == 7;
        if (r->m_step == 5 && seen.score_at_win < 0) seen.score_at_win = INT1;
        if (frame % 25 == 0) h.click();
        PC* machine = dynamic_cast<PC*>(player_creature());
        if (strike && r->m_step == 3)
            seen.striker.step(machine, as_body(LINK12.get()), frame);
        else if (strike && (r->m_step == 1 || r->m_step == 2))
            seen.striker.wait(machine, frame);
        if (!seen.chose && CROSSROAD_STEP == 1 && test_support::choose_way(way)) seen.chose = true;
        // The score screen's continue prompt is up: the hand's next click moves it on.
        if (seen.chose && CROSSROAD_STEP == 99 && !g_message_box.is_null()) seen.prompt_shown = true;
        if (seen.chose && STATE == 99) seen.continued = true;
        if (stop_at_target && requested(h, way)) {
            seen.stopped_at_crossroad_target = true;
            h.stop();
        }
    };
}

// The campaign's game won; the crossroad's way chosen is the one asked for, and the other never is.
void expect_won_and_left_by(SceneHarness& game, const AltitudeSeen& seen, const std::string& way) {
    EXPECT_GT(seen.strikes, 0);
    EXPECT_FALSE(seen.missed);
    int stadium_loads = 0;
    for (const auto& l : game.loads()) stadium_loads += l.level == "HAMMERBALL.seria";
    EXPECT_EQ(stadium_loads, 1) << "the machine lasted the game: the stadium never started again";
    EXPECT_GE(seen.highest_step, 6);
    ASSERT_GE(seen.score_at_win, 3000);
    EXPECT_TRUE(seen.chose);
    EXPECT_TRUE(seen.prompt_shown);
    EXPECT_TRUE(seen.continued);
    EXPECT_TRUE(seen.stopped_at_crossroad_target);
    const std::string other = way == SMALL_RING ? SERIES : SMALL_RING;
    for (const auto& r : game.requests()) {
        EXPECT_NE(r.level, "CHAMPION.seria") << "frame " << r.frame;
        EXPECT_NE(r.level, other) << "frame " << r.frame;
    }
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

TEST(HammerballRuns, TheCampaignsAltitudeGameIsWonAndLeavesThroughTheCrossroad) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 9, .frames = 12000});
    set_up_player(game, "HAMMERBALL.seria", 2);
    AltitudeSeen seen;
    ASSERT_EQ(game.run(play_altitude(seen, true)), 0);
    EXPECT_EQ(seen.wheels, 4);
    EXPECT_EQ(seen.wheels_at_zero, 4) << "the level's wheels show 0 until the scene rolls them";
    expect_won_and_left_by(game, seen, SMALL_RING);
}

// The same game won, and the crossroad's other way taken: the hammer-ball series asked for.
TEST(HammerballRuns, TheCampaignsAltitudeGameIsWonAndTheCrossroadLeadsToTheSeries) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 9, .frames = 12000});
    set_up_player(game, "HAMMERBALL.seria", 2);
    AltitudeSeen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(play_altitude(seen, true, true, SERIES)), 0);
    std::cout << "altitude game to the series: " << test_support::seconds_since(start) << " s\n";
    expect_won_and_left_by(game, seen, SERIES);
}

// The stadium drawn: the player's machine on the field under the first ball, not struck yet.
TEST(HammerballRuns, TheStadiumIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 700, .screenshot = "hammerball.png"});
    set_up_player(game, "HAMMERBALL.seria", 2);
    AltitudeSeen seen;
    const int status = game.run(play_altitude(seen, false, false));
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(game.lit_share("hammerball.png", "ZARVOLETH_HAMMERBALL_SCREENSHOT"), 0.1)
        << "the stadium is drawn";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The hammer-ball match drawn through the offscreen driver: the mode's first round some seconds in, the
// player's machine and the vorgal machine on the team field, a ball in play.
TEST(HammerballRuns, TheTeamMatchIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 9, .frames = 3000, .screenshot = "team.png"});
    set_up_player(game, "HAMMERBALL.seria", 34);
    test_support::MenuStart menu{4, 0};
    int field_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!menu.step(frame) || g_current_level != "HAMMERBALL_MULTY.seria") return;
        if (!field_at) field_at = frame;
        if (frame % 25 == 0) h.click();
        h.draw_from(field_at + 420 - SceneHarness::DRAWN_FRAMES);
        if (frame > field_at + 420) SceneHarness::stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(game.lit_share("team.png", "ZARVOLETH_HAMMERBALL_TEAM_SCREENSHOT"), 0.1)
        << "the team field is drawn";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// What the team series showed.
struct SeriesSeen {
    int goals = 0;               // goals of team A, the hand's, in the series
    std::vector<int> round_pay;  // the coins each won round paid
    size_t coins_before_pay = 0; // the stage's coins as the round's reward began
    bool fell = false;           // the hammer let go of its hangers
    int fell_from_x = 0;         // where it hung
    float fell_x = 0;            // where it passed y 0 on its way down
    bool taken = false;          // the player's machine has taken it
    int continued = 0;           // score screens moved on by the click
    bool grip_held = false;
    int last_step = -1, last_score = 0;
    int final_a = -1, final_b = -1; // the first round's score as its reward began
    int rounds_to_play = 3;         // the run ends once this many rounds have paid and the next is asked for
    int paid_at = 0;
    double clock = RUN_CLOCK; // the held platform clock
    test_support::BallDriver driver{-1};
    test_support::MenuStart menu{4, 0};
};

// The hand of the hammer-ball mode: the mouse joins and the selector is turned to the mode; clicks every
// 25 frames move the dialogs and the score screens on; while a ball is in play the machine drives it
// with its hull over team A's line, on the left; once the golden hammer lies on the floor the player
// flies to it with the grip held.
SceneHarness::Frame play_series(SeriesSeen& seen) {
    return [&seen](SceneHarness& h, int frame) {
        // The platform clock moves with the frames only, so the run repeats.
        seen.clock += 1.0 / 60;
        clock_hold(seen.clock);
        if (!seen.menu.step(frame)) return;
        Script_ID* r = record(53);
        if (!r || g_current_level != "HAMMERBALL_MULTY.seria") return;
        if (r->m_step != seen.last_step) {
            if (r->m_step == 11) {
                seen.coins_before_pay = STAGE_COINS.size();
                if (seen.final_a < 0) seen.final_a = INT1, seen.final_b = INT2;
            }
            // The round's coins are paid as step 11 begins; the third goes on to the hammer from there.
            if (seen.last_step == 11) {
                seen.round_pay.push_back(int(STAGE_COINS.size() - seen.coins_before_pay));
                seen.paid_at = frame;
            }
            seen.last_step = r->m_step;
        }
        if (INT1 > seen.last_score && r->m_step != 8 && r->m_step != 11) ++seen.goals;
        seen.last_score = INT1;
        if (STATE == 99) ++seen.continued;
        PC* machine = dynamic_cast<PC*>(player_creature());
        if (r->m_step == 4) seen.driver.step(machine, as_body(RALLY_TARGET.get()), frame);
        Bonus* hammer = dynamic_cast<Bonus*>(LINK7.get());
        if (hammer && hammer->m_layer == 11 && !seen.fell) {
            seen.fell = true;
            seen.fell_from_x = int(hammer->position().x);
        }
        // Where it passes the middle of the field on its way down.
        if (seen.fell && hammer && seen.fell_x == 0 && hammer->position().y > 0)
            seen.fell_x = hammer->position().x + 0.5f;
        PC* pc = dynamic_cast<PC*>(player_creature());
        if (hammer && pc && hammer->m_owner.get() == pc) seen.taken = true;
        const bool reaching = seen.fell && hammer && pc && r->m_step == 12 && !g_speech_bubble.get();
        if (reaching && !seen.taken) {
            const Vec2 to = hammer->position() - pc->position();
            if (to.length() > 1) test_support::push_motion(to.unit(), 40);
            if (!seen.grip_held) {
                test_support::push_mouse_button(1, true);
                seen.grip_held = true;
            }
        } else if (seen.grip_held) {
            test_support::push_mouse_button(1, false);
            seen.grip_held = false;
        } else if (frame % 25 == 0) {
            h.click();
        }
        if (requested(h, "MENUE.seria", seen.menu.continued_at())) h.stop();
        if (int(seen.round_pay.size()) >= seen.rounds_to_play &&
            requested(h, "HAMMERBALL_MULTY.seria", seen.paid_at))
            h.stop();
    };
}

// The hammer-ball mode's series (scene 53 with one player), its first round against one vorgal machine:
// won by the goals the hand drives over team A's line with the machine's hull, paid in 5 coins, its score
// screen moved on by a click, and the second round asked for. No ERROR line on the way.
TEST(HammerballRuns, TheModesFirstRoundIsWonByTheHandsGoals) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 8, .frames = 6000});
    set_up_player(game, "HAMMERBALL.seria", 34);
    SeriesSeen seen;
    seen.rounds_to_play = 1;
    clock_hold(RUN_CLOCK);
    const int status = game.run(play_series(seen));
    clock_release();
    ASSERT_EQ(status, 0);
    EXPECT_GT(seen.menu.mode_at(), 0) << "the selector shows the hammer-ball mode";
    EXPECT_GT(seen.final_a, seen.final_b) << "the hand's team led when the round ended";
    EXPECT_GE(seen.goals, 3) << "the hand's goals: team A is the player alone";
    EXPECT_EQ(seen.round_pay, (std::vector<int>{5}));
    EXPECT_GE(seen.continued, 1);
    EXPECT_TRUE(requested(game, "HAMMERBALL_MULTY.seria", seen.paid_at)) << "the second round";
    std::cout << "score " << seen.final_a << ":" << seen.final_b << "; loads:";
    for (const auto& l : game.loads()) std::cout << " " << l.level << "@" << l.frame;
    std::cout << "\n";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

} // namespace

} // namespace hammerball_runs_test
