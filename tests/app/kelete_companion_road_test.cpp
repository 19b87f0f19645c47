// KELETE's companion road whole, seeded and headless, from the tests' campaign profile standing at the
// tunnel (tests/fixtures/KELETE_ENTRANCE_PROFILE.seria, made by the profile tool: the companion's question
// answered yes), continued in the menu by the hand alone. The hand clicks the speech boxes on, flies the
// machine to the tunnel's meeting point, strikes the machines of the tunnel's stand with its own blows,
// diving from high up at those that fight its allies (the crowd's meter fills with them), destroys the living
// enemies of each fight, flies out of each section of the smog climb the way the arrow shows, and clicks the
// score screens on. The run ends when the mill ("KELETE_mill.seria") is asked for. No line of the error log
// says "ERROR". The climb's road also from the campaign standing at the climb
// (tests/fixtures/KELETE_CLIMB_PROFILE.seria). And a section of the climb drawn through the offscreen driver,
// from the same standing.
#include "../support/kelete_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_fight.h"
#include "../support/read_png.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/kelete.h"
#include "scenario/game_task.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace kelete_companion_road_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::record;

namespace {

constexpr const char* MILL = "KELETE_mill.seria";

// The screen spots of a section's copters that a picture of its fight shows: each near the section's
// target, where the copters go, or near the machine, which they attack, and on the screen.
std::vector<Vec2> copters_in_view(int section) {
    std::vector<Vec2> spots;
    const Vec2 target = test_support::kelete_object_position(kelete_tunnel::TARGETS[section]);
    const Body* machine = as_body(player_creature());
    if (!machine) return spots;
    for (const Link& l : LIST10) {
        const Body* copter = as_body(l.get());
        if (!copter || ((copter->position() - target).length() > 300 &&
                        (copter->position() - machine->position()).length() > 300))
            continue;
        Vec2 spot = copter->position();
        copter->world_to_screen(spot);
        if (spot.x >= 20 && spot.x <= 780 && spot.y >= 20 && spot.y <= 580) spots.push_back(spot);
    }
    return spots;
}

// A section's fight as a picture shows it: none of its copters destroyed yet, and at least two of them
// come from its spawn points into the picture.
bool section_on_screen(int section) {
    return INT1 == section && int(LIST10.size()) == INT6 - INT2 && copters_in_view(section).size() >= 2;
}

struct Road {
    test_support::MenuStart menu{0, 0};
    test_support::CompanionRoadHand hand;
    std::string end;
    int frames = 0;
    // Each scene's (scene, part, step) as they came, with the frame.
    std::vector<std::string> trace;
    std::string last[4];
    // A section of the climb drawn: the sections before it are won, the hand leaves its copters be, and
    // the run stops once two have come from the spawn points and are near the machine, on the screen.
    // The frame its fight began and the frame the run stopped.
    bool stop_in_section = false;
    int section = 0;
    int section_at = 0, stopped_at = 0;
    // The level whose request ends the run besides the mill (empty: the mill alone).
    std::string stop_at;
};

SceneHarness::Frame follow(Road& road) {
    if (road.stop_in_section) road.hand.hover_only = road.section;
    return [&road](SceneHarness& h, int frame) {
        road.frames = frame;
        if (!road.menu.step(frame)) return;
        const int ids[4] = {353, 352, 351, 340};
        for (int k = 0; k < 4; ++k)
            if (const Script_ID* r = record(ids[k])) {
                const std::string now = std::to_string(ids[k]) + ":" + std::to_string(r->m_state) + ":" +
                                        std::to_string(r->m_step);
                if (road.last[k] != now) road.trace.push_back(now + "@" + std::to_string(frame));
                road.last[k] = now;
            }
        if (road.hand.step(frame)) {
            // The section left be: the run stops once its copters are on the screen.
            if (!road.section_at) road.section_at = frame;
            if (section_on_screen(road.section)) {
                road.stopped_at = frame;
                h.stop();
            }
            return;
        }
        const std::string asked = CORE_LOAD_LEVEL;
        if (asked.empty()) return;
        const bool shipped = std::filesystem::exists(h.dir().file("Data/Levels/" + asked));
        if (asked == MILL || asked == road.stop_at || !shipped) {
            road.end = asked;
            h.stop();
        }
    };
}

void start_from(SceneHarness& game, const char* fixture) {
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(
                                                   std::filesystem::path(ZARVOLETH_FIXTURES) / fixture));
}

void at_the_tunnel(SceneHarness& game) {
    start_from(game, "KELETE_ENTRANCE_PROFILE.seria");
}

// The same standing in a machine bought up for it: its slot names the machine file saved with it (the
// fresh machine with six iron plates, 3 coins each in the shop screen).
void at_the_tunnel_armoured(SceneHarness& game) {
    start_from(game, "KELETE_ENTRANCE_ARMOURED_PROFILE.seria");
    game.dir().write("Saves/player_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "KELETE_ENTRANCE_MACHINE.seria"));
}

void at_the_climb(SceneHarness& game) {
    start_from(game, "KELETE_CLIMB_PROFILE.seria");
}

// The mean light (0 to 255, the mean of the three channels) of the run's picture `name` in the square of
// half side `half` around the screen point `at`, clipped to the picture; -1 when it cannot be read or
// the square lies outside.
double mean_light(SceneHarness& game, const std::string& name, Vec2 at, int half) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!test_support::read_png(game.dir().file(name), w, h, rgba) || w <= 0 || h <= 0) return -1;
    const int cx = int(at.x), cy = int(at.y);
    double sum = 0;
    int n = 0;
    for (int y = std::max(cy - half, 0); y <= std::min(cy + half, h - 1); ++y)
        for (int x = std::max(cx - half, 0); x <= std::min(cx + half, w - 1); ++x) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
            ++n;
        }
    return n ? sum / n : -1;
}

} // namespace

// The companion's road whole from the tunnel's profile to the mill: the talk, the walk to the meeting point,
// the first wave, then the stand, where reinforcements come every five seconds from the tunnel's two ends
// until the crowd's meter is full; the victory and the score screen, clicked on. The machine's blows pay a
// fifth of a point each, so only the machines it destroys itself fill the meter (5, 10 or 15 each; the hand
// finishes each machine once the player's machine is its last attacker). A hand that fights the nearest
// machine is worn down before the meter is full (27.6 of 30 at best): the machines' weapons at close range,
// its own full-speed blows, the bomb a wreck drops (up to 180 at once beside the hull), and the knights (10
// health) and often the companion gone early, so that the machines pile up. This hand waits high over the
// floor, away from the machines and the tunnel's two ends, dives only at a machine that fights an ally with
// no other machine beside it, and flies clear of the wreck after each kill. It wins the stand in its first
// life with the seeds 17, 3, 5 and 13 of the ten tried (1, 2, 7, 11, 19 and 23 lose it), the same in both
// builds. Then the climb's three sections, the factory's boss and last stream and the robots' fight, each
// score screen clicked on, the machine the tunnel saved going on with the player.
TEST(KeleteCompanionRoad, TheTunnelsStandIsWonByTheHandAndTheRoadReachesTheMill) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 17, .frames = 14000});
    at_the_tunnel(game);
    Road road;
    road.hand.duel = true;
    road.hand.stand_tactic = true;
    const SceneHarness::Frame hand = follow(road);
    const auto began = std::chrono::steady_clock::now();
    const int status = game.run(hand);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ KELETE tunnel ] " << road.frames << " frames in " << seconds
              << " s; the stand from frame " << road.hand.stand_from() << " to " << road.hand.stand_to()
              << ", the crowd's reward at most " << road.hand.stand_reward() << ", machines destroyed "
              << road.hand.stand_won() << '\n';
    for (const std::string& t : road.trace) std::cout << ' ' << t;
    std::cout << '\n';
    ASSERT_EQ(status, 0);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria",
                                                      "KELETE_entrance.seria", "KELETE_tunnel.seria",
                                                      "KELETE_firewall.seria", "KELETE_fabrica.seria"}));
    EXPECT_GE(road.hand.stand_reward(), 30.0f) << "the meter was filled by the hand";
    EXPECT_EQ(road.end, MILL);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// A death in the tunnel's stand: the hand fights the reinforcements as above until the machine is
// destroyed, then clicks the death text away. The click loads the profile's level, the tunnel's own
// file, not the scene's next level (the climb, which only the paid continue of a third death loads), and
// the tunnel begins again in its first part.
TEST(KeleteCompanionRoad, ADeathInTheTunnelsStandBringsTheTunnelBackInItsFirstPart) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 17, .frames = 2400});
    at_the_tunnel(game);
    Road road;
    road.stop_at = "KELETE_tunnel.seria";
    const SceneHarness::Frame hand = follow(road);
    int died_at = 0, again_at = 0, part = -1, step = -1;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        if (!died_at && !g_death_text.is_null()) died_at = frame;
        const auto& loads = h.loads();
        if (died_at && loads.size() > 3 && loads.back().level == "KELETE_entrance.seria") {
            if (!again_at) again_at = frame;
            if (const Script_ID* r = record(353); r && frame >= again_at + 10) {
                part = r->m_state;
                step = r->m_step;
                h.stop();
                return;
            }
        }
        hand(h, frame);
    }),
              0);
    std::cout << "[ KELETE tunnel death ] " << road.frames << " frames in "
              << test_support::seconds_since(began) << " s; the death text up at frame " << died_at
              << ", the tunnel again at " << again_at << '\n';
    ASSERT_GT(died_at, 0) << "the machine was destroyed in the stand";
    EXPECT_GE(road.hand.stand_from(), 1) << "the death came in the stand";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria",
                                                      "KELETE_entrance.seria", "KELETE_entrance.seria"}));
    EXPECT_EQ(part, 0) << "the tunnel's first part, the fight";
    EXPECT_EQ(step, 0) << "from its caption";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The tunnel from the standing whose slot names its machine: the menu gives the player the saved machine,
// not a fresh one, and it comes to the tunnel with the six plates bought for it, on the player's side.
TEST(KeleteCompanionRoad, TheSlotsSavedMachineComesToTheTunnelWithItsPlates) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 17, .frames = 1500});
    at_the_tunnel_armoured(game);
    Road road;
    road.stop_at = "KELETE_tunnel.seria";
    const SceneHarness::Frame hand = follow(road);
    size_t plates = 0;
    int belongs = -1;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        const Script_ID* tunnel = record(353);
        const PC* machine = dynamic_cast<const PC*>(player_creature());
        if (g_current_level == "KELETE_entrance.seria" && tunnel && tunnel->m_step >= 2 && machine) {
            plates = machine->m_armour.size();
            belongs = machine->m_belongs;
            h.stop();
        }
    }),
              0);
    std::cout << "[ KELETE tunnel, bought machine ] " << road.frames << " frames in "
              << test_support::seconds_since(began) << " s\n";
    EXPECT_EQ(plates, 6u);
    EXPECT_EQ(belongs, 7);
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KELETE_entrance.seria"}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// From the campaign standing at the smog climb to the mill: the climb's three sections, the factory's
// boss and last stream, the robots' talk and fight, each score screen clicked on. The menu gives the
// profile, which names no machine yet, the fresh machine it saves with it when the game is continued.
TEST(KeleteCompanionRoad, TheClimbReachesTheMill) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 17, .frames = 9000});
    at_the_climb(game);
    Road road;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(follow(road)), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::vector<std::string> levels = loaded(game);
    std::cout << "[ KELETE companion road ] " << road.frames << " frames in " << seconds << " s:";
    for (const std::string& l : levels) std::cout << ' ' << l;
    std::cout << " -> " << road.end << '\n';
    for (const std::string& t : road.trace) std::cout << ' ' << t;
    std::cout << '\n';
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KELETE_tunnel.seria",
                                                "KELETE_firewall.seria", "KELETE_fabrica.seria"}));
    EXPECT_EQ(road.end, MILL);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// Each section of the smog climb in its fight, from the campaign standing at the climb: the menu gives
// the player's machine, the level loads it at its start, the sections before are won, and two copters of
// the section come from the spawn points into the picture, near the section's target or the machine
// hovering in it, the counter of the copters left on the screen. The run stops there; the picture of section
// n is kept at $ZARVOLETH_SMOG_SECTION_SCREENSHOT with n before its extension when set. The scene makes the
// climb a night in a level without ambient light, so each copter shows only as far as a lamp or the smog
// source reaches it: the spot of the picture where each stands must be lit, not black.
TEST(KeleteCompanionRoad, AClimbSectionIsDrawn) {
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE("section " + std::to_string(section));
        SceneHarness game(
            {.level = "PRESCREEN.seria", .seed = 17, .frames = 6000, .screenshot = "smog_section.png"});
        at_the_climb(game);
        Road road;
        road.stop_in_section = true;
        road.section = section;
        const SceneHarness::Frame hand = follow(road);
        bool machine = false;
        std::vector<Vec2> copter_spots;
        const auto began = std::chrono::steady_clock::now();
        const int status = game.run([&](SceneHarness& h, int frame) {
            hand(h, frame);
            if (road.section_at) h.draw_from(road.section_at);
            if (road.stopped_at != frame) return;
            machine = player_creature() != nullptr;
            copter_spots = copters_in_view(section);
        });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::cout << "[ KELETE smog section " << section << " ] " << road.frames << " frames in " << seconds
                  << " s; the fight from frame " << road.section_at << ", stopped at " << road.stopped_at
                  << '\n';
        if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
        ASSERT_EQ(status, 0);
        EXPECT_EQ(loaded(game),
                  (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KELETE_tunnel.seria"}));
        EXPECT_TRUE(machine) << "the player's machine is in the section";
        EXPECT_GT(road.section_at, 0) << "the section's fight began";
        ASSERT_GT(road.stopped_at, 0) << "the section's copters came near the machine";
        std::string keep;
        if (const char* path = std::getenv("ZARVOLETH_SMOG_SECTION_SCREENSHOT")) {
            keep = path;
            const size_t dot = keep.rfind('.');
            keep.insert(dot == std::string::npos ? keep.size() : dot, std::to_string(section));
            setenv("ZARVOLETH_SMOG_SECTION_KEPT", keep.c_str(), 1);
        }
        EXPECT_GT(game.lit_share("smog_section.png", keep.empty() ? "" : "ZARVOLETH_SMOG_SECTION_KEPT"),
                  0.05);
        ASSERT_GE(copter_spots.size(), 2u);
        for (const Vec2& spot : copter_spots)
            EXPECT_GT(mean_light(game, "smog_section.png", spot, 12), 30.0)
                << "the copter at " << spot.x << "," << spot.y << " on the screen is drawn lit";
        EXPECT_TRUE(test_support::no_error_line(game.error_log()));
    }
}

} // namespace kelete_companion_road_test
