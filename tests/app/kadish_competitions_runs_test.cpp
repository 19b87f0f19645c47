// KADISH's first competition whole, seeded and headless, by the player's hand alone, from the tests'
// campaign profile standing at the throwing field (tests/fixtures/KADISH_PROFILE.seria, made by the
// profile tool), continued in the menu: the interlude's captions pass, the rules and the judge's lines are
// clicked through, the hand swings the machine's mace through the targets until at most one stands, and
// the score screen clicked on asks for the basket court. No "ERROR" line. And the throwing contest drawn
// through the offscreen driver.
#include "../support/campaign_hand.h"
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

namespace kadish_competitions_runs_test {

using test_support::SceneHarness;

using test_support::players_free;
using test_support::record;
using test_support::seconds_since;

namespace {

constexpr const char* FIELD = "KADISH_comp1.seria";
constexpr const char* COURT = "KADISH_comp2.seria";

struct Seen {
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> field_parts;
    std::vector<std::string> asked; // the levels asked for, in order
    int last_frame = 0;
    test_support::ThrowingHand hand;
};

void note(std::vector<std::pair<int, int>>& parts, const Script_ID* r) {
    const std::pair<int, int> now{r->m_state, r->m_step};
    if (parts.empty() || parts.back() != now) parts.push_back(now);
}

SceneHarness::Frame competition_hand(Seen& seen, int stop_after_asks) {
    return [&seen, stop_after_asks](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!seen.menu.step(frame)) return;
        const bool ours = g_current_level == FIELD || g_current_level == COURT;
        if (ours && !CORE_LOAD_LEVEL.empty() &&
            (seen.asked.empty() || seen.asked.back() != CORE_LOAD_LEVEL)) {
            seen.asked.push_back(CORE_LOAD_LEVEL);
            if (int(seen.asked.size()) >= stop_after_asks) {
                h.stop();
                return;
            }
        }
        if (g_current_level != FIELD) {
            if (STATE >= 5 && STATE <= 9 && frame % 30 == 0) h.click();
            return;
        }
        if (Script_ID* r = record(230)) note(seen.field_parts, r);
        seen.hand.step(frame);
    };
}

std::filesystem::path kadish_profile() {
    return std::filesystem::path(ZARVOLETH_FIXTURES) / "KADISH_PROFILE.seria";
}

bool seen_part(const std::vector<std::pair<int, int>>& parts, int state, int step) {
    return std::find(parts.begin(), parts.end(), std::make_pair(state, step)) != parts.end();
}

} // namespace

TEST(KadishCompetitionsRuns, TheThrowingContestWonLeadsToTheBasketCourt) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 23, .frames = 4000});
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(kadish_profile()));
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(competition_hand(seen, 1)), 0);
    std::cout << "throwing contest run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", FIELD}));
    for (const auto& [state, step] :
         std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 5}})
        EXPECT_TRUE(seen_part(seen.field_parts, state, step)) << "field " << state << ":" << step;
    EXPECT_FALSE(seen_part(seen.field_parts, 1, 6)) << "the contest was not lost";
    EXPECT_EQ(seen.asked, (std::vector<std::string>{COURT}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The throwing contest drawn a second after the machine was let go: the field, the judge, the targets and
// the machine with its mace. The picture is kept at $ZARVOLETH_THROWING_SCREENSHOT when set.
TEST(KadishCompetitionsRuns, TheThrowingContestIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 23, .frames = 4000, .screenshot = "throwing.png"});
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(kadish_profile()));
    Seen seen;
    const SceneHarness::Frame hand = competition_hand(seen, 1);
    int contest_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        Script_ID* r = record(230);
        if (g_current_level != FIELD || !r) return;
        if (r->m_state == 1 && r->m_step == 2 && !contest_at) contest_at = frame;
        if (contest_at) h.draw_from(contest_at);
        if (contest_at && frame > contest_at + 60) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(contest_at, 0) << "the contest began";
    EXPECT_GT(game.lit_share("throwing.png", "ZARVOLETH_THROWING_SCREENSHOT"), 0.05) << "the field is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace kadish_competitions_runs_test
