// A small level for the Polypod: a walking sophit-like Polypod (a shell on four legs and a biting jaw)
// on a floor, and a sturdy enemy post across the floor that it notices, walks to, charges, bites and
// backs away from. Written with the game's own classes, as the level tools write the shipped levels.
#pragma once

#include "actors/creature.h"
#include "actors/polypod.h"
#include "core/factory.h"
#include "fixture_level.h"
#include "physics/joint.h"
#include "scene/sg.h"

#include <string>

namespace test_support {

// The ids of the level's objects.
constexpr int64_t POLYPOD_ID = 201;
constexpr int64_t POLYPOD_POST_ID = 202;
constexpr int64_t POLYPOD_FLOOR_ID = 203;
constexpr int64_t POLYPOD_JAW_ID = 204;
constexpr int64_t POLYPOD_SHELL_ID = 205;
constexpr int64_t POLYPOD_LEG_ID = 206; // and the three after it
// Where the two start, on the floor's top at y = 200.
constexpr float POLYPOD_START_X = -300;
constexpr float POLYPOD_POST_X = 200;

// One part of the Polypod hung on its parent by a joint that turns it away from its anchor; the part's
// picture is stretched over its size.
inline Body* polypod_part(SG& sg, Polypod* core, Body* parent, int64_t id, float x, float y, float w, float h,
                          float density, int spasm_type, const char* sprite, float sprite_w, float sprite_h,
                          float anchor_x, float anchor_y, float reach, int joint_type = Joint::AIM_B) {
    Body* part = new Body();
    part->set_shape(x, y, w, h, density, 0, -1);
    part->m_spritename = sprite;
    part->m_scale_x = w / sprite_w;
    part->m_scale_y = h / sprite_h;
    part->m_meta = 512;
    part->m_belongs = core->m_belongs;
    part->m_spasmtype = spasm_type;
    part->m_spasm_dump = 1.5f;
    // The legs stand on the floor and pass through the post.
    part->m_layer = 2;
    part->set_max_health(400);
    part->m_ambient = 0.5f;
    part->set_id(id);
    sg.add(part);
    part->m_owner.set(core);
    parent->create_joint(parent, part, joint_type, reach, 0, 1, anchor_x, anchor_y, 0, 0, 0, 0, 0, 3, true,
                         Joint::FOREVER, false, "", false);
    return part;
}

// Writes the level to `path`; false when it cannot be written.
inline bool write_polypod_level(const std::string& path) {
    sg_reset_level_defaults();
    SG sg;
    fixture_world(sg);

    sg.add(fixture_block(0, 220, 1200, 40, "rem_metall_03", 40, 18, 0.8f, POLYPOD_FLOOR_ID));

    // The enemy: a sturdy post of the player's faction that stands where it is, worth attacking.
    Body* post = fixture_block(POLYPOD_POST_X, 160, 26, 80, "rem_robot_08", 13, 39, 0.8f, POLYPOD_POST_ID);
    post->m_belongs = 7;
    post->m_priority = 30;
    post->m_layer = 8;
    sg.add(post);

    // The walker: an invisible core that thinks, as the prefab creatures have it, carrying a shell that
    // collides and takes the blows, four legs that drive it along its steering, and a jaw that lunges
    // inside the strike range; it backs off inside four mesh radii of its goal.
    const float x = POLYPOD_START_X, y = 176;
    Polypod* core = new Polypod();
    core->set_shape(x, y, 20, 20, 20, 20, -1);
    core->m_type = Polypod::LEGS;
    core->m_tactics = Polypod::PULSE_LUNGE | Polypod::RANGE_MID | Polypod::HIT_AND_RUN;
    core->m_spasmtype = 0x100;
    core->m_spasm_vitality = 0.5f;
    core->m_spasm_dump = 0.5f;
    core->m_spritename = "";
    core->m_layer = 0;
    core->m_name = "Sophit";
    core->set_id(POLYPOD_ID);
    sg.add(core);
    Body* shell = polypod_part(sg, core, core, POLYPOD_SHELL_ID, x, y, 40, 34, 20, 0, "sophit_body_02", 67,
                               58, 0, 0, 0, 0);
    shell->m_layer = 11;
    shell->m_importent = true;
    for (int i = 0; i < 4; ++i) {
        const float ax = -16 + 32 * float(i) / 3, ay = i == 0 || i == 3 ? 10 : 14;
        polypod_part(sg, core, shell, POLYPOD_LEG_ID + i, x + 2 * ax, y + ay, 30, 6, 10, 0x2, "sophit_leg_02",
                     69, 14, ax, ay, 16);
    }
    Body* jaw = polypod_part(sg, core, shell, POLYPOD_JAW_ID, x + 34, y, 24, 10, 20, 0x40, "sophit_leg_02",
                             69, 14, 18, 0, 14);
    jaw->m_layer = 8;
    jaw->m_jaws = 0.6f;

    return save_fixture_level(sg, path, 91);
}

} // namespace test_support
