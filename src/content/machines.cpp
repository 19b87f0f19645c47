// The wheeled robot, the vorgal machine and the scum cart. Their wheels, cranks and frames are parts
// carried in a body's frame that spin by their wheeling value; what fights is jointed or the core itself.
#include "content/machines.h"

#include "actors/polypod.h"
#include "content/prefab.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <cmath>

namespace {

// Passed as the last argument of set_shape(), the place where the fuse pieces of the scum cart's
// barrel pass 3.
constexpr int BOX = -1;
constexpr float PI = 3.14159265f;

// One row of a machine's table of carried parts. The rows are filled by position and nearly all
// fields are floats, so a change in the field order would shift the values without an error from
// the compiler.
struct Part {
    float dx, dy, w, h, scale;
    const char* sprite;
    const char* glare;
    float wheeling, fxwidth;
};

// May return null; a caller that changes the part afterwards has to test it.
Body* part_on(Body* core, const Part& p) {
    return add_part(core, p.dx, p.dy, p.w, p.h, p.scale, p.sprite, p.glare, 0, p.wheeling, p.fxwidth, 1);
}

// Writes the angle and the old angle together, so the turn leaves no difference that could count
// as spin. Null is accepted, which lets a call that makes a part be passed in directly.
void turn(Body* b, float angle) {
    if (!b) return;
    b->angle() = angle;
    b->old_angle() = angle;
}

// The counterpart of turn() for positions: both the current and the old one are set, so the move
// leaves no velocity behind.
void place(Body* b, const Vec2& at) {
    if (!b) return;
    b->position() = at;
    b->old_position() = at;
}

// Solves the parent's newest joint at once, so a part built away from its anchor starts in place.
void align_last(Body* parent) {
    // Takes the last joint in the parent's list, so it must be called straight after the part is
    // attached, before the parent gets another joint.
    if (parent && !parent->m_joints.empty()) parent->m_joints.back()->align(false);
}

// Builds one arm outward from the core: segment, hand, then one or two fingers. Each stage hangs
// on the one before, so when a stage cannot be made the function stops and the arm stays as short
// as it is. Arms 1 and 3 are mirrored against 2 and 4. k scales the 30 given to both segments,
// while v affects just the hand's m_spasm_vitality.
void claw_arm(Polypod* core, Node* sibling, const Vec2& at, const Vec2& anchor, int arm, float k, float v,
              bool two_fingers) {
    Body* segment = attach_segment(core, sibling, 0.6f, 0.6f, 70, 14, 50, 30 * k, 68, 0, 0, 0, 0, "",
                                   "segment_red", anchor.x, anchor.y, 1, 10, 0, 1, 1);
    if (!segment) return;
    // The same starting point for each arm, 56 to the left of and 15 below the machine; aligning
    // the joint then brings the segment to its own anchor.
    place(segment, {at.x - 56, at.y + 15});
    align_last(core);
    segment->m_spasm_dump = 0.3f;
    segment->m_blast_factor_alt = 0.125f;
    segment->m_collision_effect = 0.3f;
    Body* hand = attach_segment(segment, sibling, 1, 1, 20, 24, 50, 30 * k, 68, 0, 0, 0, 0, "claw_hand", "",
                                0.9f, 0, 3, 10, 0, 1, 0);
    if (!hand) return;
    // Measured from the segment after its joint has been aligned, so the two align_last() calls
    // cannot be put off to the end.
    place(hand, segment->position() + Vec2(0, 20));
    align_last(segment);
    hand->m_spasm_dump = 0.3f;
    hand->m_blast_factor_alt = 0.125f;
    hand->m_spasm_vitality = 0.3f * v;
    hand->m_collision_effect = 0.3f;
    // Arms 1 and 3 are those whose anchors have a negative x.
    const bool odd = arm == 1 || arm == 3;
    // Flips the sign instead of assigning -1, so the size of the scale is kept.
    if (odd) hand->m_scale_y = -hand->m_scale_y;

    // Makes a finger, puts it into the level just before the given node and joins it to the hand.
    // It returns null if the level refuses, with the body deleted. The joint comes last, when the
    // finger is already in the level.
    auto finger = [&](Node* before, bool spasm, float scale_y) -> Body* {
        Body* f = new Body();
        // Starts 20 below the hand, which is also the radius of the joint made at the end.
        f->set_shape(hand->position().x, hand->position().y + 20, 58, 24, 30, 0, BOX);
        if (!sg_insert(f, before, false)) {
            delete f;
            return nullptr;
        }
        f->m_owner.set(core);
        f->m_meta = 4;
        // The first finger gets these values and the second does not; the second is tied to the
        // first by a joint of its own.
        if (spasm) {
            f->m_spasmtype = 64;
            f->m_spasm_dump = 1.0f;
        }
        f->m_spritename = "claw";
        f->m_spritename_glare = "claw_gl";
        f->m_glare_ex = 3.0f;
        f->m_sharpness = 1.0f;
        f->m_bladeable = 1.0f;
        // About a quarter turn, in radians.
        f->angle() = 1.57f;
        f->m_scale_y = scale_y;
        f->load();
        prefab_joint(hand, f, {.type = 2, .radius = 20, .necess = 10});
        return f;
    };
    // The two fingers get opposite vertical scales, so they face each other: on arm 1 the first
    // has 1 and the second -1, on arm 2 the reverse.
    Body* first = finger(hand, true, odd ? 1.0f : -1.0f);
    if (!first || !two_fingers) return;
    Body* second = finger(first, false, odd ? -1.0f : 1.0f);
    if (!second) return;
    // The joint's ends sit at opposite heights on the two fingers, and swap with the mirroring:
    // (-8, -10) and (-8, 10) on an odd arm.
    const Vec2 shift_a = odd ? Vec2(-8, -10) : Vec2(-8, 10);
    const Vec2 shift_b = odd ? Vec2(-8, 10) : Vec2(-8, -10);
    prefab_joint(
        first, second,
        {.type = 1, .radius = 15, .shift_a = shift_a, .shift_b = shift_b, .renderable = 0.3f, .necess = 2});
}

} // namespace

// Returns null just when the core itself is refused. After that the parts, the gun and the arms
// are added one by one, and any that fail are left out, so a caller can receive a robot that lacks
// some of them.
Polypod* make_wheeled_robot(const Vec2& at, int faction, float k, float v, bool two_fingers, Node* sibling) {
    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 50, 45, 50, 50, BOX);
    core->m_meta = 68;
    core->m_type = 288;
    core->m_tactics = 0x212c;
    core->m_spasmtype = 42;
    core->m_belongs = faction;
    core->m_spritename = "black";
    core->set_max_health(300 * k);
    core->m_scale_x = core->m_scale_y = 1;
    core->m_voice = "robot";
    core->load();
    core->m_spasm_vitality = 0.4f * v;
    core->m_spasm_dump = 5.0f;
    core->m_shock_value = 0.01f;
    core->m_marker_scale = 1.0f;
    core->m_volume = 1.0f;
    core->m_blast_factor_alt = 0.5f;
    core->m_explosive = 1000;
    core->m_explosive_timer = 9999;
    core->m_scores = 300;
    // Until the level accepts the core nothing else refers to it, so it can be deleted directly.
    if (!sg_insert(core, sibling, false)) {
        delete core;
        return nullptr;
    }
    // The core is its own owner; the fingers of the arms name it as their owner too.
    core->m_owner.set(core);

    // The first four rows and the next four share their positions but have opposite wheeling, so
    // at each corner a steel wheel and a wooden one spin against each other. The upper and lower
    // rows are opposed as well.
    static const Part parts[] = {
        {-20, -18, 20, 20, 1, "wheel_steel_01", "wheel_steel_01", -10, 1},
        {20, -18, 20, 20, 1, "wheel_steel_01", "wheel_steel_01", -10, 1},
        {-20, 18, 20, 20, 1, "wheel_steel_01", "wheel_steel_01", 10, 1},
        {20, 18, 20, 20, 1, "wheel_steel_01", "wheel_steel_01", 10, 1},
        {-20, -18, 20, 20, 1, "wheel_wood_04", "", 10, 1},
        {20, -18, 20, 20, 1, "wheel_wood_04", "", 10, 1},
        {-20, 18, 20, 20, 1, "wheel_wood_04", "", -10, 1},
        {20, 18, 20, 20, 1, "wheel_wood_04", "", -10, 1},
        {-14, 0, 24, 40, 1, "v_vorgal_01", "", 0, 0},
        {14, 0, 24, 40, 1, "v_vorgal_01", "", 0, 0},
        {-14, -14, 10, 10, 1, "wheel_steel_03", "wheel_steel_03", 10, 1},
        {-14, 14, 10, 10, 1, "wheel_steel_03", "wheel_steel_03", 10, 1},
        {14, -14, 10, 10, 1, "wheel_steel_03", "wheel_steel_03", 10, 1},
        {14, 14, 10, 10, 1, "wheel_steel_03", "wheel_steel_03", 10, 1},
        {0, 0, 38, 38, 0.5f, "freeza", "", 5, 0},
        {0, 0, 12, 12, 1, "wheel_steel_03", "wheel_steel_03", 10, 1},
        {0, 0, 26, 26, 1, "y_vorgal_01", "", 0, 3},
    };
    for (const Part& p : parts) part_on(core, p);

    // Mounted at the core's centre. The firing values are set after attaching, and the shots left
    // equal the clip size, so the gun starts with a full clip.
    if (Body* gun = attach_segment(core, core, 1, 1, 52, 28, 10, 150, 68, 1024, 0, 0, 0, "autocannon", "", 0,
                                   0, 0.5f, 10, 0, 1, 1)) {
        place(gun, core->position());
        align_last(core);
        gun->m_ammoclip_size = 30;
        gun->m_shots_left = 30;
        gun->m_spasm_dump = 1.0f;
        gun->m_arm = 98;
        gun->m_recoil_time = 4.0f;
        gun->m_blast_factor_alt = 0.25f;
    }
    const Vec2 anchors[4] = {{-0.8f, 0.8f}, {0.8f, 0.8f}, {-0.8f, -0.9f}, {0.8f, -0.9f}};
    // Arms are numbered from 1, which makes the odd ones those on the left, as claw_arm() expects.
    for (int i = 0; i < 4; ++i) claw_arm(core, sibling, at, anchors[i], i + 1, k, v, two_fingers);

    // Without a sound system the robot is still returned, just without its engine sound.
    if (SX* sx = SX::instance())
        core->m_sound_level = sx->play_at(14, "heavy_engine", core, 100, 0.75f, &core->m_sound_level, nullptr,
                                          &g_effect_volume, true, false);
    return core;
}

// Two bodies do the work: a small core that carries the faction, tactics and level, and a hull
// jointed to it that carries the visible parts, the arms and the neck. The level chooses the
// armament: at 2 the hull gets two small wheels and a v_vorgal_02 part, at 3 a cannon in their
// place and the core a clip of 15.
Polypod* make_vorgal_machine(const Vec2& at, int faction, Node* sibling, float k, float v, float level,
                             bool breakable_hull) {
    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 10, 10, 70, 70, BOX);
    core->m_meta = 4;
    core->m_type = 258;
    core->m_tactics = 0x359;
    core->m_spasmtype = 8192;
    core->m_spasm_dump = 4.0f;
    core->m_belongs = faction;
    core->m_layer = 0;
    core->m_spritename = "empty";
    core->set_max_health(120 * k);
    core->m_glow = 0;
    core->m_glowdensity = 5;
    // The value is above the largest int, so it is written as unsigned and cast; the bits are kept
    // and the number becomes negative.
    core->m_glowcolor = int(0x968053ffu);
    core->m_glowcounter = 9999;
    core->load();
    core->m_level = level;
    core->m_scores = 50;
    if (!sg_insert(core, sibling, false)) {
        delete core;
        return nullptr;
    }
    core->m_owner.set(core);
    core->m_marker_scale = 0.5f;
    core->m_voice = "vorgal";
    core->m_tembr = 1.5f;
    core->m_volume = 0.75f;
    // Replaces the m_spasmtype given above, so this block has to stay after that assignment.
    if (level > 2) {
        core->m_spasmtype = 1024;
        core->m_arm = 98;
        core->m_ammoclip_size = 15;
        core->m_shots_left = 15;
        core->m_recoil_time = 8.0f;
    }

    Body* hull = new Body();
    hull->set_shape(at.x, at.y, 45, 32, 30, 30, BOX);
    hull->m_meta = 68;
    hull->m_spasmtype = 0;
    hull->m_belongs = faction;
    hull->m_spritename = "empty";
    // With k = 1 the hull has 120 health when it may break and 10000 otherwise.
    hull->set_max_health(breakable_hull ? 120 * k : 10000 * k);
    hull->m_owner.set(core);
    hull->load();
    // A refused hull does not fail the machine: the caller gets the bare core, without wheels,
    // arms or neck.
    if (!sg_insert(hull, sibling, false)) {
        delete hull;
        return core;
    }
    hull->m_spasm_vitality = 0.9f * v;
    hull->m_importent = true;
    hull->m_spasm_dump = 2.0f;
    hull->m_spasm_shock = 0.08f;
    prefab_joint(core, hull, {.type = 2, .radius = 30, .necess = 5});

    // Parts are hung on the hull and not on the core, so their offsets are in the hull's frame.
    auto piece = [&](float dx, float dy, float w, float h, const char* sprite, float wheeling) {
        return add_part(hull, dx, dy, w, h, 1, sprite, "", 0, wheeling, 0, 1);
    };
    // Hands its argument back, null included, so it can be nested inside turn().
    auto collides = [](Body* b) {
        if (b) b->m_collisions = 10;
        return b;
    };
    collides(piece(-4, -10, 22, 22, "wheel_steel_01", 7));
    collides(piece(-4, 10, 22, 22, "wheel_steel_01", -7));
    if (level < 3) {
        collides(piece(-22, -6, 12, 12, "wheel_steel_03", 2));
        collides(piece(-22, 6, 12, 12, "wheel_steel_03", -2));
        turn(piece(0, 0, 24, 40, "v_vorgal_02", 0), -PI / 2);
    }
    if (level > 2) turn(piece(0, 0, 24, 40, "cannon_vorgal_01", 0), PI);
    turn(collides(piece(0, 0, 20, 28, "oilcan_01", 0)), PI / 2);

    // The two anchors differ in the sign of y, one arm on each side of the hull.
    const Vec2 anchors[2] = {{-0.5f, -1}, {-0.5f, 1}};
    // Each arm is two segments and a claw. A failed stage skips the rest of that arm, keeps what
    // was already attached and goes on with the other one.
    for (int i = 0; i < 2; ++i) {
        Body* s1 = attach_segment(hull, hull, 0.25f, 0.4f, 56, 14, 50, 80, 68, 0, 0, 0, 0, "", "segment_red",
                                  anchors[i].x, anchors[i].y, 1, 1, 0, 1, 1);
        if (!s1) continue;
        s1->m_layer = 0;
        Body* s2 = attach_segment(s1, s1, 0.25f, 0.4f, 56, 14, 50, 50, 68, 0, 0, 0, 0, "", "segment_red",
                                  1.5f, 0, 1, 1, 0, 1, 0);
        if (!s2) continue;
        s2->m_layer = 0;
        // Given the caller's sibling, while the two segments before it were given their own
        // parent.
        Body* claw = attach_segment(s2, sibling, 0.35f, 0.35f, 40, 26, 50, 999999 * k, 68, 64, 0, 0, 0, "",
                                    "kleshnia_red", 0.9f, 0, 1, 10, 0, 1, 0);
        if (!claw) continue;
        // Mirrors the claw of the first arm so that the pair is symmetrical.
        if (i == 0) claw->m_scale_y = -claw->m_scale_y;
        claw->m_jaws = 0.4f;
        claw->m_spasm_dump = 2.3f;
    }
    Body* parent = hull;
    // Each piece is attached to the one before it and is smaller, 1, 0.75, then 0.5, so the neck
    // tapers. The first failure ends the neck there.
    for (float scale : {1.0f, 0.75f, 0.5f}) {
        Body* neck = attach_segment(parent, parent, scale, scale, 38, 24, 40, 80, 68, 0, 0, 0, 0,
                                    "h_vorgal_02", "", 0.5f, 0, 0.5f, 1, 0, 1, 0);
        if (!neck) break;
        neck->m_layer = 0;
        neck->m_spasm_dump = 2.0f;
        parent = neck;
    }
    return core;
}

// load chooses what hangs below the cart: 0 nothing, not even the chain, 1 a barrel with a fuse, 2
// three baskets. Any other value gives the bare chain. Null is returned just when the cart itself
// is refused; later failures leave out the piece concerned, and a failed link or barrel also ends
// the build there.
Polypod* make_scum_cart(const Vec2& at, int faction, int load, float k, float v, Node* sibling) {
    Polypod* cart = new Polypod();
    cart->set_shape(at.x, at.y, 46, 46, 50, 50, BOX);
    cart->m_meta = 66;
    cart->m_type = 288;
    cart->m_tactics = 0x1110;
    cart->m_spasmtype = 10;
    cart->m_belongs = faction;
    cart->m_spritename = "empty";
    cart->set_max_health(100 * k);
    cart->load();
    // The barrel carrier gets 0 here whatever v is; the other loads scale with v.
    cart->m_spasm_vitality = load == 1 ? 0.0f : 0.18f * v;
    cart->m_shock_value = 0.01f;
    cart->m_spasm_dump = 4.0f;
    cart->m_voice = "";
    cart->m_volume = 0.75f;
    if (!sg_insert(cart, sibling, false)) {
        delete cart;
        return nullptr;
    }
    cart->m_owner.set(cart);

    static const Part parts[] = {
        {-16, 11, 20, 20, 1, "wheel_wood_04", "", -5, 1}, {16, 11, 20, 20, 1, "wheel_wood_04", "", 5, 1},
        {0, -5, 43, 63, 0.5f, "lowtrapec_02", "", 0, 0},  {0, 1, 82, 45, 0.6f, "hitrapec_01", "", 0, 0},
        {-16, 11, 10, 10, 1, "wheel_wood_05", "", 0, 1},  {16, 11, 10, 10, 1, "wheel_wood_05", "", 0, 1},
        {0, 0, 20, 20, 1, "wheel_wood_02", "", 0, 1},
    };
    for (const Part& p : parts) {
        Body* b = part_on(cart, p);
        // The comparison goes through std::string so that the characters are compared and not the
        // two pointers. This one part is turned by half a turn.
        if (b && p.sprite == std::string("lowtrapec_02")) turn(b, PI);
    }
    // The animation's name is set after add_part() has returned, so the part is loaded here once
    // more.
    for (float dx : {-12.0f, 12.0f})
        if (Body* prop = add_part(cart, dx, -10, 23, 31, 1, "", "", 0, 0, 0, 1)) {
            prop->m_animationname = "copter_scum";
            prop->load();
        }

    Polypod* gunner = new Polypod();
    // Starts 30 below the cart, the same distance as the radius of the joint that ties it on.
    gunner->set_shape(at.x, at.y + 30, 10, 10, 10, 10, BOX);
    gunner->m_meta = 0x100200;
    gunner->m_type = 2;
    gunner->m_tactics = 256;
    gunner->m_spasmtype = 1024;
    gunner->m_spasm_dump = 3.0f;
    gunner->m_spasm_vitality = 1.0f;
    gunner->m_belongs = faction;
    gunner->set_max_health(8);
    gunner->m_avoid = false;
    gunner->m_layer = 0;
    gunner->load();
    gunner->m_arm = 110;
    gunner->m_ammoclip_size = 1;
    gunner->m_shots_left = 1;
    gunner->m_recoil_time = 1.0f;
    // The gunner owns itself, unlike the barrel below, which names the cart. If the level refuses
    // it the cart goes on without one; the joint is made just for a gunner that was accepted.
    if (sg_add(gunner, 0)) {
        gunner->m_owner.set(gunner);
        prefab_joint(cart, gunner, {.type = 2, .radius = 30, .necess = 1});
    } else {
        delete gunner;
    }
    if (load == 0) return cart;

    Body* previous = cart;
    // Six links, 8 apart to match the joint's radius, with the first at the cart's own centre and
    // the last 40 below it. If a link is refused the cart is returned with the chain made so far
    // and no load.
    for (int i = 0; i < 6; ++i) {
        Body* link = new Body();
        link->set_shape(at.x, at.y + 8 * i, 10, 10, 5, 5, BOX);
        link->m_layer = 0;
        link->m_meta = 128;
        link->m_spritename = "";
        link->set_max_health(50);
        link->load();
        if (!sg_insert(link, sibling, false)) {
            delete link;
            return cart;
        }
        prefab_joint(previous, link, {.type = 1, .radius = 8, .renderable = 0.5f, .necess = 99});
        previous = link;
    }
    Body* last_link = previous;
    // The load starts 20 below the last link, so with at.y = 100 that link is at 140 and the load
    // at 160.
    const Vec2 hang = last_link->position() + Vec2(0, 20);

    if (load == 1) {
        Body* barrel = new Body();
        barrel->set_shape(hang.x, hang.y, 28, 38, 50, 50, BOX);
        barrel->m_layer = 3;
        barrel->m_spritename = "barrel_hotpot";
        barrel->set_max_health(30);
        barrel->m_explosive = 10000;
        barrel->m_explosive_type = 113;
        barrel->m_explosive_timer = 9999;
        barrel->load();
        barrel->m_spasm_vitality = 0.5f * v;
        if (!sg_insert(barrel, sibling, false)) {
            delete barrel;
            return cart;
        }
        barrel->m_owner.set(cart);
        // The fuse burns upward from its lowest piece; the top piece's joint sets the barrel off.
        Body* fuse_top = nullptr;
        // Pieces go from the bottom up, 10 apart: the first is 50 below the barrel's centre and
        // the sixth level with it. The first differs in m_meta and gets 10000 more energy, as the
        // end from which the fuse burns.
        for (int i = 0; i < 6; ++i) {
            Body* piece = new Body();
            piece->set_shape(hang.x, hang.y + 50 - 10 * i, 3, 3, 30, 30, 3);
            piece->m_ambient = 0.3f;
            piece->m_layer = 0;
            if (i == 0) {
                piece->m_meta = 0x4000;
                piece->m_energy += 10000;
                piece->set_max_health(30);
            } else {
                piece->m_meta = 8;
                piece->set_max_health(45);
            }
            piece->load();
            if (!sg_insert(piece, sibling, false)) {
                delete piece;
                // Ends the fuse but not the build: the pieces already made are still tied to the
                // barrel below.
                break;
            }
            if (fuse_top)
                prefab_joint(fuse_top, piece, {.type = 257, .radius = 10, .renderable = 0.75f, .necess = 1});
            fuse_top = piece;
        }
        // Null when even the first piece was refused; the barrel then hangs without a fuse. The
        // barrel is 38 high, so a shift of 19 puts this joint at its bottom edge.
        if (fuse_top)
            prefab_joint(fuse_top, barrel,
                         {.type = 257, .radius = 5, .shift_b = {0, 19}, .renderable = 1, .necess = 0});
        prefab_joint(last_link, barrel, {.type = 5, .radius = 20, .shift_b = {0, -10}, .necess = 99});
        // Two further joints run to points near the barrel's upper corners, 12 to either side and
        // 17 above its centre. They have strength 0, while the type 5 joint above leaves the
        // strength at its default.
        for (float x : {12.0f, -12.0f})
            prefab_joint(last_link, barrel,
                         {.type = 1,
                          .radius = 20,
                          .strength = 0,
                          .shift_b = {x, -17},
                          .renderable = 0.5f,
                          .necess = 99});
    } else if (load == 2) {
        // The three baskets start at the same point and hang from the same last link. r scales the
        // shape, sprite, health and joint together: at 0.75 a basket is 16.5 by 15 with 22.5
        // health, and its joint has a radius of 11.25 and sits 7.5 above the centre, which is the
        // top edge.
        for (int i = 0; i < 3; ++i) {
            const float r = random_float(0.75f, 1.0f);
            const int kind = random_int(3, 4);
            Body* basket = new Body();
            basket->set_shape(hang.x, hang.y, 22 * r, 20 * r, 70, 70, BOX);
            basket->m_spritename = kind == 3 ? "basket_load_03" : "basket_load_04";
            basket->m_scale_x = basket->m_scale_y = r;
            basket->m_meta = 8194;
            basket->m_layer = 1;
            basket->set_max_health(30 * r);
            basket->m_dump = basket->m_mass * 0.5f;
            basket->load();
            if (!sg_insert(basket, sibling, false)) {
                delete basket;
                // Baskets already hung stay; the cart is returned with fewer of them.
                break;
            }
            prefab_joint(
                last_link, basket,
                {.type = 5, .radius = 15 * r, .shift_b = {0, -10 * r}, .renderable = 0.1f, .necess = 99});
        }
    }
    return cart;
}
