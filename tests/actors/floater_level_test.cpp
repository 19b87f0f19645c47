// The flying machine in a level: it hovers and rights itself, takes a loose blade that falls onto it,
// scatters its gear when destroyed, and sounds its engine through the mix.
#include "../physics/physics_world.h"
#include "../support/loopback_sound.h"
#include "../support/machine_level.h"
#include "../support/temp_game_dir.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/profiler.h"
#include "engine/engine_backend.h"
#include "physics/scene_access.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace floater_level_test {

namespace {

using test_support::make_fixture_blade;
using test_support::make_fixture_machine;

TEST(MachineInALevel, HoversRightsItselfAndTakesTheBladeThatFallsOnIt) {
    physics_test::World world;
    world.wall(0, 200, 900, 40);
    Floater* machine = make_fixture_machine(0, -40);
    sg_add(machine, 0);
    // It starts at the machine's own height of -40, so a difference in y between the two comes
    // from falling alone. y grows downward, and the smaller value is the higher body.
    Body* rock = world.add(200, -40, 48, 36, 1); // the same box without an engine falls
    Weapon* blade = make_fixture_blade(8, -110);
    sg_add(blade, 0);
    for (int i = 0; i < 90; ++i) {
        machine->steering = Vec2(0.4f, 0); // a light load keeps the engine going
        world.step(1);
    }
    EXPECT_LT(machine->position().y, rock->position().y - 100) << "it hovers while a plain body falls";
    EXPECT_GT(rock->position().y, 100) << "a plain body falls";
    // The angle is in radians, so 0.05 allows a tilt of just under 3 degrees after the blade's
    // impact.
    EXPECT_LT(std::fabs(machine->angle()), 0.05f) << "upright again";
    // Asserted rather than expected, because the next line indexes the first entry and would read
    // past an empty list.
    ASSERT_EQ(machine->m_weapons.size(), 1u) << "the blade it touched is mounted";
    EXPECT_EQ(machine->m_weapons[0].get(), blade);
    EXPECT_EQ(blade->m_owner.get(), machine);
    EXPECT_LT((blade->position() - machine->position()).length(), 70) << "it hangs on the machine";
    EXPECT_GT(machine->m_engine_level.value, 0) << "the engine runs";
}

TEST(MachineInALevel, DestroyedItScattersItsGearReleasingEachOnce) {
    physics_test::World world;
    world.wall(0, 200, 900, 40);
    Floater* machine = make_fixture_machine(0, -40);
    machine->health = 100;
    // Both blades below must fit. A third weapon would be refused, but the plates are counted in a
    // list of their own.
    machine->m_weapon_capacity = 2;
    sg_add(machine, 0);
    std::vector<Bonus*> gear;
    for (int i = 0; i < 2; ++i) {
        Weapon* blade = make_fixture_blade(float(i) * 20 - 10, -40);
        sg_add(blade, 0);
        gear.push_back(blade);
    }
    for (int i = 0; i < 3; ++i) {
        Weapon* plate = make_fixture_blade(0, -40);
        // A plate here is a blade with its kind changed before pickup, since pickup chooses the
        // list by m_type.
        plate->m_type = ITEM_ARMOUR;
        plate->m_jrad_x = 30;
        sg_add(plate, 0);
        gear.push_back(plate);
    }
    for (Bonus* item : gear) ASSERT_TRUE(machine->pickup(item, false));
    world.step(20);
    ASSERT_EQ(machine->m_weapons.size(), 2u);
    ASSERT_EQ(machine->m_armour.size(), 3u);
    std::vector<float> heights;
    // Taken just before the machine is destroyed, so the later comparison measures only the fall
    // after release.
    for (Bonus* item : gear) heights.push_back(item->position().y);

    machine->destroy();
    EXPECT_TRUE(machine->m_weapons.empty());
    EXPECT_TRUE(machine->m_armour.empty());
    for (Bonus* item : gear) {
        EXPECT_TRUE(item->m_owner.is_null());
        // A joint that no longer holds can still be in the list with a state that is not positive,
        // so finding the item there does not by itself mean it is attached.
        for (Joint* j : machine->m_joints) EXPECT_FALSE(j->m_state > 0 && j->m_b.get() == item) << "unjoined";
        // The countdown is read before the world steps again, while a fresh release still shows
        // its full time.
        EXPECT_EQ(item->m_desowning_left, item->m_desowning_time) << "let go once, just now";
    }
    world.step(30);
    for (size_t i = 0; i < gear.size(); ++i)
        EXPECT_GT(gear[i]->position().y, heights[i] + 20) << "falls free " << i;
}

// ---- the engine through the mix ----

constexpr int kRate = 22050;

// Root mean square of the samples, a measure of loudness. The sum is a double because two
// full-scale squares of about 1.07e9 would already overflow a 32-bit int. For samples 3 and 4 it
// is sqrt(25 / 2), about 3.54, and an empty buffer gives 0 instead of dividing by zero.
double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return std::sqrt(sum / double(s.empty() ? 1 : s.size()));
}

TEST(MachineInALevel, ItsEngineIsHeard) {
    test_support::TempGameDir dir;
    test_support::LoopbackSound sound(kRate);
    // Without a sound engine there is nothing to measure, so the test is skipped and not failed.
    if (!sound.engine) GTEST_SKIP() << sound.why_not;
    ASSERT_TRUE(dir.copy_shipped({"media.script", "Media/Sounds"}));
    sqrt_cash_create();
    config_reset_defaults();
    test_support::FreshLevel level; // full effect and engine volumes, the camera at the origin
    g_perf_factor = 1;
    g_real_dt = g_game_dt = 1.0f / 60;
    double silent = 0, running = 0, damaged = 0;
    {
        ResourceManager resources("media.script");
        ResourceManager* saved = g_resources;
        // The global points at a local manager from here on. SX and the machine live in the inner
        // scope, so they are destroyed while the manager still exists, and the old pointer is put
        // back before the manager goes.
        g_resources = &resources;
        {
            SX sx;
            Floater machine;
            machine.set_shape(0, 0, 48, 36, 1, 0, -1);
            machine.set_max_health(100);
            machine.health = 100;
            // Plays n frames and returns their loudness. The order matters: the machine sets its
            // levels, SX takes them to the mix, and only then is the audio of that frame rendered.
            // A frame is 22050 / 60 = 367 samples long after integer division, matching the 1/60
            // second time step.
            auto frames = [&](int n) {
                std::vector<int16_t> all, out;
                for (int i = 0; i < n; ++i) {
                    machine.update_engine();
                    sx.update();
                    // An ASSERT would not compile here, because it returns void and this lambda
                    // returns a double.
                    EXPECT_TRUE(engine_render_audio(kRate / 60, out));
                    all.insert(all.end(), out.begin(), out.end());
                }
                return rms(all);
            };
            // Volume 0 gives the baseline that the running engine is compared with.
            g_engine_sound_level = 0;
            silent = frames(20);
            g_engine_sound_level = 1;
            machine.steering = Vec2(2, 0);
            running = frames(30);
            machine.health = 10;
            damaged = frames(30);
            EXPECT_GE(machine.m_damage_level.shadow[3], 0) << "the damaged loop runs";
            // The loops are stopped while SX, the machine and the resources are all still alive.
            sx.mute_all();
        }
        g_resources = saved;
    }
    EXPECT_GT(running, 300.0) << "propeller and engine loops";
    // The ratio alone would pass for a very faint sound over perfect silence, so the fixed floor
    // of 300 above is needed as well.
    EXPECT_GT(running, silent * 3);
    EXPECT_GT(damaged, 300.0);
    config_reset_defaults();
}

} // namespace

} // namespace floater_level_test
