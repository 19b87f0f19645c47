// A small level for the item tests: a weapon hung on a fixed holder by its holder joint, turned out
// sideways so that it swings down under gravity, a floor, and a loose emerald that sparkles and hums
// on it. Written with the game's own classes, as the level tools write the shipped levels.
#pragma once

#include "actors/bonus.h"
#include "actors/weapon.h"
#include "core/factory.h"
#include "fixture_level.h"
#include "scene/sg.h"

#include <string>

namespace test_support {

// The ids of the level's objects.
constexpr int64_t HOLDER_ID = 101;
constexpr int64_t HOLDER_WEAPON_ID = 102;
constexpr int64_t HOLDER_FLOOR_ID = 103;
constexpr int64_t HOLDER_GEM_ID = 104;
// The weapon's holder joint: its length and the anchor on the blade (its top end).
constexpr float HOLDER_JOINT_LENGTH = 70;
constexpr float HOLDER_ANCHOR_Y = -17;

// Writes the level to `path`; false when it cannot be written.
inline bool write_holder_level(const std::string& path) {
    sg_reset_level_defaults();
    SG sg;
    fixture_world(sg);

    Body* holder = new Body();
    holder->set_shape(0, -80, 40, 18, 0, 0, -1);
    holder->m_spritename = "rem_metall_03";
    holder->m_ambient = 0.8f;
    holder->m_meta = 4;
    holder->set_id(HOLDER_ID);
    sg.add(holder);

    Body* floor = new Body();
    floor->set_shape(0, 200, 900, 40, 0, 0, -1);
    floor->m_spritename = "rem_metall_03";
    floor->m_scale_x = 900.0f / 40;
    floor->m_scale_y = 40.0f / 18;
    floor->m_ambient = 0.8f;
    floor->set_id(HOLDER_FLOOR_ID);
    sg.add(floor);

    Weapon* blade = new Weapon();
    blade->set_shape(HOLDER_JOINT_LENGTH, -80 - HOLDER_ANCHOR_Y, 13, 39, 30, 0, -1);
    blade->m_spritename = "rem_robot_08";
    blade->m_ambient = 0.8f;
    blade->m_name = "Blade";
    blade->m_bladeable = 1;
    blade->set_id(HOLDER_WEAPON_ID);
    sg.add(blade);
    blade->m_owner.set(holder);
    blade->m_joineer1.set(blade);
    blade->m_jrad_x = HOLDER_JOINT_LENGTH;
    blade->m_jrad_y = HOLDER_ANCHOR_Y;
    blade->join_holder(holder, blade, HOLDER_JOINT_LENGTH);

    Bonus* gem = new Bonus();
    gem->set_shape(-120, 170, 16, 16, 30, 0, 6);
    gem->m_type = ITEM_GEM | ITEM_SMALL | ITEM_WORN_IMPROVEMENTS;
    gem->m_itemcode = 26;
    gem->m_action = ACTION_DEFAULT;
    gem->m_spritename = "gem_emerald";
    gem->m_ambient = 1;
    gem->m_meta = 0x8010;
    gem->m_glowcolor = int(0x9662FC2Cu);
    gem->m_lightcolor = Color4::from_argb(0xff62FC2Cu);
    gem->m_effect_type = 12;
    gem->m_effect_subtype = 3;
    gem->m_effect_value = 1.5f;
    gem->m_improvements.push_back(new Improvement(IMPROVEMENT_GHOST, 1));
    gem->set_id(HOLDER_GEM_ID);
    sg.add(gem);

    return save_fixture_level(sg, path, 90);
}

} // namespace test_support
