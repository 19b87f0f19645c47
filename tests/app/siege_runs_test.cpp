// MELKA's siege whole, seeded and headless, by the player's hand alone: from the tests' campaign profile
// standing at the siege's first day (tests/fixtures/SIEGE_PROFILE.seria, made by the profile tool),
// continued in the menu, the hand clicks the speech boxes and the score screens on and destroys the living
// enemies of each fight once its machine is in its hands. The five assaults follow each other (the
// arrival's talk and both waves, the second day, the bombardment's minute, the champion of the walls, the
// red robot) until the robot's score screen asks for the night copy of the siege. No "ERROR" line. And
// the bombardment drawn through the offscreen driver.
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
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using test_support::SceneHarness;

using test_support::loaded;
using test_support::record;

namespace {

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
};

SceneHarness::Frame hand(Siege& siege) {
    return [&siege](SceneHarness& h, int frame) {
        siege.frames = frame;
        if (!siege.menu.step(frame)) return;
        const int scene = g_current_level.rfind("MELKA_assault", 0) == 0 && g_current_level.size() > 13
                              ? 207 + (g_current_level[13] - '0')
                              : 0;
        if (const Script_ID* r = record(scene)) {
            const std::pair<int, int> now{scene, r->m_state};
            if (siege.parts.empty() || siege.parts.back() != now) siege.parts.push_back(now);
        }
        if (frame % 25 == 0) h.click();
        if (frame % 30 == 0 && players_free()) siege.beaten += win_siege_fight();
        if (CORE_LOAD_LEVEL == NIGHT_COPY ||
            (!CORE_LOAD_LEVEL.empty() &&
             !std::filesystem::exists(h.dir().file("Data/Levels/" + CORE_LOAD_LEVEL)))) {
            siege.end = CORE_LOAD_LEVEL;
            h.stop();
        }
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

// The hand flies the player's machine toward a point; true once it is within `near`.
bool fly_to(const Vec2& target, float near) {
    Body* machine = as_body(player_creature());
    if (!machine) return false;
    const Vec2 to = target - machine->position();
    if (to.length() < near) return true;
    Vec2 push = to.scaled(0.08f) - machine->velocity().scaled(0.04f);
    if (push.length() > 12) push = push.scaled(12 / push.length());
    test_support::engine_mouse().move(push.x, push.y);
    return false;
}

// The bombardment drawn, reached from the siege's profile by the same hand, which then flies its machine
// toward the side entry, where the pieces fall and the saw copters come in; ten seconds into the minute.
// The picture is kept at $ZARVOLETH_BOMBARDMENT_SCREENSHOT when set.
TEST(SiegeRuns, TheBombardmentIsDrawn) {
    SceneHarness game(
        {.level = "PRESCREEN.seria", .seed = 21, .frames = 8000, .screenshot = "bombardment.png"});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "SIEGE_PROFILE.seria"));
    Siege siege;
    const SceneHarness::Frame played = hand(siege);
    int bombardment_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        Script_ID* r = record(210);
        const bool bombardment = g_current_level == "MELKA_assault3.seria" && r && r->m_step == 1;
        if (!bombardment) {
            played(h, frame);
            return;
        }
        if (!bombardment_at) bombardment_at = frame;
        const Body* entry = g_sg ? as_body(g_sg->find(melka_siege::SIDE_ENTRY)) : nullptr;
        if (entry) fly_to(entry->position() + Vec2(-150, 150), 60);
        if (frame > bombardment_at + 600) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(bombardment_at, 0);
    EXPECT_GT(game.lit_share("bombardment.png", "ZARVOLETH_BOMBARDMENT_SCREENSHOT"), 0.1);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

} // namespace
