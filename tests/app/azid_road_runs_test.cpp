// The AZID road whole, seeded and headless, by the player's hand alone: from the splash the mouse is
// joined and the first slot's campaign continued, as the profile tool ships it in tests/fixtures: at the
// gates (AZID_PROFILE.seria: the player who took the bazaar crossroad's second way), at the cave hall
// (AZID_STAND_PROFILE.seria) or at the gallery (AZID_CAVES_PROFILE.seria), so that each run stays within
// a few minutes. The hand clicks the lines
// and the score screens on and strikes down the beasts that come (the fight won by their destruction);
// in the gallery it keeps the machine in the air while a section is fought and flies on where the arrow
// points once it is cleared. The gates are held until
// half past eleven, the cave hall for its eighty seconds, the gallery's three sections are cleared and
// the dead end's night is stood until half past six; its score screen asks for the siege's night copy,
// where the departure for KADISH follows with the road's three titles, until KADISH's first competition
// is asked for. The gates are also reached from the bazaar's farewell (BAZAAR_FAREWELL_PROFILE.seria), by
// the crossroad's second way. No "ERROR" line. And the gallery with its arrow and the dead end's night
// drawn through the offscreen driver.
#include "../support/azid_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_fight.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scenario/campaign/azid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace azid_road_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::record;
using test_support::seconds_since;

namespace {

// Slot 1's profile: the tests' player on the AZID road, standing where the shipped profile `name` has it.
void set_up_azid_player(SceneHarness& game, const std::string& name = "AZID_PROFILE") {
    const std::filesystem::path fixture = std::filesystem::path(ZARVOLETH_FIXTURES) / (name + ".seria");
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(fixture));
}

// What a run saw.
struct Seen {
    test_support::MenuStart menu{0, 0};
    std::vector<std::tuple<std::string, int, int>> parts; // (level, part, step) as they came
    test_support::AzidHand hand;
    std::string asked; // the level asked for that ends the run
    int last_frame = 0;
    int departure_state = -1; // the departure's part when the run ended
    int died_at = 0;          // the frame the player's machine was lost
    std::string attacker;     // what struck the player's machine last
    float health = -1;        // the machine's health last frame (-1: no machine yet)
    std::map<std::string, std::pair<int, float>> losses; // by what struck: blows and health lost
};

// The machine's health losses this frame, by what struck it last, logged with the hour and the place.
void note_losses(Seen& seen, int frame) {
    const Body* machine = as_body(player_creature());
    if (!machine) {
        seen.health = -1;
        return;
    }
    const float lost = seen.health - machine->health;
    if (seen.health >= 0 && lost > 0) {
        const Node* a = machine->m_attacker.get();
        const std::string cause = a ? a->m_classname : "nothing named";
        auto& [blows, total] = seen.losses[cause];
        ++blows;
        total += lost;
        std::cout << "frame " << frame << ": the machine lost " << lost << " (" << machine->health
                  << " left) at " << DAY_TIME << " h, (" << machine->position().x << ", "
                  << machine->position().y << "), struck by " << cause << "\n";
    }
    seen.health = machine->health;
}

void print_losses(const Seen& seen) {
    for (const auto& [cause, loss] : seen.losses)
        std::cout << "losses by " << cause << ": " << loss.first << " blows, " << loss.second << " health\n";
}

bool seen_part(const Seen& seen, const std::string& level, int state, int step) {
    return std::find(seen.parts.begin(), seen.parts.end(), std::make_tuple(level, state, step)) !=
           seen.parts.end();
}

// The road's hand (azid_hand.h) each frame, after the run has noted the part played, the machine's
// losses and what struck it. The run ends when `stop_at` is asked for.
SceneHarness::Frame road_hand(Seen& seen, const std::string& stop_at) {
    return [&seen, stop_at](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!seen.menu.step(frame)) return;
        if (CORE_LOAD_LEVEL == stop_at && seen.asked.empty()) {
            seen.asked = CORE_LOAD_LEVEL;
            if (const Script_ID* departure = record(219)) seen.departure_state = departure->m_state;
            h.stop();
            return;
        }
        const int scene = test_support::azid_scene_of(g_current_level);
        const Script_ID* r = scene ? record(scene) : nullptr;
        if (!r) return;
        const std::tuple<std::string, int, int> now{g_current_level, r->m_state, r->m_step};
        if (seen.parts.empty() || seen.parts.back() != now) {
            seen.parts.push_back(now);
            std::cout << "frame " << frame << " " << g_current_level << " " << r->m_state << ":" << r->m_step
                      << " at " << DAY_TIME << " h\n";
        }
        if (PLAYER_DEATH && !seen.died_at) {
            seen.died_at = frame;
            std::cout << "the player's machine was lost at frame " << frame << ", " << DAY_TIME
                      << " h, struck by " << seen.attacker << "\n";
        }
        if (const Body* machine = as_body(player_creature()))
            if (const Node* a = machine->m_attacker.get()) seen.attacker = a->m_classname;
        note_losses(seen, frame);
        seen.hand.step(frame);
    };
}

// The parts and steps the run went through, for a failure's message.
std::string trail(const Seen& seen) {
    std::string out;
    for (const auto& [level, state, step] : seen.parts)
        out += level + " " + std::to_string(state) + ":" + std::to_string(step) + "; ";
    return out;
}

} // namespace

// The gates: the road's title card, the ally's word and the stand until half past eleven, the beasts
// struck down before they reach the gate; the talk, and the score screen asks for the cave hall.
// The stand's length is the level's: half past six to half past eleven at the level's day speed of 0.03
// hours a second, some 10900 frames with the title, the caption and the talks.
TEST(AzidRoadRuns, TheGatesLeadToTheCaveHall) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 14000});
    set_up_azid_player(game);
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(road_hand(seen, "AZID_stand.seria")), 0);
    std::cout << "gates run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    print_losses(seen);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "AZID_gates.seria"}));
    for (const auto& [state, step] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}})
        EXPECT_TRUE(seen_part(seen, "AZID_gates.seria", state, step)) << state << ":" << step;
    EXPECT_FALSE(seen_part(seen, "AZID_gates.seria", 1, 5)) << "no beast reached the gate";
    EXPECT_EQ(seen.died_at, 0) << "struck by " << seen.attacker;
    EXPECT_GT(seen.hand.beaten(), 10) << "worms and furies struck down";
    EXPECT_EQ(seen.asked, "AZID_stand.seria") << trail(seen);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The farewell's second way into the gates: from the tests' campaign profile at the bazaar's last
// chapter (tests/fixtures/BAZAAR_FAREWELL_PROFILE.seria), the hand clicks the farewell on and picks the
// AZID road's picture; the gates are held on the state the crossroad left, as above, and the score
// screen asks for the cave hall.
TEST(AzidRoadRuns, TheFarewellsSecondWayLeadsThroughTheGates) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 14000});
    set_up_azid_player(game, "BAZAAR_FAREWELL_PROFILE");
    Seen seen;
    int chosen_at = 0;
    const SceneHarness::Frame road = road_hand(seen, "AZID_stand.seria");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        road(h, frame);
        if (!seen.menu.continued_at() || g_current_level != "MELKA_bazaar.seria" || chosen_at) return;
        // The farewell's speech boxes clicked on, then the way's picture.
        if (CROSSROAD_STEP == 1 && test_support::choose_way("AZID_gates.seria"))
            chosen_at = frame;
        else if (frame % 25 == 0)
            h.click();
    }),
              0);
    std::cout << "farewell and gates run: " << seen.last_frame << " frames, " << seconds_since(start)
              << " s\n";
    print_losses(seen);
    EXPECT_GT(chosen_at, 0) << "the crossroad's pictures were shown and clicked";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_bazaar.seria",
                                                      "AZID_gates.seria"}));
    for (const auto& [state, step] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}})
        EXPECT_TRUE(seen_part(seen, "AZID_gates.seria", state, step)) << state << ":" << step;
    EXPECT_EQ(seen.died_at, 0) << "struck by " << seen.attacker;
    EXPECT_EQ(seen.asked, "AZID_stand.seria") << trail(seen);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The cave hall: its veil with the lines, the eighty seconds against worms, furies and carts, the line
// after the clock, the flight up the ramp with the victory; the score screen asks for the gallery.
TEST(AzidRoadRuns, TheCaveHallLeadsToTheGallery) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 23, .frames = 8000});
    set_up_azid_player(game, "AZID_STAND_PROFILE");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(road_hand(seen, "AZID_caves.seria")), 0);
    std::cout << "cave hall run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    print_losses(seen);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "AZID_stand.seria"}));
    for (int step : {0, 2, 3, 4}) EXPECT_TRUE(seen_part(seen, "AZID_stand.seria", 0, step)) << step;
    EXPECT_EQ(seen.died_at, 0) << "struck by " << seen.attacker;
    EXPECT_GT(seen.hand.beaten(), 5) << "worms, furies and carts struck down";
    EXPECT_EQ(seen.asked, "AZID_caves.seria") << trail(seen);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The gallery and the dead end: the three sections cleared, the arrow followed past each border, the
// victory and the score screen; the dead end's talk, its night until half past six and the thug's last
// lines; its score screen asks for the siege's night copy with the departure set to come from this road.
TEST(AzidRoadRuns, TheGalleryAndTheDeadEndLeadToTheDeparture) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 22, .frames = 14000});
    set_up_azid_player(game, "AZID_CAVES_PROFILE");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(road_hand(seen, "MELKA_assault5_humid.seria")), 0);
    std::cout << "gallery and dead end run: " << seen.last_frame << " frames, " << seconds_since(start)
              << " s\n";
    print_losses(seen);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "AZID_caves.seria",
                                                      "AZID_deadend.seria"}));
    for (int step : {0, 2, 3, 4, 5}) EXPECT_TRUE(seen_part(seen, "AZID_caves.seria", 0, step)) << step;
    EXPECT_GT(seen.hand.arrows(), 0) << "the arrow was followed";
    for (int step : {0, 1, 2, 3, 4}) EXPECT_TRUE(seen_part(seen, "AZID_deadend.seria", 0, step)) << step;
    EXPECT_GE(seen.hand.beaten(), 16) << "the gallery's worms, then the night's";
    EXPECT_EQ(seen.asked, "MELKA_assault5_humid.seria") << trail(seen);
    EXPECT_EQ(seen.departure_state, 1) << "the departure comes from the AZID road";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The road's end at the siege's night copy: from the tests' profile at the dead end, its night stood and
// its score screen clicked on; the night copy then plays the departure as this road leaves it (three
// titles, the talk, the fade) and asks for KADISH's first competition.
TEST(AzidRoadRuns, TheDeadEndsDepartureAsksForKadish) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 10000});
    set_up_azid_player(game, "AZID_DEADEND_PROFILE");
    Seen seen;
    std::vector<std::pair<int, int>> departure; // the night copy's (part, step) as they came
    const SceneHarness::Frame road = road_hand(seen, "KADISH_comp1.seria");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        road(h, frame);
        if (g_current_level != "MELKA_assault5_humid.seria" || !seen.asked.empty()) return;
        if (const Script_ID* r = record(219)) {
            const std::pair<int, int> now{r->m_state, r->m_step};
            if (departure.empty() || departure.back() != now) departure.push_back(now);
        }
        if (frame % 25 == 0) h.click();
    }),
              0);
    std::cout << "dead end and departure run: " << seen.last_frame << " frames, " << seconds_since(start)
              << " s\n";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "AZID_deadend.seria",
                                                      "MELKA_assault5_humid.seria"}));
    for (int step : {0, 1, 2, 3, 4}) EXPECT_TRUE(seen_part(seen, "AZID_deadend.seria", 0, step)) << step;
    EXPECT_EQ(departure, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(seen.asked, "KADISH_comp1.seria") << trail(seen);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The gallery drawn once its first section is cleared: the cave with the arrow pointing on. The picture
// is kept at $ZARVOLETH_AZID_SCREENSHOT when set.
TEST(AzidRoadRuns, TheGallerysArrowIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 22, .frames = 6000, .screenshot = "gallery.png"});
    set_up_azid_player(game, "AZID_CAVES_PROFILE");
    Seen seen;
    const SceneHarness::Frame hand = road_hand(seen, "AZID_deadend.seria");
    int arrow_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        if (g_current_level != "AZID_caves.seria") return;
        if (LINK4.get() && !arrow_at) arrow_at = frame;
        if (arrow_at) h.draw_from(arrow_at);
        if (arrow_at && frame > arrow_at + 20) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(arrow_at, 0) << "the first section was cleared";
    EXPECT_GT(game.lit_share("gallery.png", "ZARVOLETH_AZID_SCREENSHOT"), 0.05) << "the gallery is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The dead end drawn in its night: from the tests' profile at the dead end, the hand clicks the caption
// and the talk on, then lets the player's machine and the thug hold their posts; five seconds into the
// night, with worms out of the hole, the cave is drawn. The picture is kept at
// $ZARVOLETH_DEADEND_SCREENSHOT when set.
TEST(AzidRoadRuns, TheDeadEndsNightIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 3000, .screenshot = "deadend.png"});
    set_up_azid_player(game, "AZID_DEADEND_PROFILE");
    Seen seen;
    const SceneHarness::Frame hand = road_hand(seen, "MELKA_assault5_humid.seria");
    int night_at = 0;
    float night = 0; // game seconds into the night
    size_t worms = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        const Script_ID* r = record(229);
        if (!night_at && !(g_current_level == "AZID_deadend.seria" && r && r->m_step == 2)) {
            hand(h, frame);
            return;
        }
        if (!night_at) night_at = frame;
        night += g_game_dt;
        worms = LIST10.size();
        // Drawn from the second before the picture can be taken.
        if (night > 4) h.draw_from(frame);
        if ((night > 5 && worms > 0) || night > 20) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(night_at, 0) << "the night began";
    EXPECT_GT(worms, 0u) << "worms were out of the hole";
    EXPECT_GT(game.lit_share("deadend.png", "ZARVOLETH_DEADEND_SCREENSHOT"), 0.05) << "the cave is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace azid_road_runs_test
