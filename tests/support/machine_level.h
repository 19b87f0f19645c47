// The flying machine's fixtures: a damaged machine, tilted, and a loose one-piece blade; and a small
// level in which a damaged computer pilot's machine, unarmed, flies to a loose blade on the floor to
// arm itself against an enemy post, smoking. Written with the game's own classes, as the level tools
// write the shipped levels.
#pragma once

#include "actors/floater.h"
#include "actors/npc.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "fixture_level.h"
#include "scene/sg.h"

#include <string>

namespace test_support {

// The machine: a quarter of its health left, so that it smokes.
inline Floater* make_fixture_machine(float x, float y) {
    Floater* machine = new Floater();
    machine->set_shape(x, y, 48, 36, 1, 0, -1);
    machine->m_spritename = "copter_grunt";
    machine->m_meta = 0x44;
    machine->m_ai = false;
    machine->m_ambient = 0.8f;
    machine->set_max_health(100);
    machine->health = 25;
    machine->angle() = machine->old_angle() = 0.6f;
    return machine;
}

// A one-piece blade hanging by itself once mounted.
inline Weapon* make_fixture_blade(float x, float y) {
    Weapon* blade = new Weapon();
    blade->set_shape(x, y, 13, 39, 1, 0, -1);
    blade->m_spritename = "rem_robot_08";
    blade->m_ambient = 0.8f;
    blade->m_name = "Blade";
    blade->m_joineer1.set(blade);
    blade->m_jrad_x = 45;
    blade->m_jrad_y = -17;
    return blade;
}

// The ids of the machine level's objects.
constexpr int64_t MACHINE_PILOT_ID = 201;
constexpr int64_t MACHINE_BLADE_ID = 202;
constexpr int64_t MACHINE_POST_ID = 203;
constexpr int64_t MACHINE_FLOOR_ID = 204;

// Writes the machine level to `path`; false when it cannot be written.
inline bool write_machine_level(const std::string& path) {
    sg_reset_level_defaults();
    SG sg;
    fixture_world(sg);

    sg.add(fixture_block(0, 220, 1200, 40, "rem_metall_03", 40, 18, 0.8f, MACHINE_FLOOR_ID));

    // The enemy: a sturdy post of the player's side.
    Body* post = fixture_block(160, 160, 26, 80, "rem_robot_08", 13, 39, 0.8f, MACHINE_POST_ID);
    post->m_belongs = 7;
    post->m_priority = 30;
    post->set_max_health(1000);
    sg.add(post);

    // The pilot of the other camp above the floor's left, at a quarter of its health: a creature's maximum
    // health is the configured starting health, which a level file does not carry; below a tenth of it the
    // pilot would be stunned.
    NPC* pilot = new NPC();
    pilot->set_shape(-320, -60, 48, 36, 1, 0, -1);
    pilot->m_spritename = "copter_grunt";
    pilot->m_meta = 0x44;
    pilot->m_ambient = 0.8f;
    pilot->m_belongs = 1;
    pilot->m_priority = 30;
    pilot->m_thrust = PH_THRUST_NPC;
    pilot->health = DBG_HEALTH * 0.25f;
    pilot->health_low = DBG_HEALTH * 0.1f;
    pilot->m_ai = true;
    pilot->set_id(MACHINE_PILOT_ID);
    sg.add(pilot);

    // The blade hangs loose in the air between them, held still until a machine takes it.
    Weapon* blade = make_fixture_blade(-150, 0);
    blade->set_density(0);
    blade->m_type = ITEM_WEAPON;
    blade->m_sharpness = 30;
    blade->m_bladeable = 1;
    blade->set_id(MACHINE_BLADE_ID);
    blade->m_joineer1.set(blade); // saved by its id
    sg.add(blade);

    return save_fixture_level(sg, path, 91);
}

} // namespace test_support
