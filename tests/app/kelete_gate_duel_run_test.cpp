// The duel at the mill's gate, where KELETE's two roads meet, whole, seeded and headless, by the player's
// hand alone: from the tests' campaign standing at the mill (tests/fixtures/KELETE_MILL_PROFILE.seria,
// made by the profile tool, the road without the companion) continued in the menu. The hand clicks the
// caption and the lines on, destroys the black wheeled robot, the duel's opponent, once the players are let
// go, and clicks the score screen on; the run ends when the gate ("KELETE_gate.seria") is asked for. No
// "ERROR" line.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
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

namespace {

constexpr const char* MILL = "KELETE_mill.seria";
constexpr const char* GATE = "KELETE_gate.seria";

Script_ID* record(int id) {
    PM* pm = PM::instance();
    Profile* p = pm ? pm->get_profile(0) : nullptr;
    return p ? p->find_script(id) : nullptr;
}

bool players_free() {
    const PC* pc = dynamic_cast<const PC*>(player_creature());
    return pc && !pc->m_ai;
}

} // namespace

TEST(KeleteGateDuelRun, TheRobotAtTheMillsGateIsBeatenAndTheGateAsked) {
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
