// KADISH's great hall, dawn terrace and departure whole, seeded and headless, by the player's hand alone:
// from the splash the mouse is joined and the slot's campaign continued where it stands (profiles of the
// tests' campaign, made by the profile tool): the hall's challenges won, the score screens clicked on, the
// elder beaten at dawn, and the departure's question answered; KELETE asked for. No "ERROR" line. And a match
// of the hammer-ball series drawn through the offscreen driver (tests/fixtures/KADISH_SERIES_PROFILE.seria).
#include "../support/kadish_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"
#include "../support/team_match.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace kadish_hall_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::players_free;
using test_support::record;
using test_support::seconds_since;

namespace {

// Slot 1 starts from a shipped profile of the tests' campaign.
void profile_from(SceneHarness& game, const std::string& fixture) {
    const std::filesystem::path path = std::filesystem::path(ZARVOLETH_FIXTURES) / fixture;
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(path));
}

// What a run saw.
struct Seen {
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, std::pair<int, int>>> parts; // (scene, (part, step)) as they came
    int beaten = 0;
    int last_frame = 0;
    std::string asked;      // the level asked for that ends the run
    bool sun_blade = false; // the sun blade unlocked when it was asked for
    test_support::RingHand ring;
};

// The sun blade, weapon 239, in the profile's weapon lock.
constexpr uint64_t SUN_BLADE_BIT = uint64_t(1) << (239 - 198);

bool seen_part(const Seen& seen, int scene, int state, int step) {
    for (const auto& p : seen.parts)
        if (p.first == scene && p.second == std::make_pair(state, step)) return true;
    return false;
}

// The hand: it notes the parts of the scenes as they come, and plays as the hall's hand does
// (kadish_hand.h): it clicks the lines and the score screen on and answers the shown question; once its
// machine has been let go for a quarter of a second in a fight, it wins the fight. The run ends at the
// first level asked for among `ends`.
SceneHarness::Frame hand(Seen& seen, const std::vector<int>& scenes, const std::vector<std::string>& ends,
                         bool yes) {
    seen.ring = test_support::RingHand(yes ? test_support::Answer::Yes : test_support::Answer::No);
    return [&seen, scenes, ends](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!seen.menu.step(frame)) return;
        for (const std::string& end : ends)
            if (CORE_LOAD_LEVEL == end) {
                seen.asked = end;
                const Profile* p = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
                seen.sun_blade = p && (p->m_weapon_lock & SUN_BLADE_BIT);
                h.stop();
                return;
            }
        for (int id : scenes)
            if (Script_ID* r = record(id); r && r->m_level_id == id && g_current_level.find("KADISH") == 0) {
                const auto now = std::make_pair(id, std::make_pair(r->m_state, r->m_step));
                if ((seen.parts.empty() || seen.parts.back() != now) && LEVEL_INIT &&
                    std::find(seen.parts.begin(), seen.parts.end(), now) == seen.parts.end())
                    seen.parts.push_back(now);
            }
        seen.beaten += seen.ring.step(frame, test_support::RingWin::Fight, 16);
    };
}

} // namespace

// The hall's four parts: the first challenge, the knights, the talk running into the final challenge,
// each fight won by the hand, and the score screens clicked on; then the dawn terrace: the arrival's talk
// while the figures take their places, the duel with the elder won, the cage and its score screen; and the
// departure's long talk, its question answered yes: KELETE's entrance asked for, the sun blade unlocked.
TEST(KadishHallRuns, TheHallTheDawnDuelAndTheDepartureLeadToKelete) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 22, .frames = 7000});
    profile_from(game, "KADISH_HALL_PROFILE.seria");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, {260, 270, 280}, {"KELETE_entrance.seria", "KELETE_yard.seria"}, true)), 0);
    std::cout << "hall run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KADISH_hall.seria",
                                                      "KADISH_hall.seria", "KADISH_hall.seria",
                                                      "KADISH_wind.seria", "KADISH_senehirim.seria"}));
    for (const auto& [state, step] :
         std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {2, 2}, {2, 3}, {3, 1}, {4, 2}, {4, 3}, {4, 4}})
        EXPECT_TRUE(seen_part(seen, 260, state, step)) << "hall " << state << ":" << step;
    for (const auto& [state, step] :
         std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}, {1, 3}, {1, 4}, {1, 5}})
        EXPECT_TRUE(seen_part(seen, 270, state, step)) << "terrace " << state << ":" << step;
    EXPECT_TRUE(seen_part(seen, 280, 0, 2)) << "the departure's yes";
    EXPECT_GE(seen.beaten, 1 + 2 + 1 + 1) << "the challenger, the two knights, the hall's master, the elder";
    EXPECT_EQ(seen.asked, "KELETE_entrance.seria");
    EXPECT_TRUE(seen.sun_blade);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// From the dawn terrace (tests/fixtures/KADISH_WIND_PROFILE.seria): the arrival, the duel won, the cage,
// and the departure's question answered no: KELETE's yard asked for, alone, the sun blade still locked.
TEST(KadishHallRuns, TheDawnDuelWonAndTheDepartureRefusedLeadToTheYard) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 24, .frames = 3500});
    profile_from(game, "KADISH_WIND_PROFILE.seria");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, {270, 280}, {"KELETE_entrance.seria", "KELETE_yard.seria"}, false)), 0);
    std::cout << "dawn terrace run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KADISH_wind.seria",
                                                      "KADISH_senehirim.seria"}));
    for (const auto& [state, step] : std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {1, 3}, {1, 4}, {1, 5}})
        EXPECT_TRUE(seen_part(seen, 270, state, step)) << "terrace " << state << ":" << step;
    EXPECT_TRUE(seen_part(seen, 280, 0, 3)) << "the departure's no";
    EXPECT_GE(seen.beaten, 1) << "the elder";
    EXPECT_EQ(seen.asked, "KELETE_yard.seria");
    EXPECT_FALSE(seen.sun_blade);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The series whole from its first match (tests/fixtures/KADISH_SERIES_PROFILE.seria): in each match the
// hand clicks the lines on and, once its machine is let go, beats the other side of the field (the vorgal
// machines, which the line-up sets apart by team, not by faction); the first two matches lead to the next
// on a fresh load, the third pays, opens the hammer-ball mode and leads on to the white hall.
TEST(KadishHallRuns, TheSeriesThreeMatchesLeadToTheWhiteHall) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 25, .frames = 4000});
    profile_from(game, "KADISH_SERIES_PROFILE.seria");
    test_support::MenuStart menu{0, 0};
    std::vector<int> matches; // the record's part at each load of the field
    test_support::RingHand ring;
    int beaten = 0, last_frame = 0;
    bool mode_open = false;
    const auto start = std::chrono::steady_clock::now();
    const int status = game.run([&](SceneHarness& h, int frame) {
        last_frame = frame;
        if (!menu.step(frame)) return;
        if (CORE_LOAD_LEVEL == "KADISH_whitehall.seria") {
            const Profile* p = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
            mode_open = p && (p->m_mode_lock & 0x20);
            h.stop();
            return;
        }
        if (g_current_level != "KADISH_hammerball.seria") return;
        if (Script_ID* r = record(245); r && LEVEL_INIT && r->m_step == 0 &&
                                        (matches.empty() || game.loads().size() > matches.size() + 2))
            matches.push_back(r->m_state);
        beaten += ring.step(frame, test_support::RingWin::Team, 16);
    });
    std::cout << "series run: " << last_frame << " frames, " << seconds_since(start) << " s\n";
    ASSERT_EQ(status, 0);
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KADISH_hammerball.seria",
                                        "KADISH_hammerball.seria", "KADISH_hammerball.seria"}));
    EXPECT_EQ(matches, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(beaten, 1 + 2 + 2) << "one vorgal machine, then two, then two";
    EXPECT_TRUE(mode_open) << "the hammer-ball mode";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// A match of the series drawn through the offscreen driver, some seconds into the play: the player's
// machine and the vorgal machine on the field, a ball in play. Kept at $ZARVOLETH_KADISH_MATCH_SCREENSHOT.
TEST(KadishHallRuns, AMatchOfTheSeriesIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 3000, .screenshot = "match.png"});
    profile_from(game, "KADISH_SERIES_PROFILE.seria");
    test_support::MenuStart menu{0, 0};
    int play_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!menu.step(frame) || g_current_level != "KADISH_hammerball.seria") return;
        if (frame % 12 == 0) h.click();
        Script_ID* r = record(245);
        if (r && r->m_step == 4 && !play_at) play_at = frame;
        if (play_at) h.draw_from(play_at + 90 - SceneHarness::DRAWN_FRAMES);
        if (play_at && frame > play_at + 90) SceneHarness::stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(play_at, 0);
    EXPECT_GT(game.lit_share("match.png", "ZARVOLETH_KADISH_MATCH_SCREENSHOT"), 0.1);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The cage over the screen three and a half seconds after it dropped on the beaten elder: its 18 x 7 bars
// over the terrace, the closing lines done. Kept at $ZARVOLETH_KADISH_CAGE_SCREENSHOT.
TEST(KadishHallRuns, TheCageIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 24, .frames = 2500, .screenshot = "cage.png"});
    profile_from(game, "KADISH_WIND_PROFILE.seria");
    Seen seen;
    const SceneHarness::Frame hand_of = hand(seen, {270}, {"KADISH_senehirim.seria"}, true);
    int cage_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        Script_ID* r = record(270);
        if (g_current_level == "KADISH_wind.seria" && r && r->m_state == 1 && r->m_step == 5 && !cage_at)
            cage_at = frame;
        if (cage_at) {
            h.draw_from(cage_at);
            if (frame > cage_at + 56) h.stop();
            return;
        }
        hand_of(h, frame);
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(cage_at, 0) << "the cage dropped";
    EXPECT_GT(game.lit_share("cage.png", "ZARVOLETH_KADISH_CAGE_SCREENSHOT"), 0.1);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace kadish_hall_runs_test
