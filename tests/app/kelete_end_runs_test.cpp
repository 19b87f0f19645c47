// KELETE's end scenes played whole, seeded and headless, by the player's hand alone, each from the tests'
// campaign standing at its level (made by the profile tool) continued in the menu: the duel at the mill's
// gate, where the two roads meet, to the clockwork's request; the clockwork to the gears' hall's; the
// gears' hall, on the companion's road, to the last stand's; and the last stand to the finale's. The
// others come without the companion. The hand clicks the captions, lines and score screens on and
// destroys the enemies once the players are let go. No "ERROR" line.
#include "../support/kelete_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_fight.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace kelete_end_runs_test {

using test_support::SceneHarness;

using test_support::players_free;
using test_support::record;

namespace {

constexpr const char* MILL = "KELETE_mill.seria";
constexpr const char* GATE = "KELETE_gate.seria";
constexpr const char* GEARS = "KELETE_clock2.seria";
constexpr const char* LAST_STAND = "KELETE_clock3.seria";

void start_from(SceneHarness& game, const char* fixture) {
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(
                                                   std::filesystem::path(ZARVOLETH_FIXTURES) / fixture));
}

// The scene's (part, step) as they came, each once in a row.
void note_step(std::vector<std::pair<int, int>>& steps, int scene) {
    if (const Script_ID* r = record(scene)) {
        const std::pair<int, int> now{r->m_state, r->m_step};
        if (steps.empty() || steps.back() != now) steps.push_back(now);
    }
}

void log_run(const char* name, int frames, double seconds, const std::vector<std::pair<int, int>>& steps) {
    std::cout << "[ " << name << " ] " << frames << " frames in " << seconds << " s; steps";
    for (const auto& [part, step] : steps) std::cout << " " << part << ":" << step;
    std::cout << "\n";
}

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
        beaten += test_support::gate_duel_step(frame);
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
// soon outnumber the machine) for its two minutes while the machine is kept in the air above its post, the
// score screen clicked on; the run ends when the finale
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
        const bool standing = g_current_level == LAST_STAND;
        if (standing)
            if (const Script_ID* r = record(346)) {
                const std::pair<int, int> now{r->m_state, r->m_step};
                if (steps.empty() || steps.back() != now) steps.push_back(now);
            }
        test_support::last_stand_step(frame);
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

// The clockwork behind the mill's gate, from the tests' campaign standing at it
// (tests/fixtures/KELETE_GATE_PROFILE.seria, the road without the companion), continued in the menu: the
// caption and the lines clicked on, the eight machines out of the wheels destroyed as they come, the gate
// risen, the key come to rest once nothing drives it, the stone's power fired by the crowd's roar, the
// vortex and the score screen clicked on; the run ends when the gears' hall is asked for.
TEST(KeleteEndRuns, TheClockworkOpensItsVortexAndTheGearsAreAsked) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 41, .frames = 6000});
    start_from(game, "KELETE_GATE_PROFILE.seria");
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> steps;
    std::string end;
    int beaten = 0, frames = 0, portrait = -1;
    bool key_rested = false, fired = false;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        frames = frame;
        if (!menu.step(frame)) return;
        const bool here = g_current_level == GATE;
        if (here) {
            note_step(steps, 320);
            portrait = INT4;
            if (const Script_ID* r = record(320); r && r->m_step >= 5) {
                const Body* key = LIST10.empty() ? nullptr : as_body(LIST10[0].get());
                key_rested = key_rested || (key && key->is_static());
                // Cleared when the ending begins; the power sets it after the scene's frame, which then
                // ends the step in the next.
                fired = fired || INT5 == 1;
            }
        }
        beaten += test_support::held_stand_step(frame);
        if (!CORE_LOAD_LEVEL.empty() && here) {
            end = CORE_LOAD_LEVEL;
            h.stop();
        }
    }),
              0);
    log_run("KELETE clockwork", frames, test_support::seconds_since(began), steps);
    EXPECT_EQ(end, GEARS);
    EXPECT_EQ(beaten, 8) << "the machines out of the clockwork";
    EXPECT_EQ(portrait, 10) << "the narrator's boxes, without the companion";
    EXPECT_TRUE(key_rested);
    EXPECT_TRUE(fired) << "the stone's vortex power";
    EXPECT_EQ(steps,
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The gears' hall on the companion's road, from the tests' campaign standing at it
// (tests/fixtures/KELETE_GEARS_PROFILE.seria), continued in the menu: the caption clicked on, the
// companion's lines clicked on, the vorgal vehicles destroyed as they come for the 80 s of the clock, the
// score screen clicked on; the run ends when the last stand is asked for.
TEST(KeleteEndRuns, TheGearsHallIsHeldWithTheCompanionAndTheLastStandAsked) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 43, .frames = 8000});
    start_from(game, "KELETE_GEARS_PROFILE.seria");
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> steps;
    std::string end;
    int beaten = 0, frames = 0;
    size_t side = 0; // the players' side at the stand: the machine and the companion
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        frames = frame;
        if (!menu.step(frame)) return;
        const bool here = g_current_level == GEARS;
        if (here) {
            note_step(steps, 345);
            if (const Script_ID* r = record(345); r && r->m_step == 2) side = std::max(side, LIST6.size());
        }
        beaten += test_support::held_stand_step(frame);
        if (!CORE_LOAD_LEVEL.empty() && here) {
            end = CORE_LOAD_LEVEL;
            h.stop();
        }
    }),
              0);
    log_run("KELETE gears", frames, test_support::seconds_since(began), steps);
    EXPECT_EQ(end, LAST_STAND);
    EXPECT_GT(beaten, 0) << "the vehicles of the stand";
    EXPECT_EQ(side, 2u) << "the companion stands beside the machine";
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

} // namespace kelete_end_runs_test
