// The item fixture level read back with the shipped media: the weapon hangs on its holder joint, swings
// down under gravity at the joint's length and is drawn; the loose gem glows and hums.
#include "../physics/physics_world.h"
#include "../support/holder_level.h"
#include "../support/temp_game_dir.h"

#include "core/config.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace holder_level_test {

TEST(HolderLevel, TheWeaponSwingsOnItsHolderJointAndTheLooseGemGlowsAndHums) {
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped_media());
    std::filesystem::create_directories("Data/Levels");
    ASSERT_TRUE(test_support::write_holder_level("Data/Levels/HOLDER.seria"));

    physics_test::World world;
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    g_resources = &resources;
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    // The world's fresh level shows the holder near the screen's middle.
    {
        SX sx;
        ASSERT_TRUE(sg_read_level("HOLDER.seria"));
        ASSERT_TRUE(g_sg->load());
        Body* holder = as_body(g_sg->find(test_support::HOLDER_ID));
        Weapon* blade = as_weapon(g_sg->find(test_support::HOLDER_WEAPON_ID));
        Bonus* gem = as_bonus(g_sg->find(test_support::HOLDER_GEM_ID));
        ASSERT_TRUE(holder && blade && gem);
        EXPECT_EQ(blade->joineer1(), blade);
        EXPECT_EQ(blade->holder(), holder);
        ASSERT_EQ(holder->m_joints.size(), 1u);
        EXPECT_NE(blade->m_sprite, nullptr);

        const float start_y = blade->position().y;
        for (int i = 0; i < 60; ++i) {
            world.step();
            g_sg->render();
            sx.update();
        }
        // Drawn: on screen with its sprite (the offscreen screenshot test shows the picture).
        EXPECT_TRUE(blade->m_on_screen);
        EXPECT_TRUE(gem->m_on_screen);
        // Swung down from its sideways start, still at the joint's length from the holder.
        EXPECT_GT(blade->position().y, start_y + 30);
        Vec2 anchor(0, test_support::HOLDER_ANCHOR_Y);
        blade->local_to_world(anchor);
        EXPECT_NEAR((anchor - holder->position()).length(), test_support::HOLDER_JOINT_LENGTH, 3);

        EXPECT_GT(gem->m_glow, 0);
        EXPECT_EQ(gem->m_lighttype, 1);
        EXPECT_GE(gem->m_stone_sound, 0) << "the hum plays";
        EXPECT_GE(sx.channel_count(), 1);
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
    g_resources = saved;
    config_reset_defaults();
    sg_reset_level_defaults();
}

} // namespace holder_level_test
