// The burned town: after the title the survivor and the guard come, the guard a grunt of faction 3; the
// talk waits for its dialog, which this fixture has none of.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/npc.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scene/render_state.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

namespace burned_test {

class BurnedTest : public CutSceneTest {
  protected:
    BurnedTest() : CutSceneTest(11) {}
};

TEST_F(BurnedTest, AfterTheTitleTheGuardIsAGruntOfFactionThreeAndTheTalkWaitsForItsDialog) {
    const SceneEntry* scene = find_scene(11);
    ASSERT_TRUE(scene);
    bool guard_seen = false;
    for (int frame = 0; frame < 16 * 10; ++frame) {
        scene->run(m_record);
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        for (const Link& l : LIST6)
            if (NPC* npc = dynamic_cast<NPC*>(l.get());
                npc && npc->m_animationname.find("grunt") != std::string::npos) {
                guard_seen = true;
                EXPECT_EQ(npc->m_belongs, 3);
            }
    }
    EXPECT_TRUE(guard_seen);
    EXPECT_EQ(m_record.m_step, 1);
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
}

} // namespace burned_test
