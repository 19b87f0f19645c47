// Whole seeded runs of GAIAR's meadow and shaft on their shipped levels with the shipped dialog file,
// played by the hand alone: it clicks the speech boxes and the score screen on, beats the companion in
// the sparring and the duel once the players are let go, destroys the worms of a wave, and picks the
// crossroad's way by its button. The meadow's first visit loads the meadow again at the duel; the won
// duel's crossroad leads to the shaft through the score screen; the shaft's upper wave loads its lower
// one, whose end leads back to the meadow; the meadow's third visit sends the companion off and asks for
// the escort. No run writes a stage value, a record's part or a body's motion.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/pc.h"
#include "core/character.h"
#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace gaiar_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::players_free;
using test_support::record;

namespace {

// The first slot's profile: a player whose campaign stands at the level. The run starts at the splash;
// the hand joins and continues the slot in the menu.
void set_up_player(SceneHarness& game, const std::string& level) {
    std::string p = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Ilmar"}, {"m_level_file", level}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", p);
}

// The first slot holds a saved game the profile tool writes (tests/fixtures/<name>.seria).
void start_from_saved_game(SceneHarness& game, const std::string& name) {
    game.dir().write(
        "Saves/profile_01.seria",
        test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) / (name + ".seria")));
}

// What a run saw: the steps of each visit of the scene (part and step, in order) and the levels asked.
struct Seen {
    std::vector<std::pair<int, int>> steps;
    int beaten = 0; // companions beaten in the sparring and the duel
    int worms = 0;  // worms destroyed
    bool chose = false;
    std::string stopped_at; // the first level asked that the run does not follow
    std::string level_file; // the profile's level then
    test_support::MenuStart menu{0, 0};
};

// The hand in the meadow and the shaft. `way` is the crossroad's pick; the run stops at the first
// request of a level other than the meadow and the shaft (or of the level `stop_at`).
SceneHarness::Frame hand(Seen& seen, const std::string& way, const std::string& stop_at = "") {
    return [&seen, way, stop_at](SceneHarness& h, int frame) {
        if (!seen.menu.step(frame)) return;
        for (int id : {206, 203})
            if (Script_ID* r = record(id); r && g_current_level == r->NAME + ".seria") {
                // A part raised as the scene leaves shows at the next load.
                const std::pair<int, int> now{r->m_state, r->m_step};
                if (seen.steps.empty() || seen.steps.back().second != now.second) seen.steps.push_back(now);
                if (frame % 30 == 0 && players_free()) {
                    if (id == 206 &&
                        ((r->m_state == 0 && r->m_step == 4) || (r->m_state == 1 && r->m_step == 2)))
                        seen.beaten += test_support::win_duel();
                    if (id == 203 && r->m_step == 2) seen.worms += test_support::win_fight();
                }
            }
        if (frame % 25 == 0) h.click();
        if (!seen.chose && CROSSROAD_STEP == 1 && test_support::choose_way(way)) seen.chose = true;
        const std::string& asked = CORE_LOAD_LEVEL;
        if (seen.stopped_at.empty() && !asked.empty() &&
            (asked == stop_at || (asked != "GAIAR_training.seria" && asked != "GAIAR_post.seria"))) {
            seen.stopped_at = asked;
            if (PM* pm = PM::instance(); pm && pm->get_profile(0))
                seen.level_file = pm->get_profile(0)->m_level_file;
            h.stop();
        }
    };
}

// The first two visits of the meadow: the veils and the talk, the sparring beaten, the meadow again at
// the duel, the duel won, the evening talk, the crossroad picked and the score screen, which asks for
// the pick.
TEST(GaiarRuns, TheMeadowsFirstTwoVisitsLeadThroughTheCrossroadToThePick) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 14000});
    set_up_player(game, "GAIAR_training.seria");
    Seen seen;
    ASSERT_EQ(game.run(hand(seen, "GAIAR_saiady.seria")), 0);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria",
                                                      "GAIAR_training.seria", "GAIAR_training.seria"}));
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                                       {0, 5}, {1, 0}, {1, 1}, {1, 2}, {1, 4}};
    EXPECT_EQ(seen.steps, expected);
    EXPECT_EQ(seen.beaten, 2) << "the sparring partner and the duel's";
    EXPECT_TRUE(seen.chose);
    EXPECT_EQ(seen.stopped_at, "GAIAR_saiady.seria");
    EXPECT_EQ(seen.level_file, "GAIAR_saiady.seria") << "the profile stands at the pick";
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

// The shaft: the upper wave's talk, a minute of worms, the companion back at the player's side and the
// lower wave loaded at once; the meeting point, two minutes of worms, the companion's praise when it is
// near, the victory and the score screen, which asks for the meadow.
TEST(GaiarRuns, TheShaftsTwoWavesEndWithTheScoreScreenThatAsksForTheMeadow) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 18000});
    set_up_player(game, "GAIAR_post.seria");
    Seen seen;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, "", "GAIAR_training.seria")), 0);
    std::cout << "[ shaft ] " << game.requests().back().frame << " frames in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() << " s\n";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "GAIAR_post.seria",
                                                      "GAIAR_post.seria"}));
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0},
                                                       {1, 1}, {1, 2}, {1, 3}, {1, 4}};
    EXPECT_EQ(seen.steps, expected);
    EXPECT_GT(seen.worms, 0);
    EXPECT_EQ(seen.stopped_at, "GAIAR_training.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

// The third visit, from the saved game of a campaign standing there (the shaft's waves behind it): no
// player; the companion, armed anew, passes the centre, says farewell and flies off; the escort is asked
// for, and the profile keeps the companion's new arms.
TEST(GaiarRuns, TheMeadowsThirdVisitSendsTheCompanionOffAndAsksForTheEscort) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 8000});
    start_from_saved_game(game, "GAIAR_FAREWELL_PROFILE");
    Seen seen;
    int weapon = 0, plates = 0;
    size_t players = 99;
    ASSERT_EQ(game.run([&, play = hand(seen, "")](SceneHarness& h, int frame) {
        play(h, frame);
        players = g_players.size();
        if (PM* pm = PM::instance())
            if (Character* c = pm->find_character(3)) {
                weapon = c->m_weap1;
                plates = c->m_plates;
            }
    }),
              0);
    EXPECT_EQ(seen.steps, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(seen.stopped_at, "GAIAR_escort.seria");
    EXPECT_EQ(players, 0u);
    EXPECT_EQ(weapon, 82);
    EXPECT_EQ(plates, 3);
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

} // namespace

} // namespace gaiar_runs_test
