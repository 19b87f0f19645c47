// The machine fixture level read back with the shipped media and run with the game's tasks: the damaged
// computer pilot's machine hovers upright to the loose blade, mounts it on touching it, sounds its engine
// and trails black smoke whose particles live in the drawing pass.
#include "creature_world.h"
#include "../support/machine_level.h"
#include "../support/temp_game_dir.h"

#include "actors/npc.h"
#include "core/config.h"
#include "core/profiler.h"
#include "scene/fx.h"
#include "scene/particle_system.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace machine_level_test {

namespace {

constexpr float PI = 3.14159265f;

// The live particles of the body's emitters of that particle file.
int particles_of(const Body* body, const char* path) {
    int n = 0;
    for (const FXEmitter* e : body->m_fx)
        if (e->m_path == path && e->m_system) n += e->m_system->particles_alive();
    return n;
}

} // namespace

TEST(MachineLevel, TheDamagedPilotHoversUprightToTheBladeMountsItAndSmokes) {
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped_media());
    std::filesystem::create_directories("Data/Levels");
    ASSERT_TRUE(test_support::write_machine_level("Data/Levels/MACHINE.seria"));

    actors_test::CreatureWorld world;
    // The default profile's camps: the pilots' camp and the player's side are enemies.
    world.relation(1, 7, -100);
    world.relation(7, 1, -100);
    world.relation(1, 1, 100);
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    g_resources = &resources;
    // As the shipped configuration has it: bodies, their particle effects and sound on, at full speed.
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = DBG_RENDER_BODY_FX = DBG_SOUND = true;
    const float perf = g_perf_factor;
    g_perf_factor = 1;
    {
        SX sx;
        ASSERT_TRUE(sg_read_level("MACHINE.seria"));
        ASSERT_TRUE(g_sg->load());
        NPC* pilot = dynamic_cast<NPC*>(g_sg->find(test_support::MACHINE_PILOT_ID));
        Weapon* blade = as_weapon(g_sg->find(test_support::MACHINE_BLADE_ID));
        ASSERT_TRUE(pilot && blade);
        ASSERT_NEAR(pilot->health_fraction(0), 0.25f, 1e-5f);
        ASSERT_TRUE(pilot->m_twin.is_null()) << "the machine carries its own smoke";

        float tilt = 0, lowest = -1e9f, black = 0;
        int frames_to_arm = -1, smoke_particles = 0;
        for (int f = 0; f < 200; ++f) {
            world.think();
            world.step();
            g_sg->render();
            sx.update();
            if (frames_to_arm < 0) {
                tilt = std::max(tilt, std::fabs(wrap_angle(pilot->angle(), PI)));
                lowest = std::max(lowest, pilot->position().y);
                if (!pilot->m_weapons.empty()) frames_to_arm = f;
            }
            black = std::max(black, pilot->m_status_levels[0].shadow[0]);
            smoke_particles =
                std::max(smoke_particles, particles_of(pilot, "Media/Particles/cloud_shleif_black.psi"));
        }
        ASSERT_GE(frames_to_arm, 0) << "it reached the blade";
        EXPECT_EQ(pilot->m_weapons[0].get(), blade);
        EXPECT_EQ(blade->m_owner.get(), pilot);
        EXPECT_FALSE(blade->is_static()) << "taken off its place";
        EXPECT_LT(tilt, 0.1f) << "upright on the way";
        EXPECT_LT(lowest, 60) << "it flew there instead of falling to the floor";
        EXPECT_GT(black, 0.2f) << "a quarter of its health: black smoke as the engine works";
        EXPECT_GT(smoke_particles, 20) << "the smoke's particles are made in the drawing pass";
        EXPECT_GT(pilot->m_engine_level.value, 0.1f);
        EXPECT_GE(pilot->m_engine_level.shadow[3], 0) << "the engine loop plays";
        EXPECT_GE(pilot->m_damage_level.shadow[3], 0) << "the damaged propeller's loop plays";
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
        sx.mute_all();
    }
    g_resources = saved;
    g_perf_factor = perf;
    config_reset_defaults();
    sg_reset_level_defaults();
}

} // namespace machine_level_test
