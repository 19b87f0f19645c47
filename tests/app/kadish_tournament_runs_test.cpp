// KADISH's rings whole, seeded and headless, by the player's hand alone, each from a profile of the tests'
// campaign made by the profile tool and continued in the menu: the tournament's first two bouts in the
// small ring; the rotor arena's two duels and the tournament's final bout they lead back to; the arena's
// third duel; the white hall's wheeled machine and its trophy; the basket court's defence.
// The hand clicks the lines and score screens on and wins each fight by destroying the opponents once its
// machine is let go; at the basket court it whirls its tethered machine's blade. Each run
// ends at the request of the next level, with no "ERROR" line. And the rotor arena drawn through the
// offscreen driver.
#include "../support/basket_hand.h"
#include "../support/kadish_hand.h"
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
#include "physics/body.h"
#include "scenario/campaign/kadish.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace kadish_tournament_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::players_free;
using test_support::record;
using test_support::seconds_since;

namespace {

constexpr const char* SMALL = "KADISH_small.seria";
constexpr const char* LARGE = "KADISH_large.seria";
constexpr const char* WHITE_HALL = "KADISH_whitehall.seria";
constexpr const char* HALL = "KADISH_hall.seria";
constexpr const char* COURT = "KADISH_comp2.seria";
constexpr const char* STADIUM = "HAMMERBALL.seria";

// Slot 1 starts from a shipped profile of the tests' campaign.
void profile_from(SceneHarness& game, const std::string& fixture) {
    const std::filesystem::path path = std::filesystem::path(ZARVOLETH_FIXTURES) / fixture;
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(path));
}

// What a run saw.
struct Seen {
    test_support::MenuStart menu{0, 0};
    // (scene, (part, step)) as they came, each once.
    std::vector<std::pair<int, std::pair<int, int>>> parts;
    int beaten = 0;
    int last_frame = 0;
    std::string asked;   // the level asked for that ends the run
    bool trophy = false; // the white hall's trophy in the player's records when the run ended
    test_support::RingHand ring;
};

bool seen_part(const Seen& seen, int scene, int state, int step) {
    return std::find(seen.parts.begin(), seen.parts.end(),
                     std::make_pair(scene, std::make_pair(state, step))) != seen.parts.end();
}

// The hall's trophy, the weapon "tribun" (242), noted in the first profile's records.
bool trophy_noted() {
    const Profile* p = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
    return p && p->has_weapon_entry(242);
}

// How the hand wins a fight once its machine is let go.
using Win = test_support::RingWin;

// The hand: it notes the parts of the scenes as they come, and plays as the ring's hand does
// (kadish_hand.h), its fight won a second after its machine is let go. The run ends at the request of
// the level `end`.
SceneHarness::Frame hand(Seen& seen, const std::vector<int>& scenes, const std::string& end, Win win) {
    return [&seen, scenes, end, win](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!seen.menu.step(frame)) return;
        if (CORE_LOAD_LEVEL == end) {
            seen.asked = end;
            seen.trophy = trophy_noted();
            h.stop();
            return;
        }
        for (int id : scenes)
            if (Script_ID* r = record(id); r && r->m_level_id == id && LEVEL_INIT) {
                const auto now = std::make_pair(id, std::make_pair(r->m_state, r->m_step));
                if (std::find(seen.parts.begin(), seen.parts.end(), now) == seen.parts.end())
                    seen.parts.push_back(now);
            }
        seen.beaten += seen.ring.step(frame, win, 60);
    };
}

} // namespace

// The tournament's first two bouts (tests/fixtures/KADISH_SMALL_PROFILE.seria): bout 1 beside the ally
// against two scum machines, then the two grunt machines from the rim; bout 2 alone against two grunt
// machines, then three; each score screen clicked on. The second bout's asks for the rotor arena.
TEST(KadishTournamentRuns, TheFirstTwoBoutsLeadToTheRotorArena) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 31, .frames = 5000});
    profile_from(game, "KADISH_SMALL_PROFILE.seria");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, {250}, LARGE, Win::Fight)), 0);
    std::cout << "tournament run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", SMALL, SMALL}));
    for (const auto& [state, step] :
         std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 1}, {1, 2}, {1, 3}, {1, 4}})
        EXPECT_TRUE(seen_part(seen, 250, state, step)) << "tournament " << state << ":" << step;
    EXPECT_EQ(seen.beaten, 2 + 2 + 2 + 3) << "two waves of each bout";
    EXPECT_EQ(seen.asked, LARGE);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The rotor arena's two duels (tests/fixtures/KADISH_LARGE_PROFILE.seria): the scum machine, then the
// grunt machine with the blade, among the spinning rotors; the second duel's score screen leads back to
// the small ring, where the tournament's final bout against the two champions leads on to the great hall.
TEST(KadishTournamentRuns, TheRotorDuelsAndTheFinalBoutLeadToTheHall) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 32, .frames = 6000});
    profile_from(game, "KADISH_LARGE_PROFILE.seria");
    Seen seen;
    const SceneHarness::Frame duels = hand(seen, {240, 250}, HALL, Win::Duel);
    const SceneHarness::Frame bouts = hand(seen, {240, 250}, HALL, Win::Fight);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(
        game.run([&](SceneHarness& h, int frame) { (g_current_level == LARGE ? duels : bouts)(h, frame); }),
        0);
    std::cout << "rotor arena run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", LARGE, LARGE, SMALL}));
    for (const auto& [state, step] : std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}})
        EXPECT_TRUE(seen_part(seen, 240, state, step)) << "rotors " << state << ":" << step;
    for (const auto& [state, step] : std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}})
        EXPECT_TRUE(seen_part(seen, 250, state, step)) << "final bout " << state << ":" << step;
    EXPECT_EQ(seen.beaten, 1 + 1 + 2) << "the scum machine, the blade, the two champions";
    EXPECT_EQ(seen.asked, HALL);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The rotor arena's third duel (tests/fixtures/KADISH_THIRD_DUEL_PROFILE.seria), reached by the road of a
// paid continue in the tournament's second bout: the two grunt machines with axes beaten, and the score
// screen leads back to the small ring, where the tournament's final bout waits, rather than into the
// arena again.
TEST(KadishTournamentRuns, TheThirdRotorDuelLeadsBackToTheSmallRing) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 35, .frames = 3000});
    profile_from(game, "KADISH_THIRD_DUEL_PROFILE.seria");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, {240}, SMALL, Win::Duel)), 0);
    std::cout << "third duel run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", LARGE}));
    for (const auto& [state, step] : std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}, {2, 4}})
        EXPECT_TRUE(seen_part(seen, 240, state, step)) << "rotors " << state << ":" << step;
    EXPECT_EQ(seen.beaten, 2) << "the two grunt machines with axes";
    EXPECT_EQ(seen.asked, SMALL);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The white hall (tests/fixtures/KADISH_WHITEHALL_PROFILE.seria): the host's talk, the wheeled machine
// beaten, the trophy noted in the player's records and the score screen clicked on: the great hall asked
// for.
TEST(KadishTournamentRuns, TheWhiteHallsMachineBeatenLeadsToTheHall) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 33, .frames = 3000});
    profile_from(game, "KADISH_WHITEHALL_PROFILE.seria");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, {255}, HALL, Win::Fight)), 0);
    std::cout << "white hall run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", WHITE_HALL}));
    for (const auto& [state, step] : std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}})
        EXPECT_TRUE(seen_part(seen, 255, state, step)) << "white hall " << state << ":" << step;
    EXPECT_EQ(seen.beaten, 1) << "the wheeled machine";
    EXPECT_TRUE(seen.trophy);
    EXPECT_EQ(seen.asked, HALL);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The basket court (tests/fixtures/KADISH_COURT_PROFILE.seria): the rules and the caption pass, and the
// hand whirls its tethered machine's blade round to each basket it foresees (basket_hand.h), leans the
// hull toward one that passes wide and steps it aside from one that would land on it, until the fame
// reaches the goal without the machine lost; the score screen clicked on asks for the stadium.
// A smashed basket is three fame (the court weighs the crowd's rewards 2.5) and a missed one raises the
// goal by one. Falling freely from the throwing line a basket passes the post's height about a third of
// its throwing point's distance to the side, so those thrown from more than some 250 aside pass beyond
// the blade's sweep; and the machine (health 5) is held at its low mark by a basket's first firm contact
// and broken by the next one's, after which the court starts again. The game is therefore won at a few
// seeds only: of seeds 0 to 99 (6000 frames) the hand wins 33 and 37 with its first machine, and 67 after
// losing two; the other seeds lose the machine one to five times. Seed 37 is won by frame 1899.
TEST(KadishTournamentRuns, TheBasketDefenceWonLeadsToTheStadium) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 37, .frames = 3000});
    profile_from(game, "KADISH_COURT_PROFILE.seria");
    test_support::MenuStart menu{0, 0};
    test_support::BasketHand baskets;
    std::vector<std::pair<int, int>> parts;
    std::string asked;
    int last_frame = 0, goal = 0, fame = 0, machines_lost = 0;
    bool had_machine = false;
    const auto start = std::chrono::steady_clock::now();
    const int status = game.run([&](SceneHarness& h, int frame) {
        last_frame = frame;
        if (!menu.step(frame)) return;
        if (g_current_level == COURT) goal = INT1, fame = STAGE_SCORE;
        const bool has_machine = player_creature() != nullptr;
        machines_lost += had_machine && !has_machine;
        had_machine = has_machine;
        if (CORE_LOAD_LEVEL == STADIUM) {
            asked = STADIUM;
            h.stop();
            return;
        }
        if (g_current_level != COURT) return;
        Script_ID* r = record(231);
        if (!r) return;
        const std::pair<int, int> now{r->m_state, r->m_step};
        if (std::find(parts.begin(), parts.end(), now) == parts.end()) parts.push_back(now);
        if (r->m_state == 1 && r->m_step == 2 && players_free())
            baskets.step();
        else if (frame % 12 == 0)
            h.click();
    });
    std::cout << "basket court run: " << last_frame << " frames, " << seconds_since(start) << " s, "
              << baskets.thrown() << " baskets thrown, " << goal - 25 << " missed, fame " << fame << ", "
              << machines_lost << " machines lost\n";
    ASSERT_EQ(status, 0);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", COURT}));
    for (const auto& [state, step] : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}})
        EXPECT_TRUE(std::find(parts.begin(), parts.end(), std::make_pair(state, step)) != parts.end())
            << "court " << state << ":" << step;
    EXPECT_TRUE(std::find(parts.begin(), parts.end(), std::make_pair(1, 4)) == parts.end()) << "not lost";
    EXPECT_EQ(machines_lost, 0);
    EXPECT_EQ(asked, STADIUM);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The rotor arena drawn in its first duel a second and a half after the player was let go: the ring,
// the five rotors turning, the booth above. Kept at $ZARVOLETH_ROTORS_SCREENSHOT.
TEST(KadishTournamentRuns, TheRotorArenaIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 32, .frames = 3000, .screenshot = "rotors.png"});
    profile_from(game, "KADISH_LARGE_PROFILE.seria");
    test_support::MenuStart menu{0, 0};
    int fight_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!menu.step(frame) || g_current_level != LARGE) return;
        Script_ID* r = record(240);
        if (r && r->m_step == 2 && !fight_at) fight_at = frame;
        if (fight_at) {
            h.draw_from(fight_at + 90 - SceneHarness::DRAWN_FRAMES);
            if (frame > fight_at + 90) h.stop();
            return;
        }
        if (frame % 12 == 0) h.click();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(fight_at, 0) << "the duel began";
    EXPECT_GT(game.lit_share("rotors.png", "ZARVOLETH_ROTORS_SCREENSHOT"), 0.1);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace kadish_tournament_runs_test
