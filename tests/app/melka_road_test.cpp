// The campaign's road through MELKA's first half, whole, seeded and headless, from the tests' campaign
// profile standing at the bazaar (tests/fixtures/BAZAAR_PROFILE.seria, made by the profile tool), continued
// in the menu by the hand alone. Every level the game asks for is followed: the hand clicks the speech
// boxes on, flies to the guide in the bazaar and says yes at the exit sign, destroys the living enemies of
// each fight, answers the interlude's question by the answer the run is for, and takes the siege's way at
// the bazaar's farewell crossroad. A run ends when the siege ("MELKA_assault1.seria") is asked for or a
// level the game does not ship. No line of the error log says "ERROR".
#include "../support/campaign_hand.h"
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
#include "scenario/campaign/melka.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace melka_road_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::players_free;
using test_support::record;

namespace {

constexpr const char* SIEGE = "MELKA_assault1.seria";
// Where the run stops for now: the training ground's request after the first bout. Past it the road goes
// through the other three bouts, the terrace and the wide pit, but the night pit's nightfall takes the
// hand's machine again and again (seven deaths before a win in a seeded run), which with the rest is
// some 33000 frames, minutes under the sanitizers; the hub's later visits and their bouts run from
// their own saved games. Empty, the run follows the road to the siege.
const std::vector<std::string> HAND_STOPS_AT = {"MELKA_training.seria"};

struct Road {
    bool yes = true; // the answer to the interlude's question
    test_support::MenuStart menu{0, 0};
    std::string end; // the level asked for where the run ended
    int frames = 0;
    test_support::MelkaHand hand{yes, SIEGE};
};

SceneHarness::Frame follow(Road& road) {
    return [&road](SceneHarness& h, int frame) {
        road.frames = frame;
        if (!road.menu.step(frame)) return;
        road.hand.step(frame);
        const std::string asked = CORE_LOAD_LEVEL;
        if (asked.empty()) return;
        const bool shipped = std::filesystem::exists(h.dir().file("Data/Levels/" + asked));
        const bool stop = std::find(HAND_STOPS_AT.begin(), HAND_STOPS_AT.end(), asked) != HAND_STOPS_AT.end();
        if (asked == SIEGE || !shipped || stop) {
            road.end = asked;
            h.stop();
        }
    };
}

TEST(MelkaRoad, TheBazaarsProfileFollowsEveryLevelTheGameAsksFor) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 13, .frames = 12000});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "BAZAAR_PROFILE.seria"));
    Road road{.yes = true};
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(follow(road)), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::vector<std::string> levels = loaded(game);
    std::cout << "[ MELKA road, " << (road.yes ? "yes" : "no") << " ] " << road.frames << " frames in "
              << seconds << " s:";
    for (const std::string& l : levels) std::cout << ' ' << l;
    std::cout << " -> " << road.end << '\n';
    // The start as far as every branch gets: the menu, then the bazaar's first arrival.
    const std::vector<std::string> start = {"PRESCREEN.seria", "MENUE.seria", "MELKA_bazaar.seria"};
    ASSERT_GE(levels.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(levels.begin(), levels.begin() + 3), start);
    // The bazaar's first visit leaves for the training ground; the road ends at the siege, or where the
    // game asks for a level it does not ship yet.
    EXPECT_FALSE(road.end.empty());
    const bool at_the_siege = road.end == SIEGE;
    EXPECT_TRUE(at_the_siege || !std::filesystem::exists(game.dir().file("Data/Levels/" + road.end)) ||
                road.end == HAND_STOPS_AT.front())
        << road.end;
    if (at_the_siege) {
        EXPECT_TRUE(road.hand.chose()) << "the farewell's crossroad was met";
    }
    if (road.end == "MELKA_training.seria") {
        EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_bazaar.seria",
                                                    "MELKA_fight1.seria"}));
    }
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

} // namespace

} // namespace melka_road_test
