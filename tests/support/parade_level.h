// A small level for the banner and the walking figures: a machine hovering over a stand with a banner on
// its pole joint, and a crowd on the stand — figures that stand about, figures that walk home and
// wanderers that walk to the stand's edges and stop there. Written with the game's own classes, as the
// level tools write the shipped levels. The machine is the actors' machine class as it stands.
#pragma once

#include "actors/flag.h"
#include "actors/floater.h"
#include "actors/human.h"
#include "core/factory.h"
#include "fixture_level.h"
#include "engine/engine.h"
#include "physics/joint.h"
#include "scene/sg.h"

#include <algorithm>
#include <string>

namespace test_support {

// The ids of the level's objects.
constexpr int64_t PARADE_MACHINE_ID = 201;
constexpr int64_t PARADE_FLAG_ID = 202;
constexpr int64_t PARADE_STAND_ID = 203;
// The crowd's ids run from here; the wanderers are the last two.
constexpr int64_t PARADE_CROWD_ID = 210;
constexpr int PARADE_CROWD = 12;
// The stand's top and its two edges.
constexpr float PARADE_STAND_TOP = 160;
constexpr float PARADE_STAND_HALF = 330;

inline bool write_parade_scene(const std::string& path) {
    sg_reset_level_defaults();
    SG sg;
    fixture_world(sg);

    sg.add(fixture_block(0, PARADE_STAND_TOP + 20, 2 * PARADE_STAND_HALF, 40, "rem_metall_03", 40, 18, 0.6f,
                         PARADE_STAND_ID));

    // The machine hovers (it is held in place) over the middle of the stand.
    Floater* machine = new Floater();
    machine->set_shape(-60, -40, 40, 18, 0, 0, -1);
    machine->m_spritename = "rem_metall_03";
    machine->m_ambient = 0.8f;
    machine->m_priority = 3000;
    machine->m_ai = false;
    machine->set_id(PARADE_MACHINE_ID);
    sg.add(machine);

    // The banner hangs from the machine on its pole joint.
    Flag* flag = new Flag();
    flag->m_itemcode = 131;
    flag->m_name = "Banner";
    flag->build(-60, -40 + 20, 45, 51, 5, 5, "flag_gaiadjava", "flag_pole_01", machine);
    flag->m_jrad_x = 17;
    flag->m_ambient = 0.5f;
    flag->set_id(PARADE_FLAG_ID);
    sg.insert(flag, machine, false);
    flag->m_owner.set(machine);
    // Hung as a machine hangs a banner on a long pole: from two points of the machine to the pole's ends.
    const float r = flag->m_jrad_x, d = std::max(r * 1.7f, 15.0f);
    machine->create_joint(machine, flag, 5, 0.7f * d, 1, 1, 0, -r, -r, 0, 0, 0, 0.1f, 1, true, Joint::FOREVER,
                          false, "", false);
    machine->create_joint(machine, flag, 5, 0.7f * d, 1, 1, 0, r, r, 0, 0, 0, 0.1f, 1, true, Joint::FOREVER,
                          false, "", false);

    static const char* const looks[] = {"human_idle1", "master_idle1", "plush_idle1", "soldier_idle1"};
    for (int i = 0; i < PARADE_CROWD; ++i) {
        Human* h = new Human();
        const float x = -280 + float(i) * 46;
        h->set_shape(x, PARADE_STAND_TOP - 14, 15, 30, 30, 0, 8);
        h->m_animationname = looks[i % 4];
        h->m_ambient = 0.5f;
        // A third walk to a home a little to their right; the last two wander to the edges.
        h->m_resp_x = i % 3 == 1 ? x + 120 : x;
        h->m_resp_y = PARADE_STAND_TOP - 14;
        h->m_humantype = i >= PARADE_CROWD - 2 ? 1 : 0;
        h->set_id(PARADE_CROWD_ID + i);
        sg.add(h);
    }

    return save_fixture_level(sg, path, 91);
}

// Writes the level to `path`; false when it cannot be written.
inline bool write_parade_level(const std::string& path) {
    // The banner's knots take ids drawn by the engine's generator, which a test may not have made yet.
    Engine* own_engine = g_engine ? nullptr : engine_create(ENGINE_VERSION);
    if (own_engine) own_engine->random_seed(7);
    const bool ok = write_parade_scene(path);
    if (own_engine) own_engine->release();
    return ok;
}

} // namespace test_support
