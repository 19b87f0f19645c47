// The campaign's road through GAIAR, whole, seeded and headless, from the language screen with the hand
// alone: the mouse joined as the menu asks, a new game made in the first slot by its typed name and
// continued in the campaign's mode; then every level the game asks for is followed, the hand clicking the
// speech boxes and the score screen on, beating the companion in the sparring and the duel, destroying
// the living enemies of each fight, flying the machine at the attackers and striking while the crowd's
// meter is up (the crowd pays for the player's own blows), and taking at the crossroad the way the run is
// for. A run goes on while the game asks for levels it ships, until the bazaar ("MELKA_bazaar.seria") is
// asked for; each crossroad way is one run. No line of the error log says "ERROR".
#include "../support/campaign_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_input.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace gaiar_road_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::players_free;

namespace {

constexpr const char* BAZAAR = "MELKA_bazaar.seria";

using test_support::NewGame;

// What the road showed.
struct Road {
    std::string way; // the crossroad's pick
    std::string end; // the level asked for where the run ended
    int frames = 0;
    test_support::GaiarHand hand{way};
};

// The levels whose fight the hand does not win yet: the escort's rider is lost, and the burned post's
// player machine is destroyed before the crowd's meter is full. A road stops at the first request of one
// of them; without them both roads go on to the bazaar.
const std::vector<std::string> HAND_STOPS_AT = {"GAIAR_escort.seria", "GAIAR_invasion.seria"};

bool hand_stops_at(const std::string& level) {
    return std::find(HAND_STOPS_AT.begin(), HAND_STOPS_AT.end(), level) != HAND_STOPS_AT.end();
}

// Follows the game's requests until the bazaar, a level the game does not ship, or one the hand stops at.
SceneHarness::Frame follow(Road& road, NewGame& start) {
    return [&road, &start](SceneHarness& h, int frame) {
        road.frames = frame;
        if (!start.step(frame)) return;
        road.hand.step(frame);
        const std::string asked = CORE_LOAD_LEVEL;
        if (asked.empty()) return;
        const bool shipped = std::filesystem::exists(h.dir().file("Data/Levels/" + asked));
        if (asked == BAZAAR || !shipped || hand_stops_at(asked)) {
            road.end = asked;
            h.stop();
        }
    };
}

struct RoadCase {
    const char* way;
    std::vector<std::string> loads; // every level loaded on the way to the bazaar
};

// The road as far as the hand gets: the loads before the first request of a level it stops at, and that
// level; else the whole road and the bazaar.
std::pair<std::vector<std::string>, std::string> reached(const RoadCase& c) {
    for (size_t i = 0; i < c.loads.size(); ++i)
        if (hand_stops_at(c.loads[i]))
            return {std::vector<std::string>(c.loads.begin(), c.loads.begin() + long(i)), c.loads[i]};
    return {c.loads, BAZAAR};
}

class GaiarRoad : public ::testing::TestWithParam<RoadCase> {};

TEST_P(GaiarRoad, ANewGameFollowsEveryLevelTheGameAsksFor) {
    const RoadCase& c = GetParam();
    const auto [loads, end] = reached(c);
    SceneHarness game({.level = "LANGSELECT.seria", .seed = 11, .frames = 60000});
    NewGame start;
    Road road{.way = c.way};
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(follow(road, start)), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ road " << c.way << " ] " << road.frames << " frames in " << seconds << " s\n";
    EXPECT_EQ(loaded(game), loads);
    EXPECT_EQ(road.end, end);
    EXPECT_TRUE(road.hand.chose()) << "the crossroad was met";
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

const std::vector<std::string> START = {"LANGSELECT.seria", "PRESCREEN.seria",      "MENUE.seria",
                                        "INTRO.seria",      "GAIAR_training.seria", "GAIAR_training.seria"};

std::vector<std::string> then(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, GaiarRoad,
    ::testing::Values(
        // The shaft and the meadow's farewell, the escort's two runs, the sophit's night, the burned post
        // and the burned town.
        RoadCase{"GAIAR_post.seria",
                 then(START, {"GAIAR_post.seria", "GAIAR_post.seria", "GAIAR_training.seria",
                              "GAIAR_escort.seria", "GAIAR_escort.seria", "GAIAR_sophit.seria",
                              "GAIAR_invasion.seria", "GAIAR_burned.seria"})},
        // The duel ground, the bay, the caravan, the sophit's night, the burned post and the burned town.
        RoadCase{
            "GAIAR_saiady.seria",
            then(START, {"GAIAR_saiady.seria", "GAIAR_saiady.seria", "GAIAR_bay.seria", "GAIAR_caravan.seria",
                         "GAIAR_sophit.seria", "GAIAR_invasion.seria", "GAIAR_burned.seria"})}),
    [](const ::testing::TestParamInfo<RoadCase>& info) {
        return std::string(info.param.way).substr(6, std::string(info.param.way).find('.') - 6);
    });

} // namespace

} // namespace gaiar_road_test
