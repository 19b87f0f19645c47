// MELKA's siege whole, seeded and headless, by the player's hand alone: from the tests' campaign profile
// standing at the siege's first day (tests/fixtures/SIEGE_PROFILE.seria, made by the profile tool),
// continued in the menu, the hand clicks the speech boxes and the score screens on and destroys the living
// enemies of each fight once its machine is in its hands. The five assaults follow each other (the
// arrival's talk and both waves, the second day, the bombardment's minute, the champion of the walls, the
// red robot) until the robot's score screen asks for the night copy of the siege. No "ERROR" line. And
// the bombardment drawn through the offscreen driver. Each assault also has a run of its own, from the
// tests' profile that stands right before it, to its score screen and the next level asked for; the
// AZID road's dead end, which ends that road at the siege's night copy, is played the same way. The
// siege is also played whole from the bazaar's farewell, its crossroad's first way picked, through the
// night copy's departure until KADISH's first competition is asked for.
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
#include "physics/body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace siege_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::record;
using test_support::seconds_since;

namespace {

using test_support::fly_to;

constexpr const char* NIGHT_COPY = "MELKA_assault5_humid.seria";

bool players_free() {
    const PC* pc = dynamic_cast<const PC*>(player_creature());
    return pc && !pc->m_ai && pc->health > 0;
}

// The siege's scenes keep the machines to beat in their fight list, where the hand's usual look takes
// them for companions: it strikes down those of them hostile to its machine too, with every other enemy.
int win_siege_fight() {
    int beaten = test_support::win_fight();
    Body* machine = as_body(player_creature());
    for (const Link& l : std::vector<Link>(stage_fighters())) {
        Creature* c = as_creature(l.get());
        if (!c || c->health <= 0 || test_support::is_player_machine(c) || !machine) continue;
        if (std::min(machine->relation(c), c->relation(machine)) < -50) {
            c->destroy();
            ++beaten;
        }
    }
    return beaten;
}

struct Siege {
    test_support::MenuStart menu{0, 0};
    std::string end;
    int frames = 0;
    int beaten = 0;
    std::vector<std::pair<int, int>> parts; // (scene, part) as they came
    // From the bazaar's farewell: the crossroad's way the hand picks, and the frame it did.
    std::string way;
    int chosen_at = 0;
    // The level whose request ends the run.
    std::string stop_at = NIGHT_COPY;
    std::vector<std::pair<int, int>> departure; // the night copy's (part, step) as they came
};

// The scene of a siege level: 208 to 212 for the five days, 219 for the night copy; 0 elsewhere.
int siege_scene(const std::string& level) {
    if (level == NIGHT_COPY) return 219;
    return level.rfind("MELKA_assault", 0) == 0 && level.size() > 13 ? 207 + (level[13] - '0') : 0;
}

SceneHarness::Frame hand(Siege& siege) {
    return [&siege](SceneHarness& h, int frame) {
        siege.frames = frame;
        if (!siege.menu.step(frame)) return;
        if (CORE_LOAD_LEVEL == siege.stop_at ||
            (!CORE_LOAD_LEVEL.empty() &&
             !std::filesystem::exists(h.dir().file("Data/Levels/" + CORE_LOAD_LEVEL)))) {
            siege.end = CORE_LOAD_LEVEL;
            h.stop();
            return;
        }
        if (g_current_level == "MELKA_bazaar.seria" && !siege.way.empty()) {
            // The farewell's speech boxes clicked on, then the way's picture.
            if (!siege.chosen_at && CROSSROAD_STEP == 1 && test_support::choose_way(siege.way))
                siege.chosen_at = frame;
            if (!siege.chosen_at && frame % 25 == 0) h.click();
            return;
        }
        const int scene = siege_scene(g_current_level);
        if (const Script_ID* r = record(scene)) {
            const std::pair<int, int> now{scene, r->m_state};
            if (siege.parts.empty() || siege.parts.back() != now) siege.parts.push_back(now);
            const std::pair<int, int> step{r->m_state, r->m_step};
            if (scene == 219 && (siege.departure.empty() || siege.departure.back() != step))
                siege.departure.push_back(step);
        }
        if (frame % 25 == 0) h.click();
        if (frame % 30 == 0 && players_free()) siege.beaten += win_siege_fight();
    };
}

TEST(SiegeRuns, TheFiveAssaultsLeadToTheNightCopy) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 16000});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "SIEGE_PROFILE.seria"));
    Siege siege;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(siege)), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::vector<std::string> levels = loaded(game);
    std::cout << "[ MELKA siege ] " << siege.frames << " frames in " << seconds << " s:";
    for (const std::string& l : levels) std::cout << ' ' << l;
    std::cout << " -> " << siege.end << '\n';
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_assault1.seria",
                                                "MELKA_assault2.seria", "MELKA_assault3.seria",
                                                "MELKA_assault4.seria", "MELKA_assault5.seria"}));
    EXPECT_EQ(siege.end, NIGHT_COPY);
    // The parts with a first visit played theirs and moved on: the arrival, the champion's talk and the
    // robot's arrival.
    for (const auto& part :
         std::vector<std::pair<int, int>>{{208, 0}, {208, 1}, {211, 0}, {211, 1}, {212, 0}, {212, 1}})
        EXPECT_NE(std::find(siege.parts.begin(), siege.parts.end(), part), siege.parts.end())
            << part.first << ":" << part.second;
    EXPECT_GE(siege.beaten, 7) << "two waves of two, the thug, the champion and the grunt, the robot";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The whole road of the farewell's first way: from the tests' campaign profile at the bazaar's last
// chapter (tests/fixtures/BAZAAR_FAREWELL_PROFILE.seria), the hand clicks the farewell on and picks the
// siege's picture; the five assaults follow on the state the crossroad left, then the night copy's
// departure as the siege leaves it (the last title, the talk, the fade), which asks for KADISH's first
// competition. No "ERROR" line.
TEST(SiegeRuns, TheFarewellsFirstWayLeadsThroughTheSiegeToKadish) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 18000});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "BAZAAR_FAREWELL_PROFILE.seria"));
    Siege siege{.way = "MELKA_assault1.seria", .stop_at = "KADISH_comp1.seria"};
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(siege)), 0);
    const std::vector<std::string> levels = loaded(game);
    std::cout << "[ farewell -> siege -> KADISH ] " << siege.frames << " frames in " << seconds_since(began)
              << " s:";
    for (const std::string& l : levels) std::cout << ' ' << l;
    std::cout << " -> " << siege.end << '\n';
    EXPECT_GT(siege.chosen_at, 0) << "the crossroad's pictures were shown and clicked";
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_bazaar.seria",
                                                "MELKA_assault1.seria", "MELKA_assault2.seria",
                                                "MELKA_assault3.seria", "MELKA_assault4.seria",
                                                "MELKA_assault5.seria", NIGHT_COPY}));
    for (const auto& part :
         std::vector<std::pair<int, int>>{{208, 0}, {208, 1}, {211, 0}, {211, 1}, {212, 0}, {212, 1}})
        EXPECT_NE(std::find(siege.parts.begin(), siege.parts.end(), part), siege.parts.end())
            << part.first << ":" << part.second;
    EXPECT_GE(siege.beaten, 7) << "two waves of two, the thug, the champion and the grunt, the robot";
    // The siege's departure: the last title only, the talk, the fade.
    EXPECT_EQ(siege.departure, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(siege.end, "KADISH_comp1.seria");
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The bombardment drawn, reached from the siege's profile by the same hand, which then flies its machine
// toward the side entry, where the pieces fall and the saw copters come in; ten seconds of game time into
// the minute (drawn frames follow the wall clock, so a count of frames would be a longer stand on a busy
// machine), with the machine still standing. The picture is kept at $ZARVOLETH_BOMBARDMENT_SCREENSHOT
// when set.
TEST(SiegeRuns, TheBombardmentIsDrawn) {
    SceneHarness game(
        {.level = "PRESCREEN.seria", .seed = 21, .frames = 8000, .screenshot = "bombardment.png"});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "SIEGE_PROFILE.seria"));
    Siege siege;
    const SceneHarness::Frame played = hand(siege);
    int bombardment_at = 0;
    float stood = 0; // game seconds into the minute
    float health = 0;
    bool fell = false;
    const int status = game.run([&](SceneHarness& h, int frame) {
        Script_ID* r = record(210);
        const bool bombardment = g_current_level == "MELKA_assault3.seria" && r && r->m_step == 1;
        if (!bombardment) {
            played(h, frame);
            return;
        }
        if (!bombardment_at) bombardment_at = frame;
        stood += g_game_dt;
        const Body* entry = g_sg ? as_body(g_sg->find(melka_siege::SIDE_ENTRY)) : nullptr;
        if (entry) fly_to(entry->position() + Vec2(-150, 150), 60);
        const Body* machine = as_body(player_creature());
        health = machine ? machine->health : 0;
        fell = fell || PLAYER_DEATH;
        // The last second before the picture is drawn.
        if (stood > 9) h.draw_from(frame);
        if (stood > 10 || fell) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(bombardment_at, 0);
    EXPECT_FALSE(fell) << "the machine fell under the bombardment";
    EXPECT_GT(health, 0) << "the machine stands in the picture";
    EXPECT_GT(game.lit_share("bombardment.png", "ZARVOLETH_BOMBARDMENT_SCREENSHOT"), 0.1);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// One assault played alone: from the tests' profile standing before it, continued in the menu, the
// hand clicks the lines, the titles and the score screen on and strikes down the machines to beat once
// its own is in its hands, until the score screen asks for the next level.
struct Assault {
    const char* name;    // the case's name
    const char* profile; // the tests' profile, in tests/fixtures
    const char* level;   // the level it stands at
    int scene;
    const char* next;                       // the level the score screen asks for
    std::vector<std::pair<int, int>> parts; // (part, step) the run must go through
    int beaten;                             // machines struck down, at least
    int frames;
};

std::ostream& operator<<(std::ostream& out, const Assault& a) {
    return out << a.name;
}

// What one assault's run saw.
struct Played {
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> parts; // (part, step) as they came
    std::string asked;
    int frames = 0;
    int beaten = 0;
    int departure = -1; // the departure's part once the next level was asked for
};

SceneHarness::Frame assault_hand(const Assault& a, Played& played) {
    return [&a, &played](SceneHarness& h, int frame) {
        played.frames = frame;
        if (!played.menu.step(frame)) return;
        if (CORE_LOAD_LEVEL == a.next) {
            played.asked = CORE_LOAD_LEVEL;
            if (const Script_ID* departure = record(219)) played.departure = departure->m_state;
            h.stop();
            return;
        }
        if (!CORE_LOAD_LEVEL.empty() && played.asked.empty()) played.asked = CORE_LOAD_LEVEL;
        const Script_ID* r = g_current_level == a.level ? record(a.scene) : nullptr;
        if (r) {
            const std::pair<int, int> now{r->m_state, r->m_step};
            if (played.parts.empty() || played.parts.back() != now) played.parts.push_back(now);
        }
        if (frame % 25 == 0) h.click();
        if (frame % 30 == 0 && players_free()) played.beaten += win_siege_fight();
    };
}

std::string trail(const Played& played) {
    std::string out;
    for (const auto& [part, step] : played.parts)
        out += std::to_string(part) + ":" + std::to_string(step) + " ";
    return out;
}

class AssaultRun : public ::testing::TestWithParam<Assault> {};

TEST_P(AssaultRun, TheScoreScreenAsksForTheNextLevel) {
    const Assault& a = GetParam();
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = a.frames});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          (std::string(a.profile) + ".seria")));
    Played played;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(assault_hand(a, played)), 0);
    std::cout << "[ " << a.name << " ] " << played.frames << " frames in " << seconds_since(began)
              << " s: " << trail(played) << "-> " << played.asked << '\n';
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", a.level}));
    for (const auto& part : a.parts)
        EXPECT_NE(std::find(played.parts.begin(), played.parts.end(), part), played.parts.end())
            << part.first << ":" << part.second << " in " << trail(played);
    EXPECT_GE(played.beaten, a.beaten);
    EXPECT_EQ(played.asked, a.next) << trail(played);
    // The dead end, which ends the AZID road, sends the departure from the night copy with its titles.
    if (a.scene == 229) {
        EXPECT_EQ(played.departure, 1);
    }
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    SiegeRuns, AssaultRun,
    ::testing::Values(
        // The arrival: the walk to the meeting point and the talk, both waves, the title card, the victory.
        Assault{"arrival",
                "SIEGE_PROFILE",
                "MELKA_assault1.seria",
                208,
                "MELKA_assault2.seria",
                {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
                4,
                5000},
        // The second day: the thug, then the second wave.
        Assault{"second_day",
                "SIEGE_SECOND_DAY_PROFILE",
                "MELKA_assault2.seria",
                209,
                "MELKA_assault3.seria",
                {{0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}},
                3,
                4000},
        // The bombardment: its minute stood, the saw copters that come struck down.
        Assault{"bombardment",
                "SIEGE_BOMBARDMENT_PROFILE",
                "MELKA_assault3.seria",
                210,
                "MELKA_assault4.seria",
                {{0, 0}, {0, 1}, {0, 2}, {0, 3}},
                1,
                6000},
        // The champion of the walls: the titles, the talk, the champion and the grunt.
        Assault{"champion",
                "SIEGE_CHAMPION_PROFILE",
                "MELKA_assault4.seria",
                211,
                "MELKA_assault5.seria",
                {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}},
                2,
                4000},
        // The red robot: the arrival, the robot walking home, its gathering, its fall and the reward.
        Assault{"red_robot",
                "SIEGE_ROBOT_PROFILE",
                "MELKA_assault5.seria",
                212,
                "MELKA_assault5_humid.seria",
                {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 4}, {1, 6}, {1, 7}},
                1,
                5000},
        // The AZID road's dead end: the talk, the night of worms until half past six, the thug's lines.
        Assault{"dead_end",
                "AZID_DEADEND_PROFILE",
                "AZID_deadend.seria",
                229,
                "MELKA_assault5_humid.seria",
                {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
                2,
                9000}),
    [](const ::testing::TestParamInfo<Assault>& info) { return std::string(info.param.name); });

} // namespace

} // namespace siege_runs_test
