// Whole seeded runs of the hammer-ball altitude game through the scene harness, from the shipped level,
// whose hand plays: it clicks the dialogs and the score screen on, strikes each stone ball upward when it
// lies on the field, and picks the crossroad's first choice. The campaign's game is won and leaves for
// "KADISH_small.seria" (the run ends before that level, not shipped yet, loads) and never asks for the
// profile's own level; the score wheels start at 0 and roll once the score counts. Drawn through the
// offscreen driver too (kept at $ZARVOLETH_HAMMERBALL_SCREENSHOT when set).
#include "../support/no_errors.h"
#include "../support/pushed_fight.h"
#include "../support/scene_harness.h"

#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "actors/bonus.h"
#include "actors/pc.h"
#include "physics/body.h"
#include "scenario/announcer.h"
#include "scenario/scenario_input.h"
#include "scene/sg.h"
#include "ui/button.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using test_support::SceneHarness;

namespace {

Script_ID* record(int id) {
    PM* pm = PM::instance();
    Profile* p = pm ? pm->get_profile(0) : nullptr;
    return p ? p->find_script(id) : nullptr;
}

bool requested(const SceneHarness& game, const std::string& level) {
    for (const auto& r : game.requests())
        if (r.level == level) return true;
    return false;
}

// The crossroad's choice that leads to the level, once shown.
Button* choice(const std::string& level) {
    Node* root = g_sg ? g_sg->root() : nullptr;
    if (!root) return nullptr;
    for (Node* layer : root->m_children)
        for (Node* n : layer->m_children)
            if (Button* b = dynamic_cast<Button*>(n); b && b->m_name == "CROSS" && b->m_param3 == level)
                return b;
    return nullptr;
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
    int strikes = 0;
    int highest_step = 0;
    bool missed = false;    // step 7: the target missed
    bool chose = false;     // the crossroad's choice clicked
    int wheels = 0;         // score wheels found at the build
    int wheels_at_zero = 0; // of those, showing "s90" at the build
    int score_at_win = -1;  // INT1 when the target was reached
    bool stopped_at_crossroad_target = false;
    bool prompt_shown = false; // the score screen's continue prompt
    bool continued = false;    // the score screen's continue (STATE 99), set by a click
};

// The hand: a click every 25 frames (dialogs, the score screen's continue); a ball lying low on the field in
// step 3 is struck straight up, as a blow of the machine from below sends it.
SceneHarness::Frame play_altitude(AltitudeSeen& seen, bool stop_at_target, bool strike = true) {
    return [&seen, stop_at_target, strike](SceneHarness& h, int frame) {
        Script_ID* r = record(52);
        if (!r) return;
        if (seen.wheels == 0 && !LIST13.empty()) {
            seen.wheels = int(LIST13.size());
            for (const Link& w : LIST13) seen.wheels_at_zero += wheel_digit(w) == 0;
        }
        seen.highest_step = std::max(seen.highest_step, r->m_step);
        seen.missed = seen.missed || r->m_step == 7;
        if (r->m_step == 5 && seen.score_at_win < 0) seen.score_at_win = INT1;
        if (frame % 25 == 0) h.click();
        if (Body* ball = as_body(LINK12.get());
            strike && ball && r->m_step == 3 && ball->position().y > 560) {
            ball->old_position().y = ball->position().y + 20;
            ball->velocity().y = -20 * 60;
            ++seen.strikes;
        }
        if (!seen.chose && CROSSROAD_STEP == 1)
            if (Button* b = choice("KADISH_small.seria")) {
                b->click(true, nullptr);
                seen.chose = true;
            }
        // The score screen's continue prompt is up: the hand's next click moves it on.
        if (seen.chose && CROSSROAD_STEP == 99 && !g_message_box.is_null()) seen.prompt_shown = true;
        if (seen.chose && STATE == 99) seen.continued = true;
        if (stop_at_target && requested(h, "KADISH_small.seria")) {
            seen.stopped_at_crossroad_target = true;
            h.stop();
        }
    };
}

TEST(HammerballRuns, TheCampaignsAltitudeGameIsWonAndLeavesThroughTheCrossroad) {
    SceneHarness game({.level = "HAMMERBALL.seria", .seed = 5, .frames = 12000});
    AltitudeSeen seen;
    ASSERT_EQ(game.run(play_altitude(seen, true)), 0);
    EXPECT_EQ(seen.wheels, 4);
    EXPECT_EQ(seen.wheels_at_zero, 4) << "the level's wheels show 0 until the scene rolls them";
    EXPECT_GT(seen.strikes, 0);
    EXPECT_FALSE(seen.missed);
    EXPECT_GE(seen.highest_step, 6);
    ASSERT_GE(seen.score_at_win, 3000);
    EXPECT_TRUE(seen.chose);
    EXPECT_TRUE(seen.prompt_shown);
    EXPECT_TRUE(seen.continued);
    EXPECT_TRUE(seen.stopped_at_crossroad_target);
    for (const auto& r : game.requests()) EXPECT_NE(r.level, "CHAMPION.seria") << "frame " << r.frame;
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The stadium drawn: the player's machine on the field under the first ball, not struck yet.
TEST(HammerballRuns, TheStadiumIsDrawn) {
    SceneHarness game(
        {.level = "HAMMERBALL.seria", .seed = 5, .frames = 400, .screenshot = "hammerball.png"});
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
    SceneHarness game(
        {.level = "HAMMERBALL_MULTY.seria", .seed = 9, .frames = 420, .screenshot = "team.png"});
    const std::string config = game.dir().read("Config.ini");
    game.dir().write("Config.ini", std::regex_replace(config, std::regex("GAME_MODE=[0-9]+"), "GAME_MODE=4"));
    const int status = game.run([](SceneHarness& h, int frame) {
        if (frame == 1) {
            test_support::mice_drive_first_profile();
            CORE_LOAD_LEVEL = "HAMMERBALL_MULTY.seria";
        }
        if (frame % 25 == 0) h.click();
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
    int goals = 0;                // balls the hand carried over team A's line
    std::vector<int> round_coins; // the stage's coins when each round had paid
    bool fell = false;            // the hammer let go of its hangers
    int fell_from_x = 0;          // where it hung
    float fell_x = 0;             // where it passed y 0 on its way down
    bool taken = false;           // the player's machine has taken it
    int continued = 0;            // score screens moved on by the click
    bool grip_held = false;
};

// The hand of the hammer-ball mode: the mouse drives the first profile and the series starts from the
// field; clicks every 25 frames move the dialogs and the score screens on; every ball is carried over
// team A's line (the gold ball with its robot), so each round ends at 10 points; once the golden hammer
// lies on the floor the player flies to it with the grip held.
SceneHarness::Frame play_series(SeriesSeen& seen) {
    return [&seen](SceneHarness& h, int frame) {
        if (frame == 1) {
            test_support::mice_drive_first_profile();
            CORE_LOAD_LEVEL = "HAMMERBALL_MULTY.seria";
            return;
        }
        Script_ID* r = record(53);
        if (!r) return;
        if (r->m_step == 13 && seen.round_coins.size() < size_t(MODE_ROUND))
            seen.round_coins.push_back(int(STAGE_COINS.size()));
        if (STATE == 99) ++seen.continued;
        if (r->m_step == 4)
            if (Body* ball = as_body(RALLY_TARGET.get())) {
                Body* carried = ball;
                if (Body* robot = as_body(ball->holder()); robot && ball->holder() != g_sg->world())
                    carried = robot;
                const Vec2 shift(-700 - carried->position().x, 0);
                carried->position() += shift;
                carried->old_position() += shift;
                ++seen.goals;
            }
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
                test_support::push_button(INPUT_MBUTTONDOWN);
                seen.grip_held = true;
            }
        } else if (seen.grip_held) {
            test_support::push_button(INPUT_MBUTTONUP);
            seen.grip_held = false;
        } else if (frame % 25 == 0) {
            h.click();
        }
        if (requested(h, "MENUE.seria")) h.stop();
    };
}

// The hammer-ball mode's series (scene 53 with one player): three rounds on the team field, each won by
// carrying the balls over team A's line and paid in coins (5, 10 and 25), a score screen after each one
// moved on by a click; after the third the golden hammer comes down from its hangers, the player takes
// it, and the last score screen leads to the menu. No ERROR line on the way.
TEST(HammerballRuns, TheModesSeriesIsWonAndTheGoldenHammerFalls) {
    SceneHarness game({.level = "HAMMERBALL_MULTY.seria", .seed = 9, .frames = 12000});
    const std::string config = game.dir().read("Config.ini");
    game.dir().write("Config.ini", std::regex_replace(config, std::regex("GAME_MODE=[0-9]+"), "GAME_MODE=4"));
    SeriesSeen seen;
    ASSERT_EQ(game.run(play_series(seen)), 0);
    int rounds = 0;
    for (const auto& l : game.loads()) rounds += l.level == "HAMMERBALL_MULTY.seria";
    EXPECT_EQ(rounds, 4) << "the build without a player, then the three rounds";
    EXPECT_GT(seen.goals, 0);
    EXPECT_EQ(seen.round_coins, (std::vector<int>{5, 10, 25}));
    EXPECT_GE(seen.continued, 3);
    EXPECT_TRUE(seen.fell);
    EXPECT_NEAR(seen.fell_x, float(seen.fell_from_x), 40) << "it drops straight down";
    EXPECT_TRUE(seen.taken);
    EXPECT_TRUE(requested(game, "MENUE.seria"));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

} // namespace
