// The bazaar's farewell crossroad, seeded and headless, by the player's hand alone: from the tests'
// campaign profile standing at the bazaar's last chapter (tests/fixtures/BAZAAR_FAREWELL_PROFILE.seria,
// made by the profile tool), continued in the menu, the hand clicks the farewell's speech boxes on and
// then the picture of the way the run is for. The game asks for that way's first level: the siege's
// first day or the AZID road's gates, where the siege's and the AZID road's whole runs start from their
// own profiles. No "ERROR" line.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/scene_harness.h"

#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace bazaar_crossroad_runs_test {

using test_support::SceneHarness;

namespace {

struct Crossroad {
    test_support::MenuStart menu{0, 0};
    std::string asked; // the level asked for that ends the run
    int chosen_at = 0; // the frame the way was clicked
    int frames = 0;
};

// The hand at the farewell: speech boxes clicked on; once the crossroad's pictures are up, the one of
// `way` clicked. The run ends at the first level asked for.
SceneHarness::Frame hand(Crossroad& road, const std::string& way) {
    return [&road, way](SceneHarness& h, int frame) {
        road.frames = frame;
        if (!road.menu.step(frame)) return;
        if (!CORE_LOAD_LEVEL.empty() && g_current_level == "MELKA_bazaar.seria") {
            road.asked = CORE_LOAD_LEVEL;
            h.stop();
            return;
        }
        if (!road.chosen_at && CROSSROAD_STEP == 1 && test_support::choose_way(way)) road.chosen_at = frame;
        if (!road.chosen_at && frame % 25 == 0) h.click();
    };
}

class BazaarCrossroadRuns : public testing::TestWithParam<const char*> {};

TEST_P(BazaarCrossroadRuns, TheFarewellsChoiceAsksForItsWay) {
    const std::string way = GetParam();
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 17, .frames = 3000});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "BAZAAR_FAREWELL_PROFILE.seria"));
    Crossroad road;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(road, way)), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ bazaar crossroad -> " << way << " ] " << road.frames << " frames in " << seconds
              << " s\n";
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_bazaar.seria"}));
    EXPECT_GT(road.chosen_at, 0) << "the crossroad's pictures were shown and clicked";
    EXPECT_EQ(road.asked, way);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

INSTANTIATE_TEST_SUITE_P(Ways, BazaarCrossroadRuns,
                         testing::Values("MELKA_assault1.seria", "AZID_gates.seria"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "TheSiege" : "TheAzidRoad");
                         });

} // namespace

} // namespace bazaar_crossroad_runs_test
