// A seeded run of the hunt: three rounds on the hunting ground, each ended by the crowd's reward reaching
// its quota and answered "yes", the way to the keep, the polyp boss beaten, and the hunt day risen on the
// way back to the menu; no "ERROR" line on the way.
#include "../support/no_errors.h"
#include "../support/pushed_fight.h"
#include "../support/scene_harness.h"

#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/game_task.h"
#include "scenario/score_screen_state.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using test_support::SceneHarness;

namespace {

TEST(HuntRun, ThreeRoundsTheKeepAndTheBossRaiseTheHuntDay) {
    SceneHarness game({.level = "GRIM.seria", .seed = 5, .frames = 3000});
    int day_before = -1, day_after = -1;
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        PM* pm = PM::instance();
        Profile* p = pm ? pm->get_profile(0) : nullptr;
        // The hunt mode's start as the menu makes it: GAME_MODE 3, the mouse on the first slot, the hunting
        // ground loaded.
        if (frame == 1) {
            GAME_MODE = 3;
            test_support::mice_drive_first_profile();
            CORE_LOAD_LEVEL = "GRIM.seria";
        }
        if (frame == 1 && p) day_before = p->m_huntday;
        // The menu reads the profiles anew; the day is taken before that.
        if (p && LIST9.size() == 2) day_after = std::max(day_after, p->m_huntday);
        h.answer(2);
        // In the keep the player flies off toward the boss's spot, which wakes it.
        if (LIST9.size() == 2 && LIST8.empty())
            if (Body* pc = as_body(player_creature())) {
                pc->position() += Vec2(20, 0);
                pc->old_position() += Vec2(20, 0);
            }
        // The crowd pays out the quota at once; the boss falls as soon as it is up.
        STAGE_REWARD = 1000;
        for (Link& l : LIST5)
            if (Body* b = as_body(l.get()); b && LIST8.size() == 1) sg_kill(b);
        // The player clicks each of the board's new entries away (the weapon's is shown until then).
        if (STATE == 4 && frame % 30 == 0)
            if (auto* entry = dynamic_cast<Replica*>(g_speech_bubble.get())) entry->click(true, nullptr);
        // The score screen's board has counted: the player clicks it on.
        if (day_after > day_before && STATE == 9 && frame % 30 == 0) h.click();
    }),
              0);
    GAME_MODE = 0;
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels,
              (std::vector<std::string>{"GRIM.seria", "GRIM.seria", "GRIM_keep.seria", "MENUE.seria"}));
    EXPECT_EQ(day_after, day_before + 1);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace
