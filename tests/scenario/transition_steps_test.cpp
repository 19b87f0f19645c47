// The screen-overlay steps: the fade reaches an opaque overlay after its seconds of real time.
#include "scenario/transition_steps.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/kernel.h"
#include "scene/render_state.h"
#include "ui/overlays.h"
#include "ui/menus.h"

#include <gtest/gtest.h>

namespace transition_steps_test {

class TransitionStepsTest : public content_test::ContentTest {
  protected:
    ~TransitionStepsTest() override {
        g_real_dt = m_real_dt;
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
    }
    float m_real_dt = g_real_dt;
    test_support::FreshLevel m_fresh;
};

TEST_F(TransitionStepsTest, AFadeOfTwoSecondsIsDoneJustAfterTwoSeconds) {
    g_real_dt = 1.0f / 64; // exact in binary, so the sum reaches 1 exactly at 2 s
    g_stun_gauge = 0.5f;
    EXPECT_FALSE(overlay_fade_step(2.0f, "black")) << "the first call makes the overlay";
    Body* veil = as_body(g_glass_overlay[0].get());
    ASSERT_TRUE(veil);
    EXPECT_EQ(veil->m_opacity, 0);
    int frames = 0;
    while (!overlay_fade_step(2.0f, "black") && frames < 1000) ++frames;
    // 128 frames make exactly 2 s and an opacity of exactly 1, which reports one frame later.
    EXPECT_EQ(frames, 128);
    EXPECT_EQ(veil->m_opacity, 1);
    EXPECT_EQ(g_stun_gauge, 0) << "the stun gauge ran down meanwhile";
}

} // namespace transition_steps_test
