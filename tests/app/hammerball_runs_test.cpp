// Whole seeded runs of the hammer-ball altitude game through the scene harness, from the shipped level,
// whose hand plays: it clicks the dialogs and the score screen on, strikes each stone ball upward when it
// lies on the field, and picks the crossroad's first choice. The campaign's game is won and leaves for
// "KADISH_small.seria" (the run ends before that level, not shipped yet, loads) and never asks for the
// profile's own level; the score wheels start at 0 and roll once the score counts. Drawn through the
// offscreen driver too (kept at $ZARVOLETH_HAMMERBALL_SCREENSHOT when set).
#include "../support/no_errors.h"
#include "../support/read_png.h"
#include "../support/scene_harness.h"

#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scenario/announcer.h"
#include "scenario/scenario_input.h"
#include "scene/sg.h"
#include "ui/button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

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
    const std::string picture = game.dir().file("hammerball.png");
    if (const char* keep = std::getenv("ZARVOLETH_HAMMERBALL_SCREENSHOT"))
        std::filesystem::copy_file(picture, keep, std::filesystem::copy_options::overwrite_existing);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(test_support::read_png(picture, w, h, rgba));
    EXPECT_GT(w, 0);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The team field of the hammer-ball mode drawn ten seconds in, with clicks pushed: the line-up waits for
// the players to join ("click to start") over the field.
TEST(HammerballRuns, TheTeamFieldsLineUpIsDrawn) {
    SceneHarness game(
        {.level = "HAMMERBALL_MULTY.seria", .seed = 9, .frames = 600, .screenshot = "team.png"});
    const std::string config = game.dir().read("Config.ini");
    game.dir().write("Config.ini", std::regex_replace(config, std::regex("GAME_MODE=[0-9]+"), "GAME_MODE=4"));
    const int status = game.run([](SceneHarness& h, int frame) {
        if (frame % 25 == 0) h.click();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    const std::string picture = game.dir().file("team.png");
    if (const char* keep = std::getenv("ZARVOLETH_HAMMERBALL_TEAM_SCREENSHOT"))
        std::filesystem::copy_file(picture, keep, std::filesystem::copy_options::overwrite_existing);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(test_support::read_png(picture, w, h, rgba));
    EXPECT_GT(w, 0);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

} // namespace
