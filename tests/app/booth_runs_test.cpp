// Seeded runs of the arena booth from the main menu in mode 2: one mouse starts the booth fight, the
// harness beats each wave as it comes, the commentator closes the round, the score screen follows and the
// game returns to the menu with the round written; two mice start the free-for-all in an arena's form for
// several players, fight until one is left, and return through the black fade. No "ERROR" line on the way.
// A booth fight drawn through the offscreen driver too (the picture kept at
// $ZARVOLETH_BOOTH_SCREENSHOT when that is set).
#include "../support/no_errors.h"
#include "../support/scene_harness.h"

#include "core/character.h"
#include "core/input_device.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scenario/players.h"
#include "scenario/profile_slots.h"
#include "scene/level_keys.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using test_support::SceneHarness;

namespace {

// The booth's middle point: the fighters are released and the waves come.
const Vec2 BOOTH_MIDDLE(0, -280);

// The menu's start of mode 2 with `mice` mice joined, each on its own profile slot: the menu's own
// slot pictures and start_game, which picks the arena (a form for several players when more than one
// plays).
void start_from_menu(int mice) {
    PM* pm = PM::instance();
    if (!pm) return;
    while (int(g_input_devices.size()) < mice)
        g_input_devices.push_back(
            InputDevice(uint32_t(g_input_devices.size() + 1), "mouse", InputDevice::MOUSE));
    for (int i = 0; i < mice; ++i) {
        InputDevice& device = g_input_devices[size_t(i)];
        pm->activate_slot(i, &device.m_slot);
        if (!device.m_is_active) {
            device.m_is_active = true;
            g_active_devices.push_back(&device);
        }
    }
    // Each joined slot shows its pilot, whose fresh machine the level change saves with the profile.
    for (int i = 0; i < mice; ++i) show_profile_slot(i, "");
    GAME_MODE = 2;
    start_game(0);
}

// What the run leaves behind in the devices and the mode.
void forget_devices() {
    GAME_MODE = 0;
    g_active_devices.clear();
    g_input_devices.clear();
}

std::vector<std::string> loaded(const SceneHarness& game) {
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    return levels;
}

struct BoothSeen {
    std::string asked;     // the arena the menu asked for
    int round_before = -1; // the profile's arena round at the start
    int round_after = -1;  // and once the round was written
    int waves_beaten = 0;  // opponents the harness destroyed
    bool fought = false;   // the arena was loaded
    bool scored = false;   // the score screen came up
    int released_at = 0;   // the frame the fighters were released
};

// The booth run's hand: the menu's start, then ARIA (the arena this run plays, whichever the menu drew);
// the waves beaten as they come; the score screen's continue. For a picture the fight is left to run
// and the run ends `picture_after` frames after the release.
SceneHarness::Frame booth_hand(BoothSeen& seen, int picture_after = 0) {
    return [&seen, picture_after](SceneHarness& h, int frame) {
        PM* pm = PM::instance();
        Profile* p = pm ? pm->get_profile(0) : nullptr;
        if (frame == 5) {
            if (p) {
                const Biography* round = p->last_biography(4, 0);
                seen.round_before = round ? round->m_param1 : 0;
            }
            start_from_menu(1);
            seen.asked = CORE_LOAD_LEVEL;
            CORE_LOAD_LEVEL = "ARIA.seria";
        }
        if (seen.fought && LEVEL_ID == 3) h.stop();
        if (LEVEL_ID != 170) return;
        seen.fought = true;
        if (p)
            if (const Biography* round = p->last_biography(4, 0)) seen.round_after = round->m_param1;
        if (STAGE_POINT == BOOTH_MIDDLE && !seen.released_at) seen.released_at = frame;
        if (picture_after) {
            if (seen.released_at && frame >= seen.released_at + picture_after) h.stop();
            return;
        }
        // The waves: once the fighters are released, every opponent standing a second is beaten.
        if (STAGE_POINT == BOOTH_MIDDLE && frame % 60 == 0) seen.waves_beaten += h.win_fight();
        if (STATE > 0) seen.scored = true;
        // The player clicks each of the board's new entries away (a new entry is shown until then).
        if (STATE == 4 && frame % 30 == 0)
            if (auto* entry = dynamic_cast<Replica*>(g_speech_bubble.get())) entry->click(true, nullptr);
        // The score screen's board has counted: the player clicks it on.
        if (STATE == 9 && frame % 30 == 0) h.click();
    };
}

TEST(BoothRuns, OneMouseWinsABoothRoundInAriaAndReturnsThroughTheScoreScreen) {
    SceneHarness game({.level = "MENUE.seria", .seed = 5, .frames = 8000});
    BoothSeen seen;
    const int status = game.run(booth_hand(seen));
    forget_devices();
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(seen.asked == "ARIA.seria" || seen.asked == "ARIA2.seria" || seen.asked == "ARIA3.seria")
        << seen.asked;
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"MENUE.seria", "ARIA.seria", "MENUE.seria"}));
    EXPECT_GT(seen.waves_beaten, 0);
    EXPECT_TRUE(seen.scored) << "through the score screen";
    EXPECT_EQ(seen.round_after, seen.round_before + 1) << "the round is written";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// Two mice: the menu draws an arena's form for several players; both machines enter in turn, the second
// player's machine is beaten once they are released, and the one left wins.
TEST(BoothRuns, TwoMiceFightInAnArenaForSeveralPlayersUntilOneIsLeft) {
    SceneHarness game({.level = "MENUE.seria", .seed = 5, .frames = 8000});
    std::string asked;
    int entered = 0;
    bool beaten = false;
    bool fought = false;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (frame == 5) {
            start_from_menu(2);
            asked = CORE_LOAD_LEVEL;
        }
        // Back in the menu: the run has shown what it is for.
        if (fought && LEVEL_ID == 3) h.stop();
        if (LEVEL_ID != 171 && LEVEL_ID != 173 && LEVEL_ID != 175) return;
        fought = true;
        entered = std::max(entered, int(g_players.size()));

        // The fight: once both are released the second player's machine is destroyed.
        if (STAGE_POINT == BOOTH_MIDDLE && !beaten && g_players.size() == 2)
            if (Body* second = as_body(g_players[1].m_creature.get())) {
                second->destroy();
                beaten = true;
            }
    });
    forget_devices();
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(asked == "ARIA_multy.seria" || asked == "ARIA2_multy.seria" || asked == "ARIA3_multy.seria")
        << asked;
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"MENUE.seria", asked, "MENUE.seria"}));
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(beaten);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The booth fight drawn through the offscreen driver a little after the release, the first opponent out
// (drawn frames follow the wall clock, so the run is not the headless one frame for frame).
TEST(BoothRuns, TheBoothFightIsDrawn) {
    SceneHarness game({.level = "MENUE.seria", .seed = 5, .frames = 3000, .screenshot = "booth.png"});
    BoothSeen seen;
    const int status = game.run(booth_hand(seen, 40));
    forget_devices();
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(game.lit_share("booth.png", "ZARVOLETH_BOOTH_SCREENSHOT"), 0.1) << "the arena is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace
