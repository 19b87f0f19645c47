// The shipped duel arena, run headless with its media: the player's mouse, pushed through the device
// and the profile, flies the machine, and the machine's weaving swings its blade.
#include "creature_world.h"
#include "../support/temp_game_dir.h"

#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/pm.h"
#include "core/profile.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace duel_level_test {

namespace {
constexpr int64_t DUEL_PLAYER_ID = 200;
constexpr int64_t DUEL_PLAYER_BLADE_ID = 201;
constexpr int64_t DUEL_NPC_ID = 300; // and 310; their blades have the next ids
} // namespace

TEST(DuelLevel, ThePlayersMouseFliesTheMachineAndSwingsItsBlade) {
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped({"media.script", "Media", "Data/Levels/DUEL.seria"}));

    actors_test::CreatureWorld world;
    g_engine->random_seed(7);
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    g_resources = &resources;
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    {
        SX sx;
        PM pm;
        ASSERT_TRUE(sg_read_level("DUEL.seria"));
        ASSERT_TRUE(g_sg->load());
        PC* pc = dynamic_cast<PC*>(g_sg->find(DUEL_PLAYER_ID));
        Weapon* blade = as_weapon(g_sg->find(DUEL_PLAYER_BLADE_ID));
        ASSERT_TRUE(pc && blade);
        EXPECT_EQ(blade->holder(), pc);

        // The player loader's part: the profile flies this machine, which carries its blade.
        Profile* profile = new Profile();
        // The player's side and the pilots' camp are enemies.
        profile->m_relations[7][7] = profile->m_relations[1][1] = 100;
        profile->m_relations[7][1] = profile->m_relations[1][7] = -100;
        pm.set_slot(0, profile);
        pm.activate_slot(0, nullptr);
        profile->m_pilot.set(pc);
        pc->m_profile = profile;
        pc->m_owner.set(pc);
        pc->m_weapons.emplace_back(blade);
        pc->m_ai = false;
        // The computer pilots carry their blades too.
        for (int64_t id : {DUEL_NPC_ID, DUEL_NPC_ID + 10}) {
            Floater* npc = as_floater(g_sg->find(id));
            ASSERT_TRUE(npc && is_a(npc, NPC_CODE));
            npc->m_weapons.emplace_back(g_sg->find(id + 1));
        }

        InputDevice mouse(1, "test mouse", InputDevice::MOUSE);
        mouse.m_slot = 0;
        mouse.m_absolute = false;

        const Vec2 start = pc->position();
        float fastest_blade = 0, farthest = 0;
        for (int frame = 0; frame < 300; ++frame) {
            // Up and to the right for a second, then weaving left and right to swing the blade.
            Vec2 motion = frame < 50 ? Vec2(6, -8) : Vec2((frame / 15) % 2 ? 14.0f : -14.0f, -3);
            mouse.m_motion = motion;
            mouse.move();
            world.think(); // the computer pilots think before the physics step
            world.step();
            g_sg->render();
            sx.update();
            farthest = std::max(farthest, (pc->position() - start).length());
            fastest_blade = std::max(fastest_blade, (blade->velocity() - pc->velocity()).length());
        }
        EXPECT_EQ(pc->m_device, InputDevice::MOUSE);
        EXPECT_GT(farthest, 100) << "the machine flies";
        EXPECT_GT(fastest_blade, 150) << "the blade swings about the machine";
        EXPECT_TRUE(pc->is_active());
        EXPECT_GT(pc->health, 0);
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
    g_resources = saved;
    config_reset_defaults();
    sg_reset_level_defaults();
}

} // namespace duel_level_test
