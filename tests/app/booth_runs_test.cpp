// Seeded runs of the arena booth from the main menu in mode 2: one mouse starts the booth fight, the
// harness beats each wave as it comes, the commentator closes the round, the score screen follows and the
// game returns to the menu with the round written; two mice start the free-for-all in an arena's form for
// several players, fight until one is left, and return through the black fade. No "ERROR" line on the way.
// A booth fight drawn through the offscreen driver too (the picture kept at
// $ZARVOLETH_BOOTH_SCREENSHOT when that is set).
#include "../support/no_errors.h"
#include "../support/pipe_mice.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "core/character.h"
#include "core/input_device.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scenario/players.h"
#include "scene/level_keys.h"
#include "ui/button.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace booth_runs_test {

using test_support::SceneHarness;

using test_support::loaded;

namespace {

// The booth's middle point: the fighters are released and the waves come.
const Vec2 BOOTH_MIDDLE(0, -280);
constexpr int ARENA_MODE = 2;
// The booth arenas for one player.
bool booth_arena(int level_id) {
    return level_id == 170 || level_id == 172 || level_id == 174;
}

// The profile of a slot (1 to 5): a player in a game with the arena unlocked (modes 0 and 2).
void set_up_fighter(SceneHarness& game, int slot = 1) {
    std::string p = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Fighter" + std::to_string(slot)}, {"m_mode_lock", "10"}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_0" + std::to_string(slot) + ".seria", p);
}

struct BoothSeen {
    std::string asked;     // the arena the menu asked for
    int round_before = -1; // the profile's arena round at the start
    int round_after = -1;  // and once the round was written
    int waves_beaten = 0;  // opponents the hand's fight destroyed
    bool fought = false;   // the arena was loaded
    bool scored = false;   // the score screen came up
    int released_at = 0;   // the frame the fighters were released
    int mode_at = 0;       // the frame the selector showed the arena
    int continued_at = 0;  // the frame of the slot's continue
    test_support::MenuStart menu{ARENA_MODE, 0};
};

// The booth run's hand: from the splash the mouse joins, the selector is turned to the arena and the
// slot's continue starts it; the waves beaten as they come; the bubbles and the score screen clicked on.
// For a picture the fight is left to run and the run ends `picture_after` frames after the release.
SceneHarness::Frame booth_hand(BoothSeen& seen, int picture_after = 0) {
    return [&seen, picture_after](SceneHarness& h, int frame) {
        PM* pm = PM::instance();
        Profile* p = pm ? pm->get_profile(0) : nullptr;
        if (!seen.continued_at) {
            if (p && seen.round_before < 0) {
                const Biography* round = p->last_biography(4, 0);
                seen.round_before = round ? round->m_param1 : 0;
            }
            if (seen.menu.step(frame)) seen.continued_at = seen.menu.continued_at();
            seen.mode_at = seen.menu.mode_at();
            return;
        }
        if (seen.asked.empty() && !h.requests().empty()) seen.asked = h.requests().back().level;
        if (seen.fought && LEVEL_ID == 3) h.stop();
        if (!booth_arena(LEVEL_ID)) return;
        seen.fought = true;
        if (p)
            if (const Biography* round = p->last_biography(4, 0)) seen.round_after = round->m_param1;
        if (STAGE_POINT == BOOTH_MIDDLE && !seen.released_at) seen.released_at = frame;
        if (picture_after) {
            if (seen.released_at) h.draw_from(seen.released_at + picture_after - SceneHarness::DRAWN_FRAMES);
            if (seen.released_at && frame >= seen.released_at + picture_after) h.stop();
            return;
        }
        // The waves: once the fighters are released, every opponent standing a second is beaten.
        if (STAGE_POINT == BOOTH_MIDDLE && frame % 60 == 0) seen.waves_beaten += test_support::win_fight();
        if (STATE > 0) seen.scored = true;
        // The player clicks each bubble away (the board's new entries among them).
        if (frame % 30 == 0) test_support::answer_shown(true);
        // The score screen's board has counted: the player clicks it on.
        if (STATE == 9 && frame % 30 == 0) h.click();
    };
}

TEST(BoothRuns, OneMouseWinsABoothRoundAndReturnsThroughTheScoreScreen) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 8000});
    set_up_fighter(game);
    BoothSeen seen;
    const int status = game.run(booth_hand(seen));
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(seen.asked == "ARIA.seria" || seen.asked == "ARIA2.seria" || seen.asked == "ARIA3.seria")
        << seen.asked;
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", seen.asked, "MENUE.seria"}));
    EXPECT_GT(seen.mode_at, 0) << "the selector shows the arena";
    EXPECT_GT(seen.waves_beaten, 0);
    EXPECT_TRUE(seen.scored) << "through the score screen";
    EXPECT_EQ(seen.round_after, seen.round_before + 1) << "the round is written";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// Two mice read apart, each joined by its own clicks in the menu (and calibrated, as the game does not
// know them yet); with two players the selector offers the arena for several, and each mouse clicks the
// continue of its own slot: the menu picks an arena's form for several players; both machines enter in
// turn, the second player's machine is beaten once they are released, and the one left wins.
TEST(BoothRuns, TwoMiceFightInAnArenaForSeveralPlayersUntilOneIsLeft) {
    test_support::PipeMice mice(2);
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 8000});
    set_up_fighter(game, 1);
    set_up_fighter(game, 2);
    test_support::Joiner first(mice[0]), second(mice[1]);
    int joined_at[2] = {0, 0}, continued_at[2] = {0, 0};
    std::string asked;
    int entered = 0;
    bool beaten = false;
    bool fought = false;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!joined_at[0]) {
            if (first.step()) joined_at[0] = frame;
            return;
        }
        if (!joined_at[1]) {
            if (second.step()) joined_at[1] = frame;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (continued_at[i]) continue;
            // The selector shows the arena for two; each mouse continues its own slot.
            if (GAME_MODE == ARENA_MODE &&
                test_support::click_widget(
                    "MENUE_CONTINUE", [i](const Button& b) { return b.m_action == i; }, mice[size_t(i)]))
                continued_at[i] = frame;
            return;
        }
        // The level the second continue started.
        if (asked.empty() && g_current_level != "MENUE.seria") asked = g_current_level;
        // Back in the menu: the run has shown what it is for.
        if (fought && LEVEL_ID == 3) h.stop();
        if (LEVEL_ID != 171 && LEVEL_ID != 173 && LEVEL_ID != 175) return;
        fought = true;
        entered = std::max(entered, int(g_players.size()));

        // The fight: once both are released the second player's machine is destroyed.
        if (STAGE_POINT == BOOTH_MIDDLE && !beaten && g_players.size() == 2)
            if (Body* second_machine = as_body(g_players[1].m_creature.get())) {
                second_machine->destroy();
                beaten = true;
            }
    });
    ASSERT_EQ(status, 0);
    EXPECT_GT(joined_at[1], joined_at[0]) << "each mouse joined by its own clicks";
    EXPECT_GT(continued_at[1], continued_at[0]) << "each continued its own slot";
    ASSERT_TRUE(asked == "ARIA_multy.seria" || asked == "ARIA2_multy.seria" || asked == "ARIA3_multy.seria")
        << asked;
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", asked, "MENUE.seria"}));
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(beaten);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The booth fight drawn through the offscreen driver a little after the release, the first opponent out.
TEST(BoothRuns, TheBoothFightIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 3000, .screenshot = "booth.png"});
    set_up_fighter(game);
    BoothSeen seen;
    const int status = game.run(booth_hand(seen, 40));
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(game.lit_share("booth.png", "ZARVOLETH_BOOTH_SCREENSHOT"), 0.1) << "the arena is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

} // namespace booth_runs_test
