// KELETE's end scenes played whole, seeded and headless, by the player's hand alone, each from the tests'
// campaign standing at its level (made by the profile tool, the road without the companion) continued in
// the menu: the duel at the mill's gate, where the two roads meet, to the gate's request, and the last
// stand to the finale's. The hand clicks the captions, lines and score screens on and destroys the
// enemies once the players are let go. No "ERROR" line.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

using test_support::SceneHarness;

using test_support::players_free;
using test_support::record;

namespace {

constexpr const char* MILL = "KELETE_mill.seria";
constexpr const char* GATE = "KELETE_gate.seria";

} // namespace

TEST(KeleteEndRuns, TheRobotAtTheMillsGateIsBeatenAndTheGateAsked) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 29, .frames = 3000});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "KELETE_MILL_PROFILE.seria"));
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> steps; // the duel's (part, step) as they came
    std::string end;
    int beaten = 0, frames = 0;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        frames = frame;
        if (!menu.step(frame)) return;
        if (g_current_level == MILL)
            if (const Script_ID* r = record(315)) {
                const std::pair<int, int> now{r->m_state, r->m_step};
                if (steps.empty() || steps.back() != now) steps.push_back(now);
            }
        if (frame % 25 == 0) h.click();
        if (frame % 30 == 0 && players_free()) beaten += test_support::win_duel();
        if (!CORE_LOAD_LEVEL.empty() && g_current_level == MILL) {
            end = CORE_LOAD_LEVEL;
            h.stop();
        }
    }),
              0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ KELETE gate duel ] " << frames << " frames in " << seconds << " s; steps";
    for (const auto& [part, step] : steps) std::cout << " " << part << ":" << step;
    std::cout << "\n";
    EXPECT_EQ(end, GATE);
    EXPECT_EQ(beaten, 1) << "the wheeled robot";
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The last stand on the turning world, from the tests' campaign standing at it
// (tests/fixtures/KELETE_LAST_STAND_PROFILE.seria, the road without the companion), continued in the
// menu: the caption and the lines clicked on, the vehicles and copters destroyed as they come (they would
// soon outnumber the machine) for its two minutes, the score screen clicked on; the run ends when the finale
// ("KELETE_finitae.seria") is asked for.
TEST(KeleteEndRuns, TheLastStandIsHeldAndTheFinaleAsked) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 37, .frames = 10000});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "KELETE_LAST_STAND_PROFILE.seria"));
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> steps; // the stand's (part, step) as they came
    std::string end;
    int frames = 0;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        frames = frame;
        if (!menu.step(frame)) return;
        const bool standing = g_current_level == "KELETE_clock3.seria";
        if (standing)
            if (const Script_ID* r = record(346)) {
                const std::pair<int, int> now{r->m_state, r->m_step};
                if (steps.empty() || steps.back() != now) steps.push_back(now);
            }
        if (frame % 25 == 0) h.click();
        if (frame % 10 == 0 && players_free()) test_support::win_fight();
        if (!CORE_LOAD_LEVEL.empty() && standing) {
            end = CORE_LOAD_LEVEL;
            h.stop();
        }
    }),
              0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ KELETE last stand ] " << frames << " frames in " << seconds << " s; steps";
    for (const auto& [part, step] : steps) std::cout << " " << part << ":" << step;
    std::cout << "\n";
    EXPECT_EQ(end, "KELETE_finitae.seria");
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}
