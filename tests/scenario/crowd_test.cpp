// The crowd: the loop's swell over a beat, one drum a second at 120 beats a minute and moderate
// excitement, the gate of a reaction letter, what a reward does to the excitement and the fame meter's
// glow, a cheer, the calming, and the highlight text fading out once its glare has run.
#include "scenario/crowd.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "actors/npc.h"
#include "core/config.h"
#include "core/kernel.h"
#include "platform/clock.h"
#include "scenario/crowd_reward.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/hud.h"
#include "ui/reactions.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

namespace crowd_test {

namespace {

class CrowdTest : public ::testing::Test {
  protected:
    CrowdTest() {
        // At 0.02 s a step, fifty calls of crowd_rhythm make one second.
        g_real_dt = 0.02f;
        CORE_TIMEWRAP = 1;
    }
    // The tests overwrite global settings without saving them, so the defaults are put back here,
    // even after a test that stopped at a failed assertion.
    ~CrowdTest() override { config_reset_defaults(); }
    test_support::FreshLevel m_level;
};

} // namespace

TEST_F(CrowdTest, TheLoopSwellsAfterEachBeatAndEbbsTowardTheNext) {
    start_crowd(0);
    // Mood 1 gives 0.625 and mood 2 gives 1.25, and both are cut to 0.6. Dividing the volume by
    // this leaves the swell alone, whichever mood excitement 40 leads to.
    const float a = 0.6f; // mood 1 or 2: 0.625 per mood, held to 0.6
    for (auto [phase, bracket] : {std::pair{1.0f, 1.1111f}, std::pair{10.0f, 0.3375f}}) {
        CROWD_PHASE = phase;
        CROWD_LAST_PHASE = 0;
        crowd_rhythm(40);
        EXPECT_NEAR(CROWD_VOLUME / a, bracket, 0.001f) << "phase " << phase;
    }
    // Back to the phase whose swell is 1.1111, so the quiet volume should be 0.2 * 1.1111, about
    // 0.222.
    CROWD_PHASE = 1;
    crowd_rhythm(0);
    EXPECT_EQ(CROWD_MOOD, 0);
    EXPECT_NEAR(CROWD_VOLUME, 0.2f * 1.1111f, 0.001f) << "a quiet crowd murmurs at 0.2";
    EXPECT_GT(CROWD_BEAT, 1e6f) << "and its beat stands still";
}

TEST_F(CrowdTest, ADrumASecondAt120BeatsAMinuteAndExcitement40) {
    CROWD_BPM = 120;
    start_crowd(0);
    int drums = 0;
    int bar = CROWD_BAR;
    for (int frame = 0; frame < 500; ++frame) { // ten seconds
        crowd_rhythm(40);
        // A drum is seen only as a change of CROWD_BAR between two frames.
        if (CROWD_BAR != bar) ++drums;
        bar = CROWD_BAR;
    }
    // A beat at 120 a minute lasts 0.5 s, so a CROWD_BEAT of 1.0 spans two of them.
    EXPECT_NEAR(CROWD_BEAT, 1.0f, 1e-5f);
    // Ten seconds hold nine or ten drums, depending on where the first and last fall against the
    // ends of the run.
    EXPECT_GE(drums, 9);
    EXPECT_LE(drums, 10);
}

TEST_F(CrowdTest, AReactionLetterFiresOnceASecond) {
    // The gates outlive a test, so they are cleared before and after; the clock is held so that
    // the times are exact.
    reset_reaction_cooldowns();
    clock_hold(100.0);
    EXPECT_TRUE(reaction_cooldown('k'));
    clock_hold(100.9);
    EXPECT_FALSE(reaction_cooldown('k')) << "0.9 s later";
    EXPECT_TRUE(reaction_cooldown('q')) << "another letter has its own gate";
    EXPECT_TRUE(reaction_cooldown('5'));
    EXPECT_FALSE(reaction_cooldown('#')) << "every other code shares one gate";
    clock_hold(101.0);
    // Exactly one second after the accepted 'k' is enough, and the refused try at 100.9 has not
    // restarted the wait.
    EXPECT_TRUE(reaction_cooldown('k'));
    clock_release();
    reset_reaction_cooldowns();
}

TEST_F(CrowdTest, RewardsMoveTheExcitementAndTheFameGlow) {
    CROWD_REACT = 2;
    FAME_EFFECT = 1;
    NPC npc;
    crowd_reward(0, 10, &npc);
    EXPECT_FLOAT_EQ(g_excitement_rise, 20) << "what the crowd liked, by its reaction";
    EXPECT_FLOAT_EQ(g_fame_glow, 1);
    crowd_reward(0, -10, &npc);
    // The gain was doubled by CROWD_REACT (10 * 2 = 20), but the fine is not: 20 - 10 = 10.
    EXPECT_FLOAT_EQ(g_excitement_rise, 10) << "a fine calms it one for one";
    EXPECT_FLOAT_EQ(g_fame_glow, 1) << "and gives no glow";
    EXPECT_EQ(STAGE_SCORE, 0) << "0.5 gained, 0.5 lost, truncated";
    crowd_reward(1, 3, &npc);
    // Exactly 3 also shows that the two calls with a first argument of 0 left this slot alone.
    EXPECT_EQ(STAGE_STATS[5], 3) << "a computer pilot's dishonour counts, no money changes hands";
}

TEST_F(CrowdTest, ACheerExcitesAndACalmQuietens) {
    // Starts below 1 so that the cheer's return of the factor to 1 can be seen.
    REMARK_FACTOR = 0.5f;
    crowd_cheer(0.75f);
    EXPECT_FLOAT_EQ(g_excitement_rise, 0.75f);
    EXPECT_EQ(REMARK_FACTOR, 1);
    CROWD_MOOD = 2;
    calm_crowd(false);
    EXPECT_FLOAT_EQ(REMARK_FACTOR, 0.99f);
    EXPECT_EQ(CROWD_MOOD, 2);
    // With true the mood drops to 0 as well; with false only the factor went down.
    calm_crowd(true);
    EXPECT_EQ(CROWD_MOOD, 0);
}

class HighlightTest : public content_test::ContentTest {
  protected:
    // The test steps the game at its own pace; the next test gets the step it had.
    ~HighlightTest() override { g_game_dt = m_game_dt; }
    test_support::FreshLevel m_level;
    // Saved while the fixture is built, before the test body changes the step, so the destructor
    // restores it even if an ASSERT leaves the test early.
    float m_game_dt = g_game_dt;
};

TEST_F(HighlightTest, TheHighlightFadesOnceItsGlareHasRun) {
    EXPECT_FALSE(update_hilable()) << "no highlight";
    ASSERT_TRUE(show_gong_text("Bravo", 0xFFAC1227, 6));
    Node* text = g_highlight_text.get();
    ASSERT_NE(text, nullptr);
    Replica* g = dynamic_cast<Replica*>(text);
    ASSERT_NE(g, nullptr);
    const float dt = g_game_dt;
    g_game_dt = 0.25f;
    // The glare is set by hand, so the test decides when the fade may begin.
    g->m_glare = 0.5f;
    EXPECT_FALSE(update_hilable());
    EXPECT_EQ(g->m_opacity, 1) << "the glare still runs";
    g->m_glare = 0;
    // Opacity goes 0.75, 0.5, 0.25 over three calls that return false; the fourth reaches 0 and
    // returns true, so it is not counted. The limit of 10 stops the loop if the text never fades.
    int frames = 0;
    while (!update_hilable() && frames < 10) ++frames;
    EXPECT_EQ(frames, 3) << "1.0 of opacity at 0.25 a frame";
    EXPECT_TRUE(g_highlight_text.is_null());
    // True marks only the call that ends the text; with none left the answer is false again.
    EXPECT_FALSE(update_hilable());
    g_game_dt = dt;
}

} // namespace crowd_test
