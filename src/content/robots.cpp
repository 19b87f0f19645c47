// The robot prefabs: the red robot on its two boosters and the cyclon robot with its two blades.
#include "actors/polypod.h"
#include "actors/weapon.h"
#include "content/creatures.h"
#include "content/item_build.h"
#include "content/prefab.h"
#include "core/cp1251.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scene/fx.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

namespace {

// Given as set_shape's last argument for plain rectangles; the cyclon blade passes 10 there
// instead.
constexpr int BOX = -1;

// The propeller's flame and its heavy loop; the sound's result (-1 with sound off) is the booster's.
void run_propeller(Body* booster, float s, float pitch, float* level) {
    // The flame's offset and its whole-number argument follow the scale: s = 0.8 gives -27.2 and
    // 16. With no FX instance the flame is skipped and the sound is still tried.
    if (FX* fx = FX::instance()) fx->fire(booster, 17, 0, -34 * s, int(20 * s), 999);
    SX* sx = SX::instance();
    booster->m_sound_level = sx ? sx->play_at(14, "prop_heavy_01", booster, 50, pitch, level, nullptr,
                                              &g_effect_volume, true, false)
                                : -1.0f;
}

void booster_overlays(Body* b) {
    b->add_overlay("booster_red_over1");
    b->add_overlay("booster_red_over2");
    b->add_overlay("booster_red_over3");
}

// The cabin both robots carry, jointed to the core; null when the scene refuses it.
Body* make_cabin(Polypod* core, const Vec2& at, float s, float health, int faction) {
    // The cabin is returned outside the scene and without a joint. Each caller must add it, joint
    // it to the core, and delete it when sg_add refuses.
    Body* cabin = new Body();
    cabin->set_shape(at.x, at.y, 45 * s, 39 * s, 50, 0, BOX);
    cabin->m_meta = 68;
    cabin->m_spasmtype = 8;
    cabin->m_belongs = faction;
    cabin->m_spritename = "cabin_m";
    cabin->set_max_health(health);
    cabin->m_scale_x = cabin->m_scale_y = s;
    cabin->load();
    cabin->m_owner.set(core);
    return cabin;
}

// A link that already yields a node keeps it, so a second robot does not take over links that the
// first one holds.
void point_once(Link& link, Node* node) {
    if (!link.get()) link.set(node);
}

} // namespace

// s scales the sizes, k multiplies the healths and c goes to the collision effect of the core,
// boosters, cabin, claw and gun. The core and both boosters are required, and without them the
// result is null; a refused cabin or can is simply left out. The arms hang on the boosters, so
// these must be in the scene and jointed first.
Polypod* make_red_robot(const Vec2& at, int faction, float s, float k, float c) {
    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 104 * s, 20 * s, 40, 40, BOX);
    core->m_meta = 68;
    core->m_type = 288;
    core->m_tactics = 0x11a;
    core->m_spasmtype = 0;
    core->m_belongs = faction;
    core->m_spritename = "console_red";
    // Health grows with both scale and k: s = 1.2 and k = 2 give 360 here, 192 for each booster
    // and 60 for the cabin.
    core->set_max_health(150 * s * k);
    core->m_scale_x = core->m_scale_y = s;
    core->load();
    core->m_shock_value = 0;
    core->m_collision_effect = c;
    core->m_voice = "robot";
    core->m_volume = 1.0f;
    core->m_scores = 200;
    core->m_explosive = 200;
    core->m_explosive_timer = 9999;
    core->m_blast_factor_alt = 0.0625f;
    core->m_bonus_factor = 0.5f; // thrown items hurt it half

    // The boosters stand at fixed offsets whatever the scale.
    Body* boosters[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the left booster and index 1 the right. The links, the joints and the two
        // arms below depend on that order.
        const float sign = i == 0 ? -1.0f : 1.0f;
        Body* b = new Body();
        b->set_shape(at.x + sign * 57, at.y - 15, 36 * s, 60 * s, 50, 0, BOX);
        b->m_meta = 68;
        b->m_spasmtype = 42;
        b->m_belongs = faction;
        b->m_animationname = "booster_red";
        b->set_max_health(80 * s * k);
        b->m_scale_x = b->m_scale_y = s;
        b->load();
        b->m_collision_effect = c;
        b->m_spasm_dump = 3.0f;
        booster_overlays(b);
        b->m_importent = true;
        b->m_blast_factor_alt = 0.25f;
        // The two loops differ in pitch, 1.1 on the left and 0.8 on the right.
        run_propeller(b, s, i == 0 ? 1.1f : 0.8f, nullptr);
        boosters[i] = b;
    }
    bool placed = true;
    // After one refusal no further booster is tried, and the core is added only when both are in.
    for (Body* b : boosters)
        if (placed && !sg_add(b, 0)) placed = false;
    if (!placed || !sg_add(core, 0)) {
        // Nothing half-built stays: what the scene took it drops with the robot's parts.
        for (Body* b : boosters)
            if (!b->holder()) delete b;
        for (Body* b : boosters)
            if (b->holder()) sg_kill(b);
        delete core;
        return nullptr;
    }
    // The core is its own owner, and the boosters, cabin and cans name it as theirs, so any of
    // these parts leads back to the robot.
    core->m_owner.set(core);
    for (Body* b : boosters) b->m_owner.set(core);
    point_once(LINK9, boosters[0]);
    point_once(LINK5, boosters[1]);
    // The anchors repeat the offsets the boosters were built at, so a change to 57 or -15 must be
    // made in both places.
    prefab_joint(core, boosters[0], {.type = 4, .radius = 1, .shift_a = {-57, -15}, .necess = 10});
    prefab_joint(core, boosters[1], {.type = 4, .radius = 1, .shift_a = {57, -15}, .necess = 10});

    if (Body* cabin = make_cabin(core, at, s, 25 * s * k, faction)) {
        cabin->m_spasm_vitality = 0.8f;
        cabin->m_spasm_dump = 3.0f;
        cabin->m_collision_effect = c;
        // The joint needs a cabin that is already in the scene. One that is refused is deleted and
        // the robot goes on without it.
        if (sg_add(cabin, 0)) {
            prefab_joint(core, cabin, {.type = 4, .radius = 1, .fake = 1, .necess = 10});
            cabin->m_spasm_shock = 0.3f;
            cabin->add_overlay("cabin_m_over2");
            cabin->add_overlay("cabin_m_over1");
            cabin->m_importent = true;
            cabin->m_blast_factor_alt = 0.0625f;
            cabin->m_bonus_factor = 0.5f;
        } else {
            delete cabin;
        }
    }

    // The claw arm on the left booster.
    Body* seg1 = attach_segment(boosters[0], core, 0.8f * s, 0.8f * s, 56, 14, 50, 50 * k, 68, 0, 0, 1.5f, 0,
                                "", "segment_red", 0, 0, 1, 10, 0, 1, 0);
    Body* seg2 = attach_segment(seg1, seg1, 0.7f * s, 0.7f * s, 56, 14, 50, 50 * k, 68, 0, 0, 1.5f, 0, "",
                                "segment_red", 1.5f, 0, 1, 10, 0, 1, 0);
    // The claw has 1000 * k health against 50 * k for the arm segments, so k = 2 gives 2000 and
    // 100. Unlike the core's and boosters' health, these do not depend on s.
    if (Body* claw = attach_segment(seg2, core, 0.8f * s, 0.8f * s, 40, 26, 50, 1000 * k, 68, 64, 0, 1.5f, 0,
                                    "", "kleshnia_red", 1.5f, 0, 1, 10, 0, 1, 0)) {
        claw->m_jaws = 0.5f * s;
        claw->m_collision_effect = c;
    }

    // The flame-gun arm on the right booster.
    Body* arm = attach_segment(boosters[1], core, 0.8f * s, 0.8f * s, 56, 14, 50, 50 * k, 68, 0, 0, 3.0f, 0,
                               "", "segment_red", 0, 0, 1, 10, 0, 1, 0);
    if (arm) point_once(STAGE_OBJECT_C, arm);
    // 1088 is 0x440, the claw's 64 together with the 0x400 that the spawners' cannons also pass.
    if (Body* gun = attach_segment(arm, core, 0.8f * s, 0.8f * s, 54, 23, 30, 50 * k, 68, 1088, 0, 3.0f, 0,
                                   "firegun_01", nullptr, 1.2f, 0, 0.75f, 10, 0, 1, 0)) {
        gun->m_arm = 106; // breathes fire
        gun->m_ammoclip_size = 15;
        gun->m_recoil_time = 8.0f;
        gun->add_overlay("firegun_01_over1");
        gun->add_overlay("firegun_01_over2");
        gun->m_explosive = 700;
        gun->m_explosive_timer = 9999;
        gun->m_collision_effect = c;
        point_once(LINK8, gun);
    }

    // Three oil cans hanging under the console, at fixed offsets.
    struct Can {
        // dx is the sideways offset, used for both the position and the joint; dump is a factor on
        // the can's mass, and radius and renderable go to its joint.
        float dx, dump, radius, renderable;
    };
    for (const Can& can : {Can{-14, 0.75f, 9, 0.5f}, Can{0, 0.55f, 12, 0}, Can{14, 0.65f, 10, 0}}) {
        Body* b = new Body();
        b->set_shape(at.x + can.dx, at.y + 24, 16, 26, 50, 0, BOX);
        b->m_meta = 4;
        b->m_layer = 2;
        b->m_belongs = faction;
        b->m_spritename = "oilcan_01";
        b->set_max_health(10);
        b->load();
        b->m_explosive = 800;
        // Worked out from the mass, so it has to come after the shape is set. The three factors
        // differ, which gives each can its own damping.
        b->m_dump = b->m_mass * can.dump;
        b->m_explosive_timer = 999;
        b->m_owner.set(core);
        if (!sg_insert(b, core, false)) {
            delete b;
            continue;
        }
        // The can is held 13 above its centre, half its height of 26, which is its upper edge. The
        // core's anchor is the point where the can's centre was placed.
        prefab_joint(core, b,
                     {.type = 5,
                      .radius = can.radius,
                      .fake = 1,
                      .shift_a = {can.dx, 24},
                      .shift_b = {0, -13},
                      .renderable = can.renderable,
                      .necess = 10});
    }
    return core;
}

// Here the core is itself the booster, carrying the flame, the loop and the cabin. Each side then
// gets a chain of segment, arm and blade. Only a refused core gives null; a failure further along
// a chain ends that side and leaves the rest of the robot standing.
Polypod* make_cyclon_robot(const Vec2& at, int faction, float s, float k) {
    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 36 * s, 60 * s, 50, 0, BOX);
    core->m_meta = 68;
    core->m_type = 288;
    core->m_tactics = 0x111a;
    core->m_spasmtype = 42;
    core->m_spasm_dump = 3.0f;
    core->m_belongs = faction;
    core->m_animationname = "booster_red";
    core->set_max_health(200 * s * k);
    core->m_scale_x = core->m_scale_y = s;
    core->m_layer = 3;
    core->m_scores = 200;
    core->load();
    core->m_shock_value = 0;
    core->m_voice = "robot";
    core->m_volume = 1.0f;
    booster_overlays(core);
    core->m_marker_scale = 1.0f;
    // The core goes into the scene before its flame and loop start, so a refused one is deleted
    // with neither running.
    if (!sg_add(core, 0)) {
        delete core;
        return nullptr;
    }
    // The core's own m_sound_level is passed as the level pointer and also receives the call's
    // result.
    run_propeller(core, s, 1.0f, &core->m_sound_level);
    core->m_owner.set(core);

    if (Body* cabin = make_cabin(core, at, s, 200 * s * k, faction)) {
        cabin->m_spasm_vitality = 0.75f;
        cabin->m_layer = 3;
        if (sg_add(cabin, 0)) {
            prefab_joint(core, cabin, {.type = 4, .radius = 1, .necess = 10});
            cabin->m_spasm_shock = 0.2f;
            cabin->add_overlay("cabin_m_over2");
            cabin->add_overlay("cabin_m_over1");
            cabin->m_importent = true;
        } else {
            delete cabin;
        }
    }

    // The left side is built first, then its mirror image; sign flips the sideways offsets and
    // leaves the heights alone.
    for (float sign : {-1.0f, 1.0f}) {
        Body* seg = attach_segment(core, core, 0.6f * s, 0.6f * s, 56, 14, 50, 1000 * k, 68, 0, 0, 0, 0, "",
                                   "segment_red", 1.2f * sign, -0.5f, 1, 10, 0, 1, 0.75f);
        if (!seg) continue;
        seg->m_layer = 3;
        // Position and old position are set together, as are the angles, so no displacement is
        // left between the two states. The offsets do not scale with s.
        seg->position() = seg->old_position() = Vec2(at.x + 25 * sign, at.y);
        // About a quarter turn in radians, which stands the 56-long segment upright.
        seg->set_angle(1.57f);
        seg->old_angle() = 1.57f;
        Body* arm = attach_segment(seg, core, s, s, 50, 20, 20, 1000 * k, 68, 64, 0, 0, 0, "cyclon_arm",
                                   nullptr, 0.6f, 0, 1, 10, 0, 1, 0);
        if (!arm) continue;
        arm->m_layer = 3;
        arm->position() = arm->old_position() = Vec2(at.x + 28 * sign, at.y + 37);
        arm->set_angle(1.57f);
        arm->old_angle() = 1.57f;

        Weapon* blade = new Weapon();
        // The blade enters the scene still blank, before the arm; it is configured only once
        // accepted, and a refused one is deleted while its arm stays.
        if (!sg_insert(blade, arm, false)) {
            delete blade;
            continue;
        }
        blade->m_itemcode = 245;
        // The item code and the lock bit must name the same weapon, so change both 245s together.
        blade->m_lockbit = weapon_lock_bit(245);
        blade->m_meta = 4;
        blade->m_owner.set(core);
        blade->m_effect_type = 7;
        blade->m_effect_value = 0.5f;
        // The source text is UTF-8 while the name is stored in code page 1251, hence the
        // conversion.
        blade->m_name = utf8_to_cp1251("Устройство 'Циклон'");
        blade->set_shape(at.x + 32 * sign, at.y + 68, 29, 29, 20, 20, 10);
        blade->m_spritename = "cyclon_blade";
        blade->m_layer = 1;
        // Adds to the sharpness the new weapon already has instead of replacing it.
        blade->m_sharpness += 1;
        blade->load();
        blade->m_jtype = 2;
        blade->m_jrad_x = 12;
        blade->m_jitter = 5;
        blade->m_joineer1.set(arm);
        // The anchor lies 22 along the arm's own x axis, just short of its end at 25 when s is 1.
        prefab_joint(arm, blade, {.type = 0, .radius = 5, .shift_a = {22, 0}, .necess = 30});
    }
    return core;
}
