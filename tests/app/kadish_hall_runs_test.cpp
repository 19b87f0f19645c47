// KADISH's late road whole, seeded and headless, by the player's hand alone: from the splash the mouse is
// joined and the slot's campaign continued where it stands (the profiles tests/fixtures/KADISH_*.seria,
// made by the profile tool). The hammer-ball series: each match won by destroying the vorgal machines,
// the score screen clicked on, the field again for the next match, and after the third the white hall
// asked for. The great hall: the first challenge, the knights, the talk and the final challenge won, the
// dawn terrace's arrival and duel, and the departure's question answered yes by a click: KELETE's
// entrance asked for; from the profile the game saved on arriving at the departure, the question answered
// no: KELETE's yard. No "ERROR" line. And a match and the cage drawn through the offscreen driver.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/scene_harness.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using test_support::SceneHarness;

namespace {

Script_ID* record(int id) {
    PM* pm = PM::instance();
    Profile* p = pm ? pm->get_profile(0) : nullptr;
    return p ? p->find_script(id) : nullptr;
}

// Slot 1 starts from a shipped profile of the tests' campaign.
void profile_from(SceneHarness& game, const std::string& fixture) {
    const std::filesystem::path path = std::filesystem::path(ZARVOLETH_FIXTURES) / fixture;
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(path));
}

bool players_free() {
    const PC* pc = dynamic_cast<const PC*>(player_creature());
    return pc && !pc->m_ai;
}

std::vector<std::string> loaded(const SceneHarness& game) {
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    return levels;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a run saw.
struct Seen {
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, std::pair<int, int>>> parts; // (scene, (part, step)) as they came
    int beaten = 0;
    int free_since = 0;
    int last_frame = 0;
    std::string asked; // the level asked for that ends the run
    std::string profile_at_departure;
};

bool seen_part(const Seen& seen, int scene, int state, int step) {
    for (const auto& p : seen.parts)
        if (p.first == scene && p.second == std::make_pair(state, step)) return true;
    return false;
}

// The hand: it clicks the lines and the score screen on and answers the shown question; once its
// machine has been let go for a second in a fight, it wins the fight. The run ends at the first level
// asked for among `ends`.
SceneHarness::Frame hand(Seen& seen, const std::vector<int>& scenes, const std::vector<std::string>& ends,
                         bool yes) {
    return [&seen, scenes, ends, yes](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!seen.menu.step(frame)) return;
        for (const std::string& end : ends)
            if (CORE_LOAD_LEVEL == end) {
                seen.asked = end;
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
        if (g_current_level == "KADISH_senehirim.seria" && seen.profile_at_departure.empty())
            seen.profile_at_departure = h.dir().read("Saves/profile_01.seria");
        if (frame % 5 == 0) test_support::answer_shown(yes);
        if (frame % 12 == 0) h.click();
        if (!players_free() || test_support::living_enemies().empty()) {
            seen.free_since = 0;
            return;
        }
        if (!seen.free_since) seen.free_since = frame;
        if (frame - seen.free_since >= 16) seen.beaten += test_support::win_fight();
    };
}

} // namespace

// The series: three matches, each won by destroying the vorgal machines, then the white hall.
TEST(KadishHallRuns, TheSeriesThreeMatchesLeadToTheWhiteHall) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 21, .frames = 7000});
    profile_from(game, "KADISH_SERIES_PROFILE.seria");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, {245}, {"KADISH_whitehall.seria"}, true)), 0);
    std::cout << "series run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KADISH_hammerball.seria",
                                        "KADISH_hammerball.seria", "KADISH_hammerball.seria"}));
    for (int match : {0, 1, 2}) EXPECT_TRUE(seen_part(seen, 245, match, 4)) << match;
    EXPECT_TRUE(seen_part(seen, 245, 2, 12)) << "the victory";
    EXPECT_EQ(seen.beaten, 1 + 2 + 2);
    EXPECT_EQ(seen.asked, "KADISH_whitehall.seria");
    Script_ID* r = record(245);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_state, 2);
    EXPECT_NE(PM::instance()->get_profile(0)->m_mode_lock & 0x20, 0) << "the hammer-ball mode opened";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The hall's four parts, the dawn terrace and the departure answered yes; then, from the profile the game
// saved on arriving at the departure, the same question answered no.
TEST(KadishHallRuns, TheHallAndTheDawnDuelLeadToBothRoadsOfTheDeparture) {
    Seen seen;
    {
        SceneHarness game({.level = "PRESCREEN.seria", .seed = 22, .frames = 16000});
        profile_from(game, "KADISH_HALL_PROFILE.seria");
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(game.run(hand(seen, {260, 270, 280}, {"KELETE_entrance.seria", "KELETE_yard.seria"}, true)),
                  0);
        std::cout << "hall run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
        EXPECT_EQ(loaded(game),
                  (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "KADISH_hall.seria",
                                            "KADISH_hall.seria", "KADISH_hall.seria", "KADISH_wind.seria",
                                            "KADISH_senehirim.seria"}));
        for (const auto& [scene, state, step] : std::vector<std::tuple<int, int, int>>{{260, 0, 2},
                                                                                       {260, 2, 2},
                                                                                       {260, 3, 1},
                                                                                       {260, 4, 2},
                                                                                       {260, 4, 4},
                                                                                       {270, 0, 2},
                                                                                       {270, 1, 3},
                                                                                       {270, 1, 5},
                                                                                       {280, 0, 1},
                                                                                       {280, 0, 2}})
            EXPECT_TRUE(seen_part(seen, scene, state, step)) << scene << " " << state << ":" << step;
        EXPECT_EQ(seen.asked, "KELETE_entrance.seria");
        EXPECT_EQ(record(280)->m_state, 1);
        EXPECT_NE(PM::instance()->get_profile(0)->m_weapon_lock & (uint64_t(1) << (239 - 198)), 0u);
        const std::string errors = game.error_log();
        EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
    }
    ASSERT_FALSE(seen.profile_at_departure.empty());
    Seen alone;
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 23, .frames = 6000});
    game.dir().write("Saves/profile_01.seria", seen.profile_at_departure);
    ASSERT_EQ(game.run(hand(alone, {280}, {"KELETE_entrance.seria", "KELETE_yard.seria"}, false)), 0);
    EXPECT_EQ(alone.asked, "KELETE_yard.seria");
    EXPECT_EQ(record(280)->m_state, 0);
    EXPECT_EQ(PM::instance()->get_profile(0)->m_weapon_lock & (uint64_t(1) << (239 - 198)), 0u);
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
        if (play_at && frame > play_at + 90) SceneHarness::stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(play_at, 0);
    EXPECT_GT(game.lit_share("match.png", "ZARVOLETH_KADISH_MATCH_SCREENSHOT"), 0.1);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The cage over the screen after the dawn duel, drawn through the offscreen driver a second after it
// began to fall. Kept at $ZARVOLETH_KADISH_CAGE_SCREENSHOT.
TEST(KadishHallRuns, TheCageIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 24, .frames = 5000, .screenshot = "cage.png"});
    profile_from(game, "KADISH_WIND_PROFILE.seria");
    Seen seen;
    const SceneHarness::Frame play = hand(seen, {270}, {"KADISH_senehirim.seria"}, true);
    int cage_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        Script_ID* r = record(270);
        if (r && r->m_state == 1 && r->m_step == 5 && g_current_level == "KADISH_wind.seria") {
            if (!cage_at) cage_at = frame;
            if (frame > cage_at + 40) SceneHarness::stop();
            return;
        }
        play(h, frame);
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(cage_at, 0) << "the cage dropped";
    EXPECT_GT(game.lit_share("cage.png", "ZARVOLETH_KADISH_CAGE_SCREENSHOT"), 0.05);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}
