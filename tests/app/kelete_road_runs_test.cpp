// KELETE's road without the companion whole, seeded and headless, by the player's hand alone: from the
// splash the mouse is joined and the tests' campaign standing at the yard (tests/fixtures/
// KELETE_YARD_PROFILE.seria, made by the profile tool) continued in the menu. In the yard the arrival's
// lines are clicked through, the waves from the rift and the carrier are beaten, the carrier's weapon
// falls with the key-stone, whose power wakes under the crowd's cheer and opens the vortex; the score
// screen is clicked on. In the rift's shaft each section's enemies are beaten and the machine is flown up
// past the old bound; in the mill's rift the vehicles and the cannons are beaten; each score screen is
// clicked on, and the last asks for the mill. No "ERROR" line. And the vortex over the rift drawn through
// the offscreen driver.
#include "../support/kelete_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_input.h"
#include "../support/read_png.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scene/screen_effects.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelete_road_runs_test {

using test_support::SceneHarness;

using test_support::players_free;
using test_support::record;
using test_support::seconds_since;

namespace {

void set_up_player(SceneHarness& game) {
    const std::filesystem::path fixture =
        std::filesystem::path(ZARVOLETH_FIXTURES) / "KELETE_YARD_PROFILE.seria";
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(fixture));
}

// What a run saw.
struct Seen {
    test_support::MenuStart menu{0, 0};
    test_support::RiftRoadHand hand;
    std::vector<std::pair<int, std::pair<int, int>>> steps; // (scene, (part, step)) as they came
    std::vector<std::string> asked;                         // the levels asked for, in turn
    int beaten = 0;
    int vortex_at = 0; // the frame the vortex opened
    int last_frame = 0;
};

bool seen_step(const Seen& seen, int scene, int part, int step) {
    const auto want = std::make_pair(scene, std::make_pair(part, step));
    return std::find(seen.steps.begin(), seen.steps.end(), want) != seen.steps.end();
}

// The hand on the road: lines and score screens clicked on; in a fight every enemy beaten; in the shaft,
// once a section is cleared, the machine flown up past the old bound. It stops the run at the mill's
// request, or at `stop_at` when that returns true.
SceneHarness::Frame road_hand(Seen& seen, std::function<bool(int frame)> stop_at = {}) {
    return [&seen, stop_at](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!seen.menu.step(frame)) return;
        if (!CORE_LOAD_LEVEL.empty() && (seen.asked.empty() || seen.asked.back() != CORE_LOAD_LEVEL)) {
            seen.asked.push_back(CORE_LOAD_LEVEL);
            if (CORE_LOAD_LEVEL == "KELETE_mill.seria") {
                h.stop();
                return;
            }
        }
        const auto [scene, r] = test_support::rift_road_playing();
        if (!r) return;
        const std::pair<int, std::pair<int, int>> now{scene, {r->m_state, r->m_step}};
        if (seen.steps.empty() || seen.steps.back() != now) seen.steps.push_back(now);
        if (scene == 300 && r->m_step == 7 && !seen.vortex_at)
            for (const EffectRecord& e : g_screen_effects)
                if (e.kind == 5) seen.vortex_at = frame;
        if (stop_at && stop_at(frame)) {
            h.stop();
            return;
        }
        seen.beaten += seen.hand.step(frame);
    };
}

} // namespace

TEST(KeleteRoadRuns, TheYardTheRiftAndTheMillsRiftLeadToTheMill) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 17, .frames = 16000});
    set_up_player(game);
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(road_hand(seen)), 0);
    std::cout << "KELETE road run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KELETE_yard.seria",
                                                "KELETE_rift.seria", "KELETE_rift2.seria"}));
    // The yard's arrival, its fight to the vortex; the shaft's sections and their ways on; the mill's fight.
    for (const auto& [scene, part, step] : std::vector<std::tuple<int, int, int>>{{300, 0, 0},
                                                                                  {300, 0, 2},
                                                                                  {300, 1, 3},
                                                                                  {300, 1, 5},
                                                                                  {300, 1, 6},
                                                                                  {300, 1, 7},
                                                                                  {310, 0, 3},
                                                                                  {310, 0, 4},
                                                                                  {310, 0, 5},
                                                                                  {330, 0, 2},
                                                                                  {330, 0, 4}})
        EXPECT_TRUE(seen_step(seen, scene, part, step)) << scene << " " << part << ":" << step;
    EXPECT_GT(seen.vortex_at, 0) << "the vortex opened";
    EXPECT_GE(seen.beaten, 6 + 9 + 1 + 2) << "the yard's waves and carrier, the shaft's, the vehicles";
    EXPECT_EQ(seen.asked, (std::vector<std::string>{"KELETE_yard.seria", "KELETE_rift.seria",
                                                    "KELETE_rift2.seria", "KELETE_mill.seria"}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

namespace {

// A picture of the yard from the standing at the yard, drawn from the last second before the vortex and
// taken `after` frames after it opened, with the vortex's point on that picture.
struct VortexPicture {
    bool written = false;
    int status = -1;
    int vortex_at = 0;
    Vec2 spot; // the vortex's point on the screen
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string errors;
};

VortexPicture vortex_picture(int after, const char* keep_in) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 17, .frames = 8000, .screenshot = "vortex.png"});
    set_up_player(game);
    Seen seen;
    VortexPicture picture;
    const SceneHarness::Frame hand =
        road_hand(seen, [&](int frame) { return seen.vortex_at && frame > seen.vortex_at + after; });
    picture.status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        const auto [scene, r] = test_support::rift_road_playing();
        // The last second before the vortex, once the stone's power has fired and its delay runs out.
        if (scene == 300 && r && r->m_state == 1 && r->m_step == 6 && INT5 == 1 && FLOAT1 < 1.2f)
            h.draw_from(frame);
        for (const EffectRecord& e : g_screen_effects)
            if (e.kind == 5) picture.spot = e.position + g_camera_translation;
    });
    picture.written = game.screenshot_written();
    picture.vortex_at = seen.vortex_at;
    picture.errors = game.error_log();
    if (picture.written) {
        game.lit_share("vortex.png", keep_in);
        test_support::read_png(game.dir().file("vortex.png"), picture.w, picture.h, picture.rgba);
    }
    return picture;
}

// The mean brightness (0 to 255) of a picture's pixels in the box around `at`, and the mean of how much
// they differ from another picture's.
double pixel_light(const VortexPicture& p, int x, int y) {
    const size_t i = (size_t(y) * size_t(p.w) + size_t(x)) * 4;
    return (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2]) / 3.0;
}
template <class Each>
double box_mean(const VortexPicture& p, Vec2 at, int left, int top, int right, int bottom, Each each) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(int(at.y) - top, 0); y <= std::min(int(at.y) + bottom, p.h - 1); ++y)
        for (int x = std::max(int(at.x) - left, 0); x <= std::min(int(at.x) + right, p.w - 1); ++x) {
            sum += each(x, y);
            ++n;
        }
    return n ? sum / n : -1;
}

} // namespace

// The vortex over the rift, drawn through the offscreen driver: the yard as the vortex opens, the stone's
// weapon on the rift's floor in the camera's view, and the same yard a second later, which the vortex
// bends toward its point. Around that point the first picture shows the lit floor, and the second
// differs from it. The pictures are kept at $ZARVOLETH_KELETE_VORTEX_OPENING and
// $ZARVOLETH_KELETE_VORTEX_SCREENSHOT when set.
TEST(KeleteRoadRuns, TheRiftsVortexIsDrawn) {
    const auto start = std::chrono::steady_clock::now();
    const VortexPicture opening = vortex_picture(1, "ZARVOLETH_KELETE_VORTEX_OPENING");
    if (!opening.written) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    const VortexPicture later = vortex_picture(60, "ZARVOLETH_KELETE_VORTEX_SCREENSHOT");
    std::cout << "KELETE vortex pictures: " << seconds_since(start) << " s\n";
    ASSERT_EQ(opening.status, 0);
    ASSERT_EQ(later.status, 0);
    ASSERT_GT(opening.vortex_at, 0) << "the vortex opened";
    EXPECT_EQ(later.vortex_at, opening.vortex_at) << "the two runs are the same run";
    ASSERT_TRUE(later.written);
    ASSERT_EQ(later.w, opening.w);
    ASSERT_EQ(later.h, opening.h);
    const Vec2 spot = later.spot;
    ASSERT_TRUE(spot.x >= 0 && spot.x < later.w && spot.y >= 0 && spot.y < later.h)
        << "the vortex's point " << spot.x << "," << spot.y << " is on the screen";
    // The floor under the vortex, lit, in the picture before it bends.
    const double floor =
        box_mean(opening, spot, 100, 0, 100, 40, [&](int x, int y) { return pixel_light(opening, x, y); });
    EXPECT_GT(floor, 60) << "the rift's floor is drawn lit around the vortex's point";
    // The yard around the point a second later, bent: the pixels moved from where they were.
    const double moved = box_mean(later, spot, 250, 60, 250, 60, [&](int x, int y) {
        return std::abs(pixel_light(later, x, y) - pixel_light(opening, x, y));
    });
    std::cout << "floor " << floor << ", moved " << moved << "\n";
    EXPECT_GT(moved, 15) << "the yard around the vortex's point is bent";
    EXPECT_TRUE(test_support::no_error_line(opening.errors));
    EXPECT_TRUE(test_support::no_error_line(later.errors));
}

} // namespace kelete_road_runs_test
