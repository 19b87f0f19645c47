// The duel ground whole, seeded and headless, by the player's hand alone: from the splash the mouse is
// joined and the first slot's campaign continued, which stands on GAIAR_saiady. There the veils and the
// talk are clicked through, the hand beats the one duellist, the score screen is clicked on and the same
// ground loads again for the tournament: five duellists beaten in turn, the raiders come and talk, and the
// score screen asks for the bay. No "ERROR" line.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/creature.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace duels_run_test {

using test_support::SceneHarness;

using test_support::record;

namespace {

// Slot 1's profile: a player in a campaign that stands on the duel ground.
std::string duellist_profile(const std::string& default_profile) {
    std::string p = default_profile;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Duellist"}, {"m_level_file", "GAIAR_saiady.seria"}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    return p;
}

// The duel in the ring won: its duellist, an enemy of the player's side, destroyed. The fighters waiting
// at their posts are of the duellists' faction too, but not in this duel.
int beat_the_duellist() {
    int beaten = 0;
    for (Creature* c : test_support::living_enemies())
        if (test_support::listed(LIST5, c)) {
            c->destroy();
            ++beaten;
        }
    return beaten;
}

// What the run showed.
struct Seen {
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> parts; // the record's (part, step) as they came
    int duels_beaten = 0;
    std::vector<std::pair<int, int>> duels_started; // the part and INT1 as each duel began
    size_t raiders = 0;
    std::string asked; // the first level asked for other than the duel ground
};

void note(Seen& seen, const Script_ID& r) {
    const std::pair<int, int> now{r.m_state, r.m_step};
    if (seen.parts.empty() || seen.parts.back() != now) seen.parts.push_back(now);
}

} // namespace

TEST(DuelsRun, TheDuelTheTournamentAndTheRaidLeadToTheBay) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 12000});
    game.dir().write("Saves/profile_01.seria",
                     duellist_profile(game.dir().read("Saves/default_profile.seria")));
    Seen seen;
    const auto began = std::chrono::steady_clock::now();
    int last_frame = 0;
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        last_frame = frame;
        if (!seen.menu.continued_at()) {
            seen.menu.step(frame);
            return;
        }
        if (g_current_level != "GAIAR_saiady.seria") return;
        Script_ID* r = record(202);
        if (!r) return;
        note(seen, *r);
        if (!CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != "GAIAR_saiady.seria" && seen.asked.empty()) {
            seen.asked = CORE_LOAD_LEVEL;
            h.stop();
            return;
        }
        // Every speech is clicked on; the score screen's board once its prompt is up.
        if (frame % 10 == 0) test_support::answer_shown(true);
        if (STATE >= 5 && STATE <= 9 && frame % 30 == 0) h.click();
        // The duel of the ring: the hand beats the duellist once the duel has begun.
        if (r->m_step == 2 && r->m_state >= 1) {
            const std::pair<int, int> duel{r->m_state, INT1};
            if (seen.duels_started.empty() || seen.duels_started.back() != duel)
                seen.duels_started.push_back(duel);
            if (frame % 20 == 0) seen.duels_beaten += beat_the_duellist();
        }
        if (r->m_state == 2 && r->m_step >= 6) seen.raiders = std::max(seen.raiders, LIST7.size());
    }),
              0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "duel ground run: " << last_frame << " frames, " << seconds << " s; loads:";
    for (const auto& l : game.loads()) std::cout << " " << l.level << "@" << l.frame;
    std::cout << "\n";

    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "GAIAR_saiady.seria",
                                                "GAIAR_saiady.seria"}));
    // The first visit: the title, the veil, the talk, then the duel from its step 1, its victory; the
    // second: the veil, the five duels, the end of the tournament and the raid.
    auto seen_part = [&](int state, int step) {
        return std::find(seen.parts.begin(), seen.parts.end(), std::make_pair(state, step)) !=
               seen.parts.end();
    };
    for (const auto& [state, step] : std::vector<std::pair<int, int>>{{0, 0},
                                                                      {0, 1},
                                                                      {0, 2},
                                                                      {1, 1},
                                                                      {1, 2},
                                                                      {1, 4},
                                                                      {2, 0},
                                                                      {2, 1},
                                                                      {2, 2},
                                                                      {2, 4},
                                                                      {2, 5},
                                                                      {2, 6},
                                                                      {2, 7}})
        EXPECT_TRUE(seen_part(state, step)) << state << ":" << step;
    EXPECT_FALSE(seen_part(1, 0)) << "the first duel's veil is not shown twice";
    EXPECT_FALSE(seen_part(1, 3)) << "the first duel was not lost";
    EXPECT_FALSE(seen_part(2, 3)) << "no duel of the tournament was lost";
    EXPECT_EQ(seen.duels_started,
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}))
        << "the first visit's duel, then the tournament's five";
    EXPECT_EQ(seen.duels_beaten, 6);
    EXPECT_EQ(seen.raiders, 3u);
    EXPECT_EQ(seen.asked, "GAIAR_bay.seria");
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

} // namespace duels_run_test
