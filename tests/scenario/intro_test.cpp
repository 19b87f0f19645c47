// The intro cut-scene: the gold machine falls past its two captions, crumbles, explodes on the ground
// in slow motion, and the scene then leads on to the training ground.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scene/camera.h"
#include "scene/render_state.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

namespace intro_test {

class IntroTest : public CutSceneTest {
  protected:
    IntroTest() : CutSceneTest(10) {}
};

TEST_F(IntroTest, TheMachineFallsPastItsCaptionsExplodesAndTheSceneLeadsOn) {
    const SceneEntry* scene = find_scene(10);
    ASSERT_TRUE(scene);
    scene->run(m_record);
    ASSERT_EQ(LIST6.size(), 1u);
    Body* machine = as_body(LIST6[0].get());
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->m_animationname, "copter_gold_01");
    EXPECT_FLOAT_EQ(g_camera_follow, 0.5f);
    float caption_y = 0, crumble_y = 0, explosion_scale = 0, after_scale = 0;
    int step = 0;
    for (int frame = 0; frame < 16 * 60 && CORE_LOAD_LEVEL.empty(); ++frame) {
        // What the physics step does with the forced motion.
        if (Body* m = LIST6.empty() ? nullptr : as_body(LIST6[0].get())) {
            const Vec2 d = m->position() - m->old_position();
            m->old_position() = m->position();
            m->position() += d;
        }
        scene->run(m_record);
        // The caption boxes of the black screen run out as they are drawn, which no frame does here.
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        if (m_record.m_step != step) {
            Body* m = LIST6.empty() ? nullptr : as_body(LIST6[0].get());
            const float y = m ? m->position().y : 0;
            if (m_record.m_step == 2) caption_y = y;
            if (m_record.m_step == 3) crumble_y = y;
            if (m_record.m_step == 6) explosion_scale = CORE_TIMEWRAP;
            step = m_record.m_step;
        } else if (step == 6 && after_scale == 0) {
            after_scale = CORE_TIMEWRAP;
        }
    }
    ASSERT_EQ(m_record.m_step, 6) << (LIST6.empty() || !as_body(LIST6[0].get())
                                          ? 0.0f
                                          : as_body(LIST6[0].get())->position().y);
    EXPECT_GT(caption_y, -5500) << "the first caption comes only past -5500";
    EXPECT_GT(crumble_y, -5000) << "the crumble comes past -5000, after the caption";
    EXPECT_FLOAT_EQ(explosion_scale, 0.1f);
    EXPECT_FLOAT_EQ(after_scale, 1.0f);
    EXPECT_EQ(CORE_LOAD_LEVEL, "GAIAR_training.seria");
}

TEST_F(IntroTest, WithoutItsMachineTheSceneEndsAtOnce) {
    LEVEL_INIT = true; // built, and the machine gone
    find_scene(10)->run(m_record);
    EXPECT_EQ(m_record.m_step, 6);
    EXPECT_EQ(CORE_TIMEWRAP, 1);
}

} // namespace intro_test
