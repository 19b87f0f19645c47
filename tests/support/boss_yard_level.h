// Two fixture levels of the bosses, written with the game's own builders as the level script builds
// them: the boss yard (every boss and both worm bosses with their pilots beside a machine, on a floor) and
// the clockwork pair (two turning wheels with a gear rim behind each and plates riding on them).
#pragma once

#include "actors/floater.h"
#include "content/bosses.h"
#include "fixture_level.h"
#include "scene/sg.h"

#include <string>

namespace test_support {

inline bool write_boss_yard_level(const std::string& path) {
    sg_reset_level_defaults();
    SG sg;
    fixture_world(sg);
    sg.add(fixture_block(0, 280, 1400, 40, "rem_metall_03", 40, 18, 0.8f, 101));
    sg.add(fixture_block(-700, 0, 40, 600, "rem_metall_03", 40, 18, 0.8f, 102));
    sg.add(fixture_block(700, 0, 40, 600, "rem_metall_03", 40, 18, 0.8f, 103));
    Body* spawn = fixture_block(150, 245, 40, 30, "rem_metall_03", 40, 18, 0.8f, 104);
    sg.add(spawn);

    Floater* machine = new Floater();
    machine->set_shape(330, 120, 48, 36, 1, 0, -1);
    machine->m_spritename = "copter_grunt";
    machine->m_meta = 0x44;
    machine->m_ai = false;
    machine->m_ambient = 0.8f;
    machine->m_belongs = 7;
    machine->set_max_health(100);
    sg.add(machine);
    machine->m_owner.set(machine);

    make_malefik({-320, 150}, 1, nullptr, 0.75f, 1);
    make_vorgal_robot({-120, 120}, 1, nullptr, 0.5f, 1, true, true);
    make_polyp_boss(spawn, 1, nullptr, 1, 1);
    make_machine_boss({0, -170}, 1, 0.8f, 0.7f, 1);
    make_wooden_worm_boss({-300, -120}, 1, 1, nullptr, nullptr, 0, 0, 0, 0, 67, 3, 1);
    make_armored_worm_boss({320, -120}, 1, 1, nullptr, nullptr, 0, 0, 0, 0, 0, 2, -1);
    g_last_worm_tail.set(nullptr);
    AMBIENT_LIGHT = 0.6f;
    return save_fixture_level(sg, path, 95);
}

inline bool write_wheels_level(const std::string& path) {
    sg_reset_level_defaults();
    SG sg;
    fixture_world(sg);
    // The rim between the wheels, clear of the plates that ride on them.
    attach_side_ring({0, 0}, 0.2f, true, nullptr);
    for (float x : {-350.0f, 350.0f}) {
        Body* wheel = new Body();
        wheel->set_shape(x, 0, 150, 150, 1, 0, 12);
        wheel->m_spritename = "copter_saw_blade";
        wheel->m_scale_x = wheel->m_scale_y = 150.0f / 34;
        wheel->m_ambient = 0.6f;
        wheel->m_stuck = true; // turns on its axle
        wheel->m_layer = 4;
        // The plates name their wheel by its id. Written without an engine, a body draws no id of its
        // own and keeps 0, which a link reads back as no wheel at all: the plates would fall.
        wheel->set_id(x < 0 ? 111 : 112);
        sg.add(wheel);
        // A first turn, each wheel its own way.
        wheel->old_angle() = wheel->angle() + (x < 0 ? 0.02f : -0.02f);
        for (int i = 0; i < 5; ++i) {
            attach_side_plate(wheel, float(i) * 1.256637f, 0, 0.2f, 1, nullptr);
            attach_side_plate(wheel, float(i) * 1.256637f + 0.6f, 1, 0.3f, 2, nullptr);
        }
    }
    AMBIENT_LIGHT = 0.6f;
    return save_fixture_level(sg, path, 96);
}

} // namespace test_support
