// The flying machine's fixtures: a damaged machine, tilted, and a loose one-piece blade.
#pragma once

#include "actors/floater.h"
#include "actors/weapon.h"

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

} // namespace test_support
