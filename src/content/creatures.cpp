// The creature prefabs: the sophit, the rag doll, the furies and the worms.
#include "content/creatures.h"

#include "actors/polypod.h"
#include "content/prefab.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>

namespace {

// Goes in as the last argument of each set_shape call made here; attached pieces do not use it.
constexpr int BOX = -1;

// One piece of attach_segment with the values most pieces of a creature share.
struct Piece {
    // Must not be null: the builders stop, or skip the branch, when the part to hang on could not
    // be made.
    Body* parent = nullptr;
    // The piece goes into the layer before this node and so lies beneath it; null names no such
    // node.
    Node* sibling = nullptr;
    float scale_x = 1, scale_y = 1;
    float width = 0, height = 0;
    float density = 0;
    float health = 0;
    int meta = 0;
    int spasm_type = 0;
    float vitality = 0, dump = 0, shock = 0;
    // Both names default to empty strings rather than null; a jaw clears the sprite and names an
    // animation instead.
    const char* sprite = "";
    const char* animation = "";
    float anchor_x = 0, anchor_y = 0;
    float reach = 1;
    int necess = 1;
    float fake = 0;
};

// Spells out the long positional list of attach_segment in one place, with the two arguments
// before the last fixed at 0 and 1, so a caller names only what differs from the defaults. The
// initialisers in the callers must follow the order in which Piece declares its fields, so moving
// a field there stops them compiling.
Body* attach(const Piece& p) {
    return attach_segment(p.parent, p.sibling, p.scale_x, p.scale_y, p.width, p.height, p.density, p.health,
                          p.meta, p.spasm_type, p.vitality, p.dump, p.shock, p.sprite, p.animation,
                          p.anchor_x, p.anchor_y, p.reach, p.necess, 0, 1, p.fake);
}

// A new Polypod core with its box, in nothing yet; null when the shape cannot be made.
Polypod* new_core(const Vec2& at, float width, float height, float density, float density2) {
    // The caller holds the only pointer until place() has taken the core, so nothing may return
    // between the two calls.
    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, width, height, density, density2, BOX);
    return core;
}

// Puts a body into the world layer (before the sibling when given); false, with the body deleted, when
// the scene refuses it.
bool place(Body* body, Node* sibling = nullptr, bool insert = false) {
    // The sibling counts only when insert is set; without it the body goes through sg_add and a
    // given sibling is ignored.
    const bool ok = insert ? sg_insert(body, sibling, false) : sg_add(body, 0);
    // After false the pointer is dead: a caller has to return or drop it without touching the body
    // again.
    if (!ok) delete body;
    return ok;
}

// The small glow of a fury's wing.
void wing_glow(Body* wing) {
    wing->m_glow = 100;
    // A wing that needs another density has to set it after this call, as the last wing of the
    // third fury does.
    wing->m_glowdensity = 1;
    wing->m_glowcounter = 999;
    wing->m_glowcolor = int(0x40ffe683u);
}

} // namespace

// The core enters the scene first, the body hangs on it, and the tail, jaw legs and walking legs
// hang on the body. s scales each piece, k multiplies the health of the core, body, tail and first
// jaw leg, v is the vitality of the tail, j multiplies the jaws and c is the collision effect of
// the body, tail, jaw thighs and jaws. A part that cannot be made costs only what would hang on
// it; null comes back only when the scene refuses the core.
Polypod* make_sophit(const Vec2& position, float s, float k, float v, float j, float c) {
    Polypod* core = new_core(position, 50 * s, 50 * s, 80, 80);
    if (!place(core)) return nullptr;
    core->m_meta = 512;
    core->m_type = 2;
    // The limit is strict: a size of exactly 0.4f still gets 0x58, although it already grows the
    // first pair of tail legs.
    core->m_tactics = s > 0.4f ? 0x5a : 0x58;
    core->m_spasmtype = 256;
    core->m_belongs = 1;
    core->m_spritename = "";
    core->set_max_health(50 * s * k);
    core->m_scale_x = core->m_scale_y = s;
    core->m_layer = 0;
    core->load();
    // The core is its own owner, as in the furies and worms, whose parts are then pointed at their
    // core.
    core->m_owner.set(core);
    // Grows with the square of the size and is cut to a whole number: size 0.5 gives 62.5, so 62;
    // size 0.2 gives 10, raised to 20; size 1 gives 250, lowered to 150.
    core->m_scores = int(std::clamp(250 * s * s, 20.0f, 150.0f));
    core->m_volume = 0.75f;
    // A bigger sophit gets a lower value: 1.25 at size 0.3, 0.55 at size 1.
    core->m_tembr = 1.55f - s;
    core->m_marker_scale = std::clamp(1.33f * s, 0.4f, 1.0f);
    if (s > 0.6f) core->m_marker = false;

    Body* body = attach({.parent = core,
                         .scale_x = s,
                         .scale_y = s,
                         .width = 67,
                         .height = 58,
                         .density = 41,
                         .health = 400 * k,
                         .meta = 512,
                         .spasm_type = 1,
                         .dump = 0.5f,
                         .shock = 0.2f,
                         .sprite = "sophit_body_02",
                         .necess = 3});
    // Everything else hangs on the body, so the build ends here; the core is already in the scene
    // and is returned alone, not as null.
    if (!body) return core;
    body->m_importent = true;
    body->m_collision_effect = c;

    // The tail, each segment beneath the one it hangs on.
    struct TailRow {
        float sx, sy, health, dump, anchor_x;
        int necess;
        bool important;
    };
    // Down the tail the pieces stretch and flatten: at size 0.5 the first is scaled 0.55 by 0.5,
    // the last 0.75 by 0.3. The anchor of the first is further out than that of the others, and
    // the last is the one segment not marked m_importent.
    const TailRow tail_rows[4] = {{1.1f, 1.0f, 120, 1.0f, 0.8f, 3, true},
                                  {1.2f, 0.85f, 120, 1.0f, 0.5f, 1, true},
                                  {1.3f, 0.7f, 100, 0.5f, 0.5f, 1, true},
                                  {1.5f, 0.6f, 100, 0.5f, 0.5f, 1, false}};
    // Entries after a failed segment stay null, and the tail legs below rely on that to skip them.
    Body* tail[4] = {};
    Body* parent = body;
    for (int i = 0; i < 4 && parent; ++i) {
        const TailRow& r = tail_rows[i];
        tail[i] = attach({.parent = parent,
                          .sibling = parent,
                          .scale_x = r.sx * s,
                          .scale_y = r.sy * s,
                          .width = 38,
                          .height = 58,
                          .density = 20,
                          .health = r.health * k,
                          .meta = 512,
                          .spasm_type = 1,
                          .vitality = v,
                          .dump = r.dump,
                          .shock = 0.2f,
                          .sprite = "sophit_tail_01",
                          .anchor_x = r.anchor_x,
                          .reach = 0.75f,
                          .necess = r.necess});
        if (!tail[i]) break;
        if (r.important) tail[i]->m_importent = true;
        tail[i]->m_collision_effect = c;
        parent = tail[i];
    }

    // Two jaw legs: thigh, shin and a biting jaw, each beneath its parent; the second is mirrored and
    // its health is not multiplied by the factor.
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        // With k = 2 the first leg has pieces of 200 and a jaw of 2000, the second 100 and 1000.
        const float leg_health = side == 0 ? 100 * k : 100;
        const float jaw_health = side == 0 ? 1000 * k : 1000;
        const Piece leg = {
            .density = 20, .meta = 512, .spasm_type = 1, .dump = 1.5f, .sprite = "sophit_leg_02"};
        // One Piece serves thigh, shin and jaw in turn, and what is not set again carries over:
        // the shin keeps the thigh's width, height and health, the jaw keeps the shin's anchor of
        // 0.8 and both keep scale_y = s. A change to an early value therefore reaches the later
        // pieces too.
        Piece p = leg;
        p.parent = body;
        p.sibling = body;
        p.scale_x = 0.7f * s;
        p.scale_y = s;
        p.width = 69;
        p.height = 14;
        p.health = leg_health;
        p.anchor_x = -0.3f;
        p.anchor_y = 0.7f * sign;
        p.necess = 3;
        Body* thigh = attach(p);
        // Gives up this leg only; the loop still tries the other side.
        if (!thigh) continue;
        thigh->m_collision_effect = c;
        p.parent = thigh;
        p.sibling = thigh;
        p.scale_x = 0.8f * s;
        p.anchor_x = 0.8f;
        // Only the thigh sits off the centre line, on the side given by the sign; shin and jaw
        // continue straight along their parent.
        p.anchor_y = 0;
        p.necess = 1;
        Body* shin = attach(p);
        if (!shin) continue;
        shin->m_layer = 0;
        p.parent = shin;
        p.sibling = shin;
        p.scale_x = s;
        p.width = 56;
        p.height = 23;
        p.health = jaw_health;
        p.spasm_type = 64;
        // The sprite name left from the shin has to be cleared, because the jaw is shown by its
        // animation.
        p.sprite = "";
        p.animation = "sophit_cach";
        Body* jaw = attach(p);
        if (!jaw) continue;
        jaw->m_collision_effect = c;
        jaw->m_jaws = s * j;
        // Flipped after attaching, so attach_segment gets the same positive scale for both sides.
        if (side == 1) jaw->m_scale_y = -jaw->m_scale_y;
    }

    // Six walking legs on the body.
    struct LegRow {
        float thigh, shin_x, shin_y, health, ax, ay;
    };
    // Rows come in pairs mirrored in the last value, from the middle of the body towards larger x;
    // the last pair is smaller. The health is used as written, without k, and applies to thigh and
    // shin alike: 50 for the first leg, 100 for the other five.
    const LegRow legs[6] = {{0.5f, 0.5f, 0.3f, 50, 0, 0.7f},     {0.5f, 0.5f, 0.3f, 100, 0, -0.7f},
                            {0.5f, 0.5f, 0.3f, 100, 0.3f, 0.7f}, {0.5f, 0.5f, 0.3f, 100, 0.3f, -0.7f},
                            {0.3f, 0.3f, 0.2f, 100, 0.7f, 0.5f}, {0.3f, 0.3f, 0.2f, 100, 0.7f, -0.5f}};
    for (const LegRow& r : legs) {
        Body* thigh = attach({.parent = body,
                              .sibling = body,
                              .scale_x = r.thigh * s,
                              .scale_y = r.thigh * s,
                              .width = 69,
                              .height = 14,
                              .density = 20,
                              .health = r.health,
                              .meta = 512,
                              .spasm_type = 1,
                              .dump = 1.5f,
                              .sprite = "sophit_leg_02",
                              .anchor_x = r.ax,
                              .anchor_y = r.ay});
        if (!thigh) continue;
        thigh->m_layer = 0;
        Body* shin = attach({.parent = thigh,
                             .sibling = thigh,
                             .scale_x = r.shin_x * s,
                             .scale_y = r.shin_y * s,
                             .width = 69,
                             .height = 14,
                             .density = 20,
                             .health = r.health,
                             .meta = 512,
                             .spasm_type = 1,
                             .dump = 1.5f,
                             .sprite = "sophit_leg_02",
                             .anchor_x = 0.8f});
        // A missing shin leaves the thigh in place as a shorter leg.
        if (shin) shin->m_layer = 0;
    }

    // Bigger sophits grow four-piece legs on their tail segments.
    struct TailLegRow {
        float min_size;
        int segment;
        float ax, ay;
    };
    // Each row is a least size, a tail segment and the anchor of a pair of legs on it, so the legs
    // spread down the tail as the size grows. Size 0.55 passes the first two rows and gets 2
    // segments x 2 sides x 4 pieces = 16 pieces; from 0.7 on all four rows pass and give 32.
    const TailLegRow tail_legs[4] = {
        {0.4f, 0, 0, 0.8f}, {0.5f, 1, 0.5f, 0.6f}, {0.6f, 2, 0.7f, 0.4f}, {0.7f, 3, 0.8f, 0.5f}};
    const float piece_scales[4][2] = {{0.7f, 0.5f}, {0.6f, 0.3f}, {0.5f, 0.2f}, {0.4f, 0.1f}};
    for (const TailLegRow& r : tail_legs) {
        // The second test covers a tail that broke off early while it was being built.
        if (s < r.min_size || !tail[r.segment]) continue;
        for (float sign : {1.0f, -1.0f}) {
            Body* prev = tail[r.segment];
            // Each piece hangs on the one before, and a failed piece makes prev null, which ends
            // this leg. Only the first uses the row's anchor, mirrored by the sign; the rest sit
            // at 0.95 on the centre line, each smaller than the last.
            for (int i = 0; i < 4 && prev; ++i) {
                Body* piece = attach({.parent = prev,
                                      .scale_x = piece_scales[i][0] * s,
                                      .scale_y = piece_scales[i][1] * s,
                                      .width = 69,
                                      .height = 14,
                                      .density = 10,
                                      .health = 100,
                                      .meta = 512,
                                      .spasm_type = 1,
                                      .dump = 1.5f,
                                      .sprite = "sophit_leg_02",
                                      .anchor_x = i == 0 ? r.ax : 0.95f,
                                      .anchor_y = i == 0 ? r.ay * sign : 0});
                if (piece) piece->m_layer = 0;
                prev = piece;
            }
        }
    }
    return core;
}

// There is no core here: the torso is the root, the head, arms and trousers hang on it and the
// legs on the trousers, so losing the trousers loses both legs as well. A missing limb does not
// stop the build; null is returned only when the scene refuses the torso.
Body* make_rag_doll(const Vec2& position, int colour, const Vec2& push, float a) {
    Body* torso = new Body();
    torso->set_shape(position.x, position.y, 6, 9, 30, 30, BOX);
    torso->m_spritename = "rag_torso";
    torso->m_spritename2 = "rag_torso";
    torso->load();
    if (!place(torso)) return nullptr;
    torso->m_collisions = 10;
    torso->m_coloring = colour;
    // With a push of (10, 0) the previous position moves 1 to the right, so the torso's first step
    // goes 1 to the left.
    torso->old_position() += push * 0.1f;

    // The pieces start moving against the push: the step takes motion as position minus previous one.
    auto piece = [&](Body* parent, Node* sibling, float w, float h, const char* sprite, float ax, float ay,
                     float fling) {
        Body* b = attach({.parent = parent,
                          .sibling = sibling,
                          .scale_x = a,
                          .scale_y = a,
                          .width = w,
                          .height = h,
                          .density = 30,
                          .health = 30,
                          .meta = 2,
                          .sprite = sprite,
                          .anchor_x = ax,
                          .anchor_y = ay});
        // The head and trousers get 0.1 like the torso, the arms and legs 0.05: a push of (10, 0)
        // starts the first at 1 per step and the limbs at 0.5, so the limbs lag behind at the
        // start.
        if (b) b->old_position() += push * fling;
        return b;
    };
    if (Body* head = piece(torso, nullptr, 4, 5, "rag_head", 0, -1, 0.1f)) head->m_layer = 0;
    if (Body* arm = piece(torso, torso, 11, 4, "rag_arm", -0.5f, -1, 0.05f)) arm->m_layer = 0;
    if (Body* arm = piece(torso, torso, 11, 4, "rag_arm", 0.5f, -1, 0.05f)) {
        arm->m_layer = 0;
        arm->m_scale_y = -1;
    }
    Body* trousers = piece(torso, nullptr, 6, 6, "rag_pants", 0, 0.7f, 0.1f);
    if (trousers) {
        trousers->m_collisions = 10;
        trousers->m_spritename2 = "rag_pants";
        trousers->m_coloring = colour;
        // Loaded again because the second sprite name is set only after the piece has been
        // attached.
        trousers->load();
        // The legs are jointed to the trousers but go into the layer before the torso, so they lie
        // beneath it.
        if (Body* leg = piece(trousers, torso, 17, 5, "rag_leg", -0.5f, 0, 0.05f)) leg->m_layer = 0;
        if (Body* leg = piece(trousers, torso, 17, 5, "rag_leg", 0.5f, 0, 0.05f)) leg->m_layer = 0;
    }
    return torso;
}

namespace {

// What sets the three furies apart.
struct FuryKind {
    int tactics;
    int spasm_type;
    // Multiplied by the size for the width of the sting's box; the height is 12.6 times the size
    // for all three.
    float sting_width;
    const char* wings[4];
    // Used as written for each wing piece from the front outwards, without the size factor.
    float wing_health[4];
    int wing_spasm[4];
    // Chooses the core's arm, the wing settings and the sound in make_fury_of, so it has to agree
    // with the wing names in the same row.
    int member; // 1 fury, 2 fury2, 3 fury3
};

// Builds one chain: the core, the sting jointed to it, the front on the sting, then the legs and
// the four wing pieces on the front. Null is returned only when the scene refuses the core; if the
// sting or the front fails, the core comes back with what has been built so far, and missing legs
// or wings do not stop the build.
Polypod* make_fury_of(const Vec2& at, float s, const FuryKind& kind) {
    // The core is scaled apart from the other parts: size 1 gives 0.4 and a box of 8 by 8. The
    // limits take hold below size 0.25 and above 2.5, while the sting, front and wings go on
    // following the size itself.
    const float c = std::clamp(0.4f * s, 0.1f, 1.0f);
    const int meta = 0x100200;
    Polypod* core = new_core(at, 20 * c, 20 * c, 50, 50);
    core->m_meta = meta;
    core->m_type = 2;
    core->m_tactics = kind.tactics;
    core->m_spasmtype = kind.spasm_type;
    core->m_spasm_dump = 3.0f;
    core->m_belongs = 1;
    core->set_max_health(8 * s);
    core->m_scale_x = core->m_scale_y = c;
    core->m_avoid = false;
    core->m_layer = 0;
    core->load();
    if (kind.member == 1) {
        core->m_arm = 106;
        // The clip starts full, and the count is cut to a whole number: size 1.5 gives 4.5, so 4
        // shots.
        core->m_ammoclip_size = core->m_shots_left = int(3 * s);
        core->m_recoil_time = 3.0f;
    } else if (kind.member == 2) {
        core->m_arm = 106;
        core->m_recoil_time = 5.0f;
    }
    core->m_marker_scale = std::clamp(0.625f * s, 0.25f, 0.5f);
    core->m_voice = "bee";
    core->m_volume = 0.5f;
    // The fields above are set while the core is still outside the scene; on a refusal it is
    // already deleted, so only null can be returned.
    if (!place(core)) return nullptr;
    core->m_owner.set(core);

    Body* sting = new Body();
    sting->set_shape(at.x, at.y, kind.sting_width * s, 12.6f * s, 20, 20, BOX);
    sting->m_meta = meta;
    sting->m_spasmtype = 0;
    sting->m_belongs = 1;
    sting->m_animationname = "worm_attack_01";
    sting->set_max_health(20 * s);
    sting->m_scale_x = sting->m_scale_y = 0.3f * s;
    sting->m_owner.set(core);
    sting->load();
    // A refused sting is deleted, so the joint may be made only after this test.
    if (!place(sting)) return core;
    sting->m_importent = true;
    prefab_joint(core, sting, {.type = 2, .radius = 20, .strength = 0.5f, .necess = 5});

    // No sprite name is passed for the front; its animation is named afterwards, which is why
    // load() is called on it here.
    Body* front = attach_segment_light(sting, 0.7f * s, 0.7f * s, 33, 31, 50, 0, 10, meta, 4, "", 0.5f, 0, 5,
                                       0, 2, nullptr);
    if (!front) return core;
    front->m_animationname = "fury_front_01";
    front->load();
    front->m_owner.set(core);
    front->m_spasm_dump = 20.0f;
    front->m_importent = true;

    // Two legs of thigh and claw; the second pair beneath the front.
    for (int side = 0; side < 2; ++side) {
        // The claw reuses the Piece of its thigh and so this sibling too: both pieces of the
        // second leg go beneath the front.
        Node* sibling = side == 0 ? nullptr : front;
        const Piece leg = {.density = 30, .health = 10, .meta = meta, .fake = 1};
        Piece p = leg;
        p.parent = front;
        p.sibling = sibling;
        p.scale_x = 0.4f * s;
        p.scale_y = 0.3f * s;
        p.width = 55;
        p.height = 14;
        p.sprite = "sophit_leg_02";
        p.anchor_x = side == 0 ? -0.3f : 0.3f;
        Body* thigh = attach(p);
        if (!thigh) continue;
        thigh->m_layer = 0;
        p.parent = thigh;
        p.scale_x = 0.5f * s;
        p.scale_y = 0.4f * s;
        p.width = 48;
        p.height = 27;
        p.sprite = "sophit_claw_02";
        // The claw hangs at the end of the thigh, while its health of 10 and density of 30 carry
        // over from it.
        p.anchor_x = 1;
        if (Body* claw = attach(p)) claw->m_layer = 0;
    }

    // Four wing pieces, each on the one before.
    const float sizes[4][2] = {{14, 15}, {16, 24}, {16, 26}, {22, 22}};
    const float anchors[4] = {0.9f, 0.2f, 0.2f, 0.2f};
    Body* wing[4] = {};
    Body* parent = front;
    // A failed piece ends the chain, and the pieces already made stay on the fury.
    for (int i = 0; i < 4 && parent; ++i) {
        wing[i] =
            attach_segment_light(parent, s, s, sizes[i][0], sizes[i][1], 50, 0, kind.wing_health[i], meta,
                                 kind.wing_spasm[i], kind.wings[i], anchors[i], 0, 1, 0, 2, nullptr);
        if (!wing[i]) break;
        wing[i]->m_owner.set(core);
        wing[i]->m_importent = true;
        parent = wing[i];
    }
    // The pieces are made in order, so a fourth one proves that the other three exist and they
    // need no test of their own. With a shorter chain none of the settings below are applied.
    if (wing[3]) {
        if (kind.member == 2) {
            wing[0]->m_layer = 0;
            wing[1]->m_spasm_vitality = 1.0f;
            wing[2]->m_spasm_vitality = 1.0f;
            wing[2]->m_layer = 0;
            wing[3]->m_spritename_glare = "fury_back2_04_gl";
            // The glare sprite is named after the piece was made, so the piece is loaded again.
            wing[3]->load();
            wing[3]->m_spasm_vitality = 1.5f;
            wing[3]->m_sharpness = 2.0f;
        } else if (kind.member == 3) {
            wing[0]->m_spasm_vitality = 0;
            wing[0]->m_layer = 0;
            wing_glow(wing[0]);
            wing[1]->m_spasm_vitality = 0.7f;
            wing_glow(wing[1]);
            // The charge follows the size: size 0.5 gives 1000. This is also the wing piece that
            // starts with only 5 health.
            wing[2]->m_explosive = 2000 * s;
            wing[2]->m_spasm_vitality = 1.0f;
            wing[2]->m_explosive_timer = 10000000;
            wing[2]->m_brightness = 500;
            wing_glow(wing[2]);
            wing[3]->m_layer = 0;
            wing[3]->m_spasm_vitality = 1.0f;
            wing_glow(wing[3]);
            // Has to follow wing_glow, which sets the density to 1.
            wing[3]->m_glowdensity = 0;
        } else {
            wing[0]->m_spasm_vitality = 1.0f;
            wing[0]->m_layer = 0;
            wing_glow(wing[0]);
            wing[1]->m_spasm_vitality = 0;
            wing_glow(wing[1]);
            wing[2]->m_spasm_vitality = 1.0f;
            wing[2]->m_layer = 0;
            wing[2]->m_brightness = 500;
            wing_glow(wing[2]);
            wing[3]->m_spasm_vitality = 0.5f;
            wing_glow(wing[3]);
        }
    }

    // Started last, so a second fury that lost its sting or front has already returned without the
    // sound; one with missing wings still gets it. Without a sound system the step is skipped.
    if (kind.member == 2)
        if (SX* sx = SX::instance())
            core->m_sound_level = sx->play_at(15, "zzz_01", core, 90 * s, 1.0f, &core->m_sound_level, nullptr,
                                              &g_effect_volume, true, false);
    return core;
}

} // namespace

Polypod* make_fury(const Vec2& position, float size) {
    // Made once, on the first call, and shared by all later ones; make_fury_of only reads it.
    static const FuryKind kind = {288,
                                  1024,
                                  15,
                                  {"fury_back_01", "fury_back_02", "fury_back_03", "fury_back_04"},
                                  {10, 10, 10, 10},
                                  {1, 1, 1, 1},
                                  1};
    return make_fury_of(position, size, kind);
}

Polypod* make_fury2(const Vec2& position, float size) {
    // The sting width is the float next above 15, so the box is all but equal to that of the other
    // two. The last wing piece is the tough one, with 100 health against 10.
    static const FuryKind kind = {32,
                                  256,
                                  15.000001f,
                                  {"fury_back2_01", "fury_back2_02", "fury_back2_03", "fury_back2_04"},
                                  {10, 10, 10, 100},
                                  {0, 0, 0, 68},
                                  2};
    return make_fury_of(position, size, kind);
}

Polypod* make_fury3(const Vec2& position, float size) {
    // Shares tactics and spasm type with the second fury, but not its arm or sound: the core
    // settings for kinds 1 and 2 are passed over.
    static const FuryKind kind = {32,
                                  256,
                                  15,
                                  {"fury_back3_01", "fury_back3_02", "fury_back3_03", "fury_back3_04"},
                                  {10, 10, 5, 10},
                                  {1, 1, 65, 1},
                                  3};
    return make_fury_of(position, size, kind);
}

namespace {

// The core and head both worms share; the core in the scene (before the sibling when inserting), the
// head jointed to it. Null when the scene refuses the core.
Polypod* worm_core(const Vec2& at, float s, float health, float tembr, Node* sibling, bool insert,
                   Body** head_out) {
    // For size 0.5 the core is scaled 0.7 with a box of 7 by 7; from about 0.72 on it stays at 1
    // while the head keeps growing.
    const float c = std::clamp(1.4f * s, 0.1f, 1.0f);
    Polypod* core = new_core(at, 10 * c, 10 * c, 70, 70);
    core->m_meta = 512;
    core->m_type = 2;
    core->m_tactics = 32;
    core->m_spasmtype = 256;
    core->m_belongs = 1;
    core->set_max_health(health);
    core->m_scale_x = core->m_scale_y = c;
    core->m_jaws = 1.0f;
    core->load();
    // Linear in the size and cut to a whole number: size 0.5 gives 12, anything up to 0.4 gives 10
    // and from 2 on 50.
    core->m_scores = int(std::clamp(25 * s, 10.0f, 50.0f));
    core->m_voice = "worm";
    core->m_volume = 0.75f;
    core->m_tembr = tembr;
    core->m_marker_scale = std::clamp(1.25f * s, 0.5f, 0.75f);
    if (!place(core, sibling, insert)) return nullptr;
    core->m_owner.set(core);

    Body* head = new Body();
    head->set_shape(at.x, at.y, 50 * s, 42 * s, 20, 20, BOX);
    head->m_meta = 512;
    head->m_spasmtype = 0;
    head->m_belongs = 1;
    head->m_animationname = "worm_attack_01";
    // Core and head each get the full health passed in; it is not shared out between them.
    head->set_max_health(health);
    head->m_scale_x = head->m_scale_y = s;
    head->m_owner.set(core);
    head->load();
    *head_out = place(head, sibling, insert) ? head : nullptr;
    // A refused head is deleted and reported as null through head_out, while the core is still
    // returned, so callers have to test both pointers.
    if (*head_out) {
        head->m_importent = true;
        prefab_joint(core, head, {.type = 2, .radius = 10, .necess = 5});
    }
    return core;
}

// The running size factor of a worm's segments: body segments grow by 0.1 i, the tail shrinks by
// 0.08 j down to half.
float body_factor(float g, int i) {
    // The caller feeds the result back in as the next g, so the steps add up: 1.0, 1.1, 1.3 for i
    // = 0, 1, 2.
    return g + 0.1f * float(i);
}
float tail_factor(float g, int j) {
    // Also fed back, so the narrowing speeds up: the steps are 0, 0.08, 0.16, 0.24 and so on,
    // until the lower limit of 0.5 stops it.
    return std::clamp(g - 0.08f * float(j), 0.5f, 30.0f);
}

} // namespace

// Each piece goes in before the caller's sibling, so the whole worm lies beneath that node. v acts
// only on the tail segments, k on the health of all parts.
Polypod* make_worm(const Vec2& position, float s, float v, float k, Node* sibling) {
    Body* head = nullptr;
    Polypod* core = worm_core(position, s, 75 * s * k, 1.5f - s, sibling, true, &head);
    // Without a head there is nothing to hang segments on; this hands back either null or the bare
    // core.
    if (!core || !head) return core;
    float g = 1.0f;
    Body* prev = head;
    for (int n = 0; n < 8 && prev; ++n) {
        const bool tail = n >= 2;
        // The tail starts from the size the body reached. Over the eight segments g runs 1.0, 1.1,
        // 1.1, 1.02, 0.86, 0.62, 0.5, 0.5, and with s = 0.5 the widest are scaled 0.55.
        g = tail ? tail_factor(g, n - 2) : body_factor(g, n);
        Body* seg = attach({.parent = prev,
                            .sibling = sibling,
                            .scale_x = g * s,
                            .scale_y = g * s,
                            .width = 34,
                            .height = 47,
                            .density = 40,
                            .health = 50 * k,
                            .meta = 512,
                            .spasm_type = 0,
                            .vitality = tail ? 0.4f * v : 0,
                            .dump = 3.0f,
                            .shock = 1.0f,
                            .sprite = "worm_segment_03",
                            .anchor_x = 0.7f,
                            .necess = 4});
        if (seg) seg->m_importent = true;
        // A segment that failed makes prev null and ends the worm there, with the earlier segments
        // kept.
        prev = seg;
    }
    return core;
}

// Differs from make_worm in having three body segments and six of tail, made as light segments
// with a glare sprite, and in being added without a sibling.
Polypod* make_armored_worm(const Vec2& position, float s, float v, float k) {
    Body* head = nullptr;
    Polypod* core = worm_core(position, s, 50 * s * k, 1.35f - s, nullptr, false, &head);
    if (!core || !head) return core;
    float g = 1.0f;
    Body* prev = head;
    for (int n = 0; n < 9 && prev; ++n) {
        const bool tail = n >= 3;
        // Here g runs 1.0, 1.1, 1.3 for the body, then 1.3, 1.22, 1.06, 0.82, 0.5, 0.5 for the
        // tail.
        g = tail ? tail_factor(g, n - 3) : body_factor(g, n);
        Body* seg = attach_segment_light(prev, g * s, g * s, 34, 50, 40, 0, 20 * k, 516, 0,
                                         tail ? "worm_armored_back_01" : "worm_armored_01", 0.7f, 0, 4, 0, 2,
                                         nullptr);
        if (seg) {
            seg->m_owner.set(core);
            seg->m_spritename_glare = tail ? "worm_armored_back_01_gl" : "worm_armored_01_gl";
            if (tail) seg->m_spasm_vitality = 0.4f * v;
            seg->m_spasm_dump = 3.0f;
            seg->m_spasm_shock = 0.3f;
            seg->m_importent = true;
            // Called after the glare name is set, since the light segment was made without one.
            seg->load();
            seg->m_glare_ex = 3.0f;
        }
        prev = seg;
    }
    return core;
}
