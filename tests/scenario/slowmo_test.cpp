// Slow motion and its return to normal speed, and the crowd's pay and fines.
#include "actors/pc.h"
#include "core/config.h"
#include "core/stage.h"
#include "scenario/crowd_reward.h"
#include "scenario/game_task.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "../support/fresh_level.h"

#include <gtest/gtest.h>

namespace slowmo_test {

TEST(SlowMotion, HoldsInRealTimeThenRampsBackToExactlyOne) {
    test_support::FreshLevel level;
    CORE_TIMEWRAP = 0.3f;
    g_slowmo_timer = 3.9f;
    // The game step is the real step times the time scale: 3.9 s of real time at 0.3.
    const float real = 0.05f;
    float t = 0;
    while (g_slowmo_from == 0 && t < 10) {
        slowmo_step(real * CORE_TIMEWRAP);
        t += real;
        if (g_slowmo_from == 0) {
            EXPECT_FLOAT_EQ(CORE_TIMEWRAP, 0.3f);
        }
    }
    EXPECT_NEAR(t, 3.9f, real + 1e-3);
    EXPECT_FLOAT_EQ(g_slowmo_from, 0.3f);
    EXPECT_FLOAT_EQ(g_slowmo_timer, 2);
    float last = CORE_TIMEWRAP;
    int frames = 0;
    while (g_slowmo_timer != 0 && frames < 1000) {
        slowmo_step(real * CORE_TIMEWRAP);
        EXPECT_GE(CORE_TIMEWRAP, last) << "the ramp only rises";
        EXPECT_LE(CORE_TIMEWRAP, 1.0f);
        last = CORE_TIMEWRAP;
        ++frames;
    }
    EXPECT_NEAR(frames * real, 2, 0.1f) << "the ramp takes 2 s of real time";
    slowmo_step(real);
    EXPECT_EQ(CORE_TIMEWRAP, 1.0f) << "exactly 1 again";
    EXPECT_EQ(g_slowmo_from, 0);
    // A stopped game (a menu) holds the slow motion where it is.
    CORE_TIMEWRAP = 0.3f;
    g_slowmo_timer = 1;
    slowmo_step(0);
    EXPECT_EQ(g_slowmo_timer, 1);
    EXPECT_EQ(CORE_TIMEWRAP, 0.3f);
    g_slowmo_timer = 0;
    slowmo_step(0);
}

TEST(CrowdReward, FameCoinsApplauseAndDishonour) {
    test_support::FreshLevel level;
    PC pc;
    crowd_reward(0, 100, &pc);
    EXPECT_EQ(STAGE_SCORE, 5);
    EXPECT_FLOAT_EQ(APPLAUSE, 5);
    EXPECT_FLOAT_EQ(STAGE_REWARD, 5);
    EXPECT_FLOAT_EQ(pc.m_coins_gained, 5);
    crowd_reward(0, -50, &pc);
    EXPECT_EQ(STAGE_SCORE, 2) << "5 - 2.5, truncated";
    EXPECT_FLOAT_EQ(pc.m_coins_spent, 0) << "a fine takes fame, not coins";
    crowd_reward(0, 100, nullptr);
    EXPECT_EQ(STAGE_SCORE, 7) << "fame without a player";
    crowd_reward(1, 2, &pc);
    EXPECT_EQ(STAGE_STATS[5], 2);
    EXPECT_EQ(pc.m_emoticons.back(), 32);
    EXPECT_FLOAT_EQ(pc.m_coins_spent, 2);
    crowd_reward(7, 100, &pc);
    EXPECT_EQ(STAGE_SCORE, 7);
}

} // namespace slowmo_test
