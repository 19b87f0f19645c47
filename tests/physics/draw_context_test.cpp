// The drawing context: a body drawn in the video task's frame advances by the frame's step and draws
// through the frame's engine; drawn by itself it takes the running engine and the game step.
#include "core/config.h"
#include "core/kernel.h"
#include "engine/engine_backend.h"
#include "physics/body.h"
#include "scene/draw_context.h"

#include <gtest/gtest.h>

namespace draw_context_test {

namespace {

struct DrawContextTest : ::testing::Test {
    HeadlessEngineScope engine;
    bool body = DBG_RENDER_BODY;
    float game_dt = g_game_dt;
    DrawContextTest() {
        DBG_RENDER_BODY = true;
        g_game_dt = 0.05f;
    }
    ~DrawContextTest() override {
        DBG_RENDER_BODY = body;
        g_game_dt = game_dt;
    }
};

TEST_F(DrawContextTest, ScopesInsideAFrameFindTheFramesContext) {
    {
        DrawScope alone;
        EXPECT_EQ(alone.context().engine, engine.get());
        EXPECT_EQ(alone.context().dt, 0.05f);
    }
    DrawScope frame(engine.get(), 0.25f);
    DrawScope inner;
    EXPECT_EQ(&inner.context(), &frame.context());
    EXPECT_EQ(inner.context().dt, 0.25f);
    {
        DrawScope nothing_drawn(nullptr, 0.5f);
        EXPECT_EQ(DrawScope().context().engine, nullptr);
    }
    EXPECT_EQ(DrawScope().context().dt, 0.25f);
}

TEST_F(DrawContextTest, ABodyAdvancesByTheStepOfTheFrameItIsDrawnIn) {
    Body b;
    b.set_shape(0, 0, 20, 20, 1, 0, 4);
    b.set_active(1);
    b.m_explosive = 1;
    b.m_explosive_timer = 1;
    b.m_marker_alpha = 0.5f;
    b.render();
    EXPECT_FLOAT_EQ(b.m_explosive_timer, 0.95f);
    {
        DrawScope frame(engine.get(), 0.25f);
        b.render();
    }
    EXPECT_FLOAT_EQ(b.m_explosive_timer, 0.7f);
    // The arrow fades by half the step a frame: 0.025 by itself, then 0.125 in the frame.
    EXPECT_FLOAT_EQ(b.m_marker_alpha, 0.5f - 0.025f - 0.125f);
}

} // namespace

} // namespace draw_context_test
