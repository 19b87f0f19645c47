// The campaign's end whole, seeded and headless, by the player's hand alone, from the tests' profiles
// standing at the finale (tests/fixtures/FINALE_PROFILE.seria without the companion and
// FINALE_COMPANION_PROFILE.seria with him, made by the profile tool), continued in the menu. The hand
// clicks the lines on, answers the boss's question by the road the run
// is for, destroys the living enemies once the fight is its own, and clicks the titles' lines on; each
// run ends when the titles ask for the main menu. No line of the error log says "ERROR". And the end
// titles drawn through the offscreen driver.
#include "../support/kelete_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/pc.h"
#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace finale_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::players_free;
using test_support::record;

namespace {

constexpr const char* FINALE = "KELETE_finitae.seria";
constexpr const char* MENU = "MENUE.seria";

struct Seen {
    explicit Seen(bool yes) : hand(yes) {}
    test_support::FinaleHand hand; // the boss's question answered yes or no
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> parts; // the finale's (part, step) as they came
    int beaten = 0;
    int frames = 0;
    std::string end; // the level asked for where the run ended
    // The player's machine while the boss talks (the finale's part 0): its health when first seen and
    // the lowest it fell to.
    float talk_health = -1, talk_lowest = -1;
};

SceneHarness::Frame follow(Seen& seen) {
    return [&seen](SceneHarness& h, int frame) {
        seen.frames = frame;
        if (!seen.menu.step(frame)) return;
        const std::string level = g_current_level;
        if (level == FINALE) {
            if (const Script_ID* r = record(350)) {
                const std::pair<int, int> now{r->m_state, r->m_step};
                if (seen.parts.empty() || seen.parts.back() != now) seen.parts.push_back(now);
                if (const Body* machine = as_body(player_creature()); machine && r->m_state == 0) {
                    if (seen.talk_health < 0) seen.talk_health = seen.talk_lowest = machine->health;
                    seen.talk_lowest = std::min(seen.talk_lowest, machine->health);
                }
            }
        }
        seen.beaten += seen.hand.step(frame);
        const std::string asked = CORE_LOAD_LEVEL;
        if (asked == MENU && level != MENU) {
            seen.end = asked;
            h.stop();
        }
    };
}

void start_from(SceneHarness& game, const char* fixture) {
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(
                                                   std::filesystem::path(ZARVOLETH_FIXTURES) / fixture));
}

struct Road {
    const char* name;
    const char* fixture;
    bool yes;
    const char* titles;
    int beaten; // the enemies the hand destroys: the boss, or none on the peaceful road
};

class FinaleRuns : public ::testing::TestWithParam<Road> {};

TEST_P(FinaleRuns, FromTheFinaleThroughTheTitlesToTheMenu) {
    const Road& road = GetParam();
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 9000});
    start_from(game, road.fixture);
    Seen seen(road.yes);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(follow(seen)), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ finale, " << road.name << " ] " << seen.frames << " frames in " << seconds << " s; parts";
    for (const auto& [part, step] : seen.parts) std::cout << " " << part << ":" << step;
    std::cout << "; the machine's health in the talk " << seen.talk_health << ", at least "
              << seen.talk_lowest << "\n";
    // The boss waits pinned at its post while it talks, and the machine is the scene's: whatever it
    // bumps into there, it comes to the fight whole.
    EXPECT_GT(seen.talk_health, 0);
    EXPECT_EQ(seen.talk_lowest, seen.talk_health);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", MENU, FINALE, road.titles}));
    EXPECT_EQ(seen.end, MENU);
    EXPECT_EQ(seen.beaten, road.beaten);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

const Road ROADS[] = {
    {"companion", "FINALE_COMPANION_PROFILE.seria", true, "TITRI1.seria", 1},
    // The other road: the boss's long speech, then the answer yes to the peaceful titles without a
    // fight, or the answer no through the fight to the won titles.
    {"yes", "FINALE_PROFILE.seria", true, "TITRI2.seria", 0},
    {"no", "FINALE_PROFILE.seria", false, "TITRI1.seria", 1},
};

INSTANTIATE_TEST_SUITE_P(Roads, FinaleRuns, ::testing::ValuesIn(ROADS),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace finale_runs_test
