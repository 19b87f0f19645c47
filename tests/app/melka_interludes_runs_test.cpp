// Whole seeded runs of MELKA's quiet scenes on their shipped levels with the shipped dialog file, played by
// the hand alone: it joins and continues the first slot in the menu and clicks the speech boxes on. The
// dusk terrace's first visit ends at the pit master's bout, and the profile the game saves then stands at
// the question; from the saved game the profile tool writes for a campaign standing there, the hand answers
// it both ways: yes asks for the night pit and raises its record, no asks for the training ground. The
// departure's night ends at KADISH's first competition. The supply stop opens the shop, and the hand's click
// on its exit asks for the profile's level. No run writes a stage value, a record's part or a body's motion.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace melka_interludes_runs_test {

using test_support::SceneHarness;

using test_support::loaded;

namespace {

constexpr int DUSK = 214, PIT = 218;
constexpr int QUESTION = 35, QUESTION_LINE = 28;

Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}
Script_ID* record(int id) {
    Profile* p = first_profile();
    return p ? p->find_script(id) : nullptr;
}

// The first slot's profile, the shipped default profile of a player whose campaign stands at the level.
// The run starts at the splash; the hand joins and continues the slot.
void set_up_player(SceneHarness& game, const std::string& level) {
    std::string text = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Ilmar"}, {"m_level_file", level}})
        text = std::regex_replace(text, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", text);
}

// What a run saw: the steps of the scene's record (part and step, in order) and where it ended.
struct Seen {
    int scene = 0;
    std::vector<std::pair<int, int>> steps;
    std::string asked;     // the first level asked for
    int pit_state = -1;    // the night pit's part then
    int frames = 0;        // frames until the request
    bool answered = false; // the question was answered
    bool saved = false;    // the game saved the profiles at the request
    test_support::MenuStart menu{0, 0};
};

// The hand: speeches clicked on every 25 frames, the question answered by `yes`; the run ends at the
// first level asked for. With `save`, the game saves the players' progress there, as a level change does
// before it loads the next level.
SceneHarness::Frame hand(Seen& seen, bool yes = true, bool save = false) {
    return [&seen, yes, save](SceneHarness& h, int frame) {
        if (!seen.menu.step(frame)) return;
        const Script_ID* r = record(seen.scene);
        const bool in_scene = r && g_current_level == r->NAME + ".seria";
        if (in_scene && seen.asked.empty()) {
            const std::pair<int, int> now{r->m_state, r->m_step};
            if (seen.steps.empty() || seen.steps.back() != now) seen.steps.push_back(now);
        }
        DM* dm = DM::instance();
        const Dialog* question = dm ? dm->get_dialog(QUESTION) : nullptr;
        // The line on screen is the one before the dialog's current line.
        const bool asking = seen.scene == DUSK && question && question->m_play_state == 1 &&
                            question->m_line == QUESTION_LINE + 1;
        if (asking) {
            if (frame % 10 == 0 && test_support::answer_shown(yes)) seen.answered = true;
        } else if (frame % 25 == 0) {
            h.click();
        }
        if (in_scene && seen.asked.empty() && !CORE_LOAD_LEVEL.empty()) {
            seen.asked = CORE_LOAD_LEVEL;
            seen.frames = frame;
            if (const Script_ID* pit = record(PIT)) seen.pit_state = pit->m_state;
            if (save) seen.saved = PM::instance() && PM::instance()->save();
            h.stop();
        }
    };
}

double seconds_since(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The dusk terrace's first visit: the titles, the talk, the first speaker's walk to the spot and its last
// lines, the view rising into the dark; the pit master's bout is asked for and the record stands at its
// next part, which the profile the game saves there keeps.
TEST(MelkaInterludeRuns, TheDuskTerracesFirstVisitLeadsToTheBout) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 6000});
    set_up_player(game, "MELKA_training_humid.seria");
    Seen seen{.scene = DUSK};
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, true, true)), 0);
    std::cout << "[ dusk, first visit ] " << seen.frames << " frames in " << seconds_since(began) << " s\n";
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_training_humid.seria"}));
    EXPECT_EQ(seen.steps, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}}));
    EXPECT_EQ(seen.asked, "MELKA_pit2.seria");
    EXPECT_EQ(seen.pit_state, 0);
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
    ASSERT_TRUE(seen.saved);
    const std::string saved_profile = game.dir().read("Saves/profile_01.seria");
    EXPECT_NE(saved_profile.find("m_level_file=MELKA_pit2.seria"), std::string::npos);
    EXPECT_TRUE(std::regex_search(saved_profile, std::regex("ID=214\r?\n(?:[^\n]*\n){6}m_state=1\r?\n")))
        << "the terrace's record stands at its question";
}

// The terrace's question, from the saved game of a campaign that comes back to it (the profile tool's,
// the pit master's bout behind it): the hand's yes asks for the night pit one bout on, its no for the
// training ground with the pit left alone.
struct Answer {
    bool yes;
    const char* asked;
    int pit_state;
};

class DuskQuestion : public ::testing::TestWithParam<Answer> {};

TEST_P(DuskQuestion, TheAnswerChoosesTheNextLevel) {
    const Answer& a = GetParam();
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 6000});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "MELKA_DUSK_QUESTION_PROFILE.seria"));
    Seen seen{.scene = DUSK};
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, a.yes)), 0);
    std::cout << "[ dusk, question ] " << seen.frames << " frames in " << seconds_since(began) << " s\n";
    EXPECT_EQ(seen.steps, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, a.yes ? 2 : 3}, {1, 4}}));
    EXPECT_TRUE(seen.answered);
    EXPECT_EQ(seen.asked, a.asked);
    EXPECT_EQ(seen.pit_state, a.pit_state);
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

INSTANTIATE_TEST_SUITE_P(MelkaInterludeRuns, DuskQuestion,
                         ::testing::Values(Answer{true, "MELKA_pit.seria", 1},
                                           Answer{false, "MELKA_training.seria", 0}),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param.yes ? "yes" : "no");
                         });

// MELKA's last night from the siege: the last title, the player's farewell and the guide's answer, the
// fade; KADISH's first competition is asked for.
TEST(MelkaInterludeRuns, TheDepartureAsksForKadishsFirstCompetition) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 4000});
    set_up_player(game, "MELKA_assault5_humid.seria");
    Seen seen{.scene = 219};
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen)), 0);
    std::cout << "[ departure ] " << seen.frames << " frames in " << seconds_since(began) << " s\n";
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_assault5_humid.seria"}));
    EXPECT_EQ(seen.steps, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 9}}));
    EXPECT_EQ(seen.asked, "KADISH_comp1.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

// The supply stop: the shop opens by itself; the hand points at its exit and clicks, and the level the
// profile stands at is asked for.
TEST(MelkaInterludeRuns, TheSupplyStopsShopClosesByItsExit) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 3000});
    set_up_player(game, "supply.seria");
    Seen seen{.scene = 400};
    bool clicked = false;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&, play = hand(seen)](SceneHarness& h, int frame) {
        if (g_current_level == "supply.seria" && STATE == 3 && !clicked)
            clicked = test_support::click_widget("MINI_EXIT");
        play(h, frame);
    }),
              0);
    std::cout << "[ supply ] " << seen.frames << " frames in " << seconds_since(began) << " s\n";
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "supply.seria"}));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(seen.asked, "supply.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

} // namespace

namespace {

// The dusk terrace drawn through the offscreen driver in its talk, the speakers on the floor with a speech
// box up.
TEST(MelkaInterludeRuns, TheDuskTerracesTalkIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 4000, .screenshot = "dusk.png"});
    set_up_player(game, "MELKA_training_humid.seria");
    Seen seen{.scene = DUSK};
    int talk_from = 0;
    const int status = game.run([&, play = hand(seen)](SceneHarness& h, int frame) {
        play(h, frame);
        const Script_ID* r = record(DUSK);
        if (!r || g_current_level != "MELKA_training_humid.seria" || r->m_step != 2) return;
        if (!talk_from) talk_from = frame;
        h.draw_from(talk_from + 90 - SceneHarness::DRAWN_FRAMES);
        if (frame - talk_from == 90) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(talk_from, 0);
    EXPECT_GT(game.lit_share("dusk.png", "ZARVOLETH_DUSK_SCREENSHOT"), 0.1) << "the terrace is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

} // namespace

} // namespace melka_interludes_runs_test
