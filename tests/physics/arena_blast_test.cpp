// The arena as shipped, with its media: a scripted blow breaks a box into debris, the oil can bursts
// into flames and hurts its neighbours, and no error line is written on the way.
#include "../scene/sound_support.h"

#include "app/pre_task.h"
#include "core/config.h"
#include "physics/body.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "scene/fx.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace arena_blast_test {

namespace {

int count_sprites(Node* world, const std::string& name) {
    int n = 0;
    for (Node* c : world->m_children)
        if (Body* b = as_body(c); b && b->m_active >= 0 && b->m_spritename == name) ++n;
    return n;
}

} // namespace

TEST(ArenaBlast, ABoxBreaksAndTheCanBurstsWithoutAnError) {
    sound_test::SoundWorld sound;
    ASSERT_TRUE(sound.dir.copy_shipped(
        {"Media/Sprites", "Media/Particles", "Media/Sounds", "media.script", "Data/Levels/ARIA.seria"}));
    sound.resources->parse_resource_script(nullptr, "media.script");
    DBG_RENDER_BODY_FX = true;
    DBG_RENDER_FX = true;
    g_physics_world.clear();
    {
        FX fx;
        SG sg;
        sg_reset_level_defaults();
        ASSERT_TRUE(sg_read_level("ARIA.seria"));
        ASSERT_TRUE(sg.load());
        PreTask pre;
        PhysicTask physics;
        auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                g_prev_game_dt = g_game_dt;
                g_game_dt = 1.0f / 60;
                pre.update();
                physics.update();
            }
        };
        step(10);
        Body* box = as_body(sg.find(104));
        Body* can = as_body(sg.find(107));
        Body* other_can = as_body(sg.find(106));
        Body* neighbour = as_body(sg.find(108));
        ASSERT_TRUE(box && can && other_can && neighbour);

        // A scripted blow on the box: it bursts into baskets.
        const Vec2 up(0, -1);
        ASSERT_EQ(count_sprites(sg.world(), "basket_01"), 0);
        box->on_hit(1000, other_can, &up, 1.0f);
        EXPECT_EQ(box->m_active, -1);
        EXPECT_GE(count_sprites(sg.world(), "basket_01"), 3);

        // The can: its blast reaches the box beside it, and burning fragments fly off.
        const float before = neighbour->health;
        can->on_hit(1000, other_can, &up, 1.0f);
        EXPECT_EQ(can->m_active, -1);
        EXPECT_EQ(can->m_explosive, 0);
        EXPECT_TRUE(neighbour->m_active == -1 || neighbour->health < before);
        EXPECT_GE(count_sprites(sg.world(), "shrap"), 4);
        EXPECT_GT(fx.channel(28)->m_emitters.size(), 0u) << "the fire of the blast";
        step(30);
        const std::string errors = sound.dir.errors();
        EXPECT_EQ(errors.find("ERROR: "), std::string::npos) << errors;
    }
    g_physics_world.clear();
}

} // namespace arena_blast_test
