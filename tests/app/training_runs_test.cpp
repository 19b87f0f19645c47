// Whole seeded runs of MELKA's training arena on its shipped level with the shipped dialog file, played by
// the hand alone: from the splash the mouse is joined and the first slot's
// campaign continued, which stands at the level; the hand clicks the speech boxes and the score screen
// on and destroys the enemies in the fight's steps. The first training bout asks for the hub's alias. No
// run writes a stage value, a record's part or a body's motion.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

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

using test_support::SceneHarness;

using test_support::record;

namespace {

// The first slot's profile: the shipped default profile of a player whose campaign stands at the level.
void set_up_player(SceneHarness& game, const std::string& level) {
    std::string p = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Ilmar"}, {"m_level_file", level}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", p);
}

struct Seen {
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> steps; // the record's (part, step) as they came
    int destroyed = 0;
    std::string asked; // the first level asked other than the scene's own
    int frame = 0;
};

// The hand on the scene's level: every speech and the score screen clicked; the enemies destroyed while
// the machine is free in the steps `fight`; the run stops at the first request of another level.
SceneHarness::Frame hand(Seen& seen, int id, const std::string& own, std::vector<int> fight) {
    return [&seen, id, own, fight](SceneHarness& h, int frame) {
        if (!seen.menu.step(frame)) return;
        seen.frame = frame;
        if (g_current_level == own)
            if (Script_ID* r = record(id)) {
                const std::pair<int, int> now{r->m_state, r->m_step};
                if (seen.steps.empty() || seen.steps.back() != now) seen.steps.push_back(now);
                const bool fighting = std::find(fight.begin(), fight.end(), r->m_step) != fight.end();
                if (fighting && frame % 30 == 0) seen.destroyed += test_support::win_fight();
            }
        if (frame % 25 == 0) h.click();
        if (seen.asked.empty() && !CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != own) {
            seen.asked = CORE_LOAD_LEVEL;
            h.stop();
        }
    };
}

void report(const char* name, const SceneHarness& game, const Seen& seen,
            std::chrono::steady_clock::time_point began) {
    std::cout << "[ " << name << " ] " << seen.frame << " frames in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() << " s\n";
    (void)game;
}

// The first bout: the veil, the guide's lesson, the announcer and the booth, one scum pilot destroyed,
// the victory with the guide's praise, the score screen, which asks for the hub's alias.
TEST(TrainingRuns, TheFirstBoutIsWonAndAsksForTheHub) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 9000});
    set_up_player(game, "MELKA_fight1.seria");
    Seen seen;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, 201, "MELKA_fight1.seria", {3})), 0);
    report("training bout", game, seen, began);
    EXPECT_EQ(seen.steps, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    EXPECT_GT(seen.destroyed, 0);
    EXPECT_EQ(seen.asked, "MELKA_training.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

// The bout drawn: the arena at the booth, the scum pilot released and the player's machine, some
// seconds into the fight; and the night pit with its tethered machine and the first beast.
TEST(TrainingRuns, TheBoutAndThePitAreDrawn) {
    struct Case {
        const char* level;
        int id;
        int fight_step;
        const char* picture;
        const char* keep_in;
    } cases[] = {
        {"MELKA_fight1.seria", 201, 3, "training.png", "ZARVOLETH_TRAINING_SCREENSHOT"},
        {"MELKA_pit.seria", 218, 3, "night_pit.png", "ZARVOLETH_NIGHT_PIT_SCREENSHOT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SceneHarness game({.level = c.level, .seed = 7, .frames = 3000, .screenshot = c.picture});
        int fight_at = 0;
        const int status = game.run([&](SceneHarness& h, int frame) {
            Script_ID* r = record(c.id);
            if (!r) return;
            if (frame % 25 == 0) h.click();
            if (!fight_at && r->m_step == c.fight_step) fight_at = frame;
            if (fight_at && frame > fight_at + 200) h.stop();
        });
        if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
        ASSERT_EQ(status, 0);
        EXPECT_GT(fight_at, 0);
        EXPECT_GT(game.lit_share(c.picture, c.keep_in), 0.1) << "the ground is drawn";
        EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
    }
}

} // namespace
