// The robot and machine bosses: the malefik on its four legs, the vorgal robot in its ring of plates,
// the polyp boss on its spawn body and the machine boss behind its console.
#include "actors/polypod.h"
#include "actors/weapon.h"
#include "content/bonus_catalogue.h"
#include "content/bosses.h"
#include "content/items.h"
#include "content/prefab.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <cmath>

namespace {

constexpr float PI_F = 3.14159265358979f;
// Passed to set_shape in the same place as OCTAGON, but as a marker: -1 is not a count of sides.
constexpr int BOX = -1;
constexpr int OCTAGON = 8;

// Both plate ids lie above LAST_BONUS_ID (183), so plates are made with create_item and not with
// create_bonus.
constexpr int PLATE_IRON = 190;
constexpr int PLATE_ARMOR = 198;
constexpr int LARGE_AMETHYST = 38;
// Each of these two starts a run of five ids: make_polyp_boss adds 0 to 4, giving 24..28 for the
// small gems and 29..33 for the medium ones.
constexpr int FIRST_SMALL_GEM = 24;
constexpr int FIRST_MEDIUM_GEM = 29;

// Solves the joint just made on the parent once, so that the part starts in place.
void align_last(Body* parent) {
    // The joint is found by being last in the parent's list, so call this before anything else is
    // joined to that parent. A null parent or one without joints is left alone.
    if (parent && !parent->m_joints.empty()) parent->m_joints.back()->align(true);
}

// Sets the old position too, so that the jump to the new point leaves no difference between the
// two that could pass for movement.
void place(Body* b, const Vec2& at) {
    b->position() = at;
    b->old_position() = at;
}

// Keeps both angles equal for the same reason as place(): the turn is a starting pose, not a
// rotation under way.
void turn(Body* b, float angle) {
    b->set_angle(angle);
    b->old_angle() = angle;
}

// The joint values an armour plate of the catalogue asks to be held by.
struct PlateHold {
    // These defaults serve a plate that is not a Weapon and so has no joint values of its own.
    int type = 5;
    int necess = 999;
};

// The Weapon's m_jitter becomes the joint's necess value here, whatever its name suggests. The
// plate must not be null; both callers skip null plates first.
PlateHold hold_of(Body* plate) {
    if (Weapon* w = as_weapon(plate)) return {w->m_jtype, w->m_jitter};
    return {};
}

// A looping hum from the body, at the effect volume, in no level slot.
void hum(Body* source, float pitch) {
    // Without a sound instance the boss is simply built silent.
    if (SX* sx = SX::instance())
        sx->play_at(14, "malefik", source, 100, pitch, nullptr, nullptr, &g_effect_volume, true, false);
}

// The gun fields every boss gun sets: its firing kind and clip.
void arm_gun(Body* gun, int kind, int clip, float recoil) {
    // Sets the clip size but not the rounds in it: m_shots_left is up to the caller, and the guns
    // differ there.
    gun->m_arm = kind;
    gun->m_ammoclip_size = clip;
    gun->m_recoil_time = recoil;
}

} // namespace

// Builds the core first, puts it in the scene, then hangs the parts on it. hf scales the health of
// the core and the cannon, while the leg pieces keep fixed values; cf scales just the cannon's
// m_spasm_vitality. Null comes back only if the core cannot be placed: a part that fails later is
// left out and the boss is still returned.
Polypod* make_malefik(const Vec2& at, int faction, Node* sibling, float hf, float cf) {
    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 55, 55, 50, 50, OCTAGON);
    core->m_meta = 0;
    core->m_type = 288;
    core->m_tactics = 0x112c;
    core->m_spasmtype = 42;
    core->m_belongs = faction;
    core->m_spritename = "empty";
    core->set_max_health(200 * hf);
    core->m_explosive = 6000;
    core->m_explosive_timer = 9999;
    core->m_voice = "robot";
    core->m_volume = 1.0f;
    core->load();
    core->m_spasm_dump = 5.0f;
    core->m_shock_value = 0.05f;
    core->m_scores = 300;
    // The hum, the owner links and the joints wait until the core is placed. After a failure the
    // pointer is not touched again.
    if (!place_or_drop(core, sibling, "make_malefik")) return nullptr;
    hum(core, 1.0f);
    // The core is its own owner; the head and the plates are given the same owner, so their owner
    // link leads back to it.
    core->m_owner.set(core);

    Body* head = new Body();
    head->set_shape(at.x, at.y, 55, 55, 50, 0, OCTAGON);
    head->m_belongs = faction;
    head->m_meta = 68;
    head->m_spritename = "malefic_head";
    head->load();
    // The head is added to the core as a child, with no joint and no placing in the scene of its
    // own.
    core->add(head, 0);
    head->m_owner.set(core);

    Body* first_plate = nullptr;
    Body* previous_plate = nullptr;
    for (int i = 0; i < 4; ++i) {
        Body* plate = create_item(at, PLATE_ARMOR, core, 1.0f);
        if (!plate) continue;
        // Four steps of 45 degrees cover half a circle, from 0 to 135. Plate 1, for example,
        // starts at about (+29, -29) from the core; the minus sign on y makes the ring run the
        // opposite way to the vorgal robot's.
        const float theta = float(i) * PI_F / 4;
        place(plate, Vec2(at.x + 41 * std::cos(theta), at.y - 41 * std::sin(theta)));
        turn(plate, theta);
        plate->m_owner.set(core);
        const PlateHold hold = hold_of(plate);
        prefab_joint(core, plate, {.type = hold.type, .radius = 41, .necess = hold.necess});
        // Chains each plate to the one built before it. Neighbours start 2 * 41 * sin(22.5
        // degrees), about 31.4, apart, slightly less than the joint's 33. If a plate was not
        // built, the chain passes over the gap.
        if (previous_plate) prefab_joint(previous_plate, plate, {.type = 0, .radius = 33, .necess = 1});
        if (!first_plate) first_plate = plate;
        previous_plate = plate;
    }
    // Ties the first plate to an off-centre point of the core, on top of its centre joint. The
    // other plates are linked to this one through the chain.
    if (first_plate)
        prefab_joint(core, first_plate, {.type = 0, .radius = 13, .shift_a = {27, -8}, .necess = 1});

    if (Body* cannon = attach_segment(core, core, 1, 1, 71, 50, 30, 150 * hf, 68, 1024, 0, 0, 0,
                                      "malefic_cannon", nullptr, 0, 0, 0.5f, 10, 0, 1, 1)) {
        // The move has to come before the solving: align_last works from where the cannon stands
        // at that moment.
        place(cannon, at);
        align_last(core);
        cannon->m_spasm_vitality = 1.1f * cf;
        cannon->m_spasm_dump = 1.0f;
        arm_gun(cannon, 106, 30, 1.0f);
        cannon->m_shots_left = 30;
        cannon->m_extra_stvol = 1;
    }

    // The pieces that follow the first one of a leg, from the hip outwards. The row order is the
    // order of hanging: each piece is attached to the one before.
    struct LegPiece {
        float scale_x, scale_y, width, height, health;
        bool drawn_dump; // the spasm dump is drawn in (0, 0.6) just before the piece is made
        float dump;
        const char* sprite;
        float anchor_x;
    };
    static const LegPiece pieces[] = {
        {0.75f, 0.75f, 65, 10, 50, true, 0, "malefic_leg", 1},
        {0.5f, 0.5f, 65, 10, 50, true, 0, "malefic_leg", 1},
        {0.25f, 0.25f, 65, 10, 50, false, 1.0f, "malefic_leg", 1},
        {0.4f, 0.35f, 58, 24, 50, false, 0, "claw", 0.8f},
    };
    for (int i = 0; i < 4; ++i) {
        const float phi = float(i) * PI_F / 2;
        // Drawn for each leg, so the four legs do not share one value. With phi in quarter turns,
        // leg 1 has its anchor at (0, 1) and leg 2 at (-1, 0).
        const float dump = random_float(0, 0.6f);
        Body* piece =
            attach_segment_angled(core, first_plate, 1, 1, 65, 10, 50, 80, 68, 0, 0, dump, 0, "malefic_leg",
                                  std::cos(phi), std::sin(phi), -PI_F / 2, 1, 0, 2, 1);
        // A leg whose first piece fails is left out; the other legs are still built.
        if (!piece) continue;
        if (i == 1 || i == 3) piece->m_layer = 0;
        for (const LegPiece& p : pieces) {
            // The claw is recognised by the first letter of its sprite, so a new row with a sprite
            // name starting with c would be handled as a claw too.
            const bool claw = p.sprite[0] == 'c';
            const float d = p.drawn_dump ? random_float(0, 0.6f) : p.dump;
            Body* next =
                attach_segment_angled(piece, piece, p.scale_x, p.scale_y, p.width, p.height, 50, p.health,
                                      claw ? 4 : 68, 0, 0, d, 0, p.sprite, p.anchor_x, 0, 0, 1, 0, 2, 0);
            // The rest of the leg would have nothing to hang on, so it ends here and keeps the
            // pieces it has.
            if (!next) break;
            next->m_layer = 0;
            if (claw) {
                // The glare name is set after the piece was made, so load() has to follow it.
                next->m_spritename_glare = "claw_gl";
                next->load();
            }
            piece = next;
        }
    }
    return core;
}

// hf and vf reach only the core's health and m_spasm_vitality; the arms, light and gun have fixed
// health. As with the malefik, null means that the core could not be placed, and parts that fail
// later are skipped.
Polypod* make_vorgal_robot(const Vec2& at, int faction, Node* sibling, float hf, float vf, bool gun,
                           bool light) {
    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 40, 40, 50, 50, OCTAGON);
    core->m_meta = 68;
    core->m_type = 288;
    core->m_tactics = 0x132c;
    core->m_spasmtype = 42;
    core->m_belongs = faction;
    core->m_spritename = "black";
    core->set_max_health(100 * hf);
    core->m_scale_x = core->m_scale_y = 1;
    core->m_voice = "robot";
    core->m_volume = 1.0f;
    core->load();
    core->m_spasm_vitality = 0.8f * vf;
    core->m_spasm_dump = 5.0f;
    core->m_shock_value = 0.02f;
    core->m_marker_scale = 1.0f;
    core->m_explosive = 1000;
    core->m_explosive_timer = 9999;
    core->m_scores = 300;
    if (!place_or_drop(core, sibling, "make_vorgal_robot")) return nullptr;
    core->m_owner.set(core);

    // Body pieces fixed to the core: four shells 11 units off the centre, the pair on the x axis
    // given a quarter turn, then three centred wheel parts. With angle_set false the angle stays
    // as add_part left it, and turned is not looked at.
    struct Part {
        float dx, dy, w, h, scale;
        const char* sprite;
        const char* glare;
        float wheeling, fxwidth;
        bool turned; // a quarter turn
        bool angle_set;
    };
    static const Part parts[] = {
        {0, -11, 24, 40, 1, "v_vorgal_01", "", 0, 0, false, true},
        {0, 11, 24, 40, 1, "v_vorgal_01", "", 0, 0, false, true},
        {-11, 0, 24, 40, 1, "v_vorgal_01", "", 0, 0, true, true},
        {11, 0, 24, 40, 1, "v_vorgal_01", "", 0, 0, true, true},
        {0, 0, 38, 38, 0.5f, "freeza", "", 5, 0, false, false},
        {0, 0, 12, 12, 1, "wheel_steel_03", "wheel_steel_03", 10, 1, false, false},
        {0, 0, 26, 26, 1, "y_vorgal_01", "", 0, 3, false, false},
    };
    for (const Part& p : parts) {
        Body* part =
            add_part(core, p.dx, p.dy, p.w, p.h, p.scale, p.sprite, p.glare, 0, p.wheeling, p.fxwidth, 1);
        if (part && p.angle_set) turn(part, p.turned ? PI_F / 2 : 0);
    }

    if (light) {
        if (Body* lamp = attach_segment(core, sibling, 1, 1, 20, 20, 2, 80, 68, 4096, 0, 0, 0, "empty",
                                        nullptr, 0, 0, 0.25f, 1, 0, 1, 1)) {
            place(lamp, at);
            align_last(core);
            lamp->m_layer = 0;
            lamp->m_glow = 0;
            lamp->m_glowdensity = 5;
            // The constant is larger than an int can hold, so the cast keeps its 32 bits and the
            // stored number is negative.
            lamp->m_glowcolor = int(0x968053FFu);
            lamp->m_glowcounter = 9999;
            lamp->m_glowsprite_name = "glare_ignus";
            lamp->load();
            // The pitch falls between 0.45 and 0.75, so several robots close together do not hum
            // on one note.
            hum(lamp, 0.6f + random_float(-0.15f, 0.15f));
        }
    }
    if (gun) {
        if (Body* cannon = attach_segment(core, core, 1, 1, 52, 28, 10, 80, 68, 1024, 0, 0, 0, "autocannon",
                                          nullptr, 0, 0, 0.75f, 10, 0, 1, 1)) {
            place(cannon, at);
            align_last(core);
            cannon->m_spasm_dump = 3.0f;
            arm_gun(cannon, 98, 30, 8.0f);
            cannon->m_shots_left = 30;
        }
    }

    Body* first_plate = nullptr;
    Body* last_plate = nullptr;
    for (int i = 0; i < 8; ++i) {
        // Eight steps of 45 degrees close a full circle of radius 28, here with plus on both axes.
        const float theta = float(i) * PI_F / 4;
        Body* plate = create_item(Vec2(at.x + 28 * std::cos(theta), at.y + 28 * std::sin(theta)), PLATE_IRON,
                                  core, 1.0f);
        if (!plate) continue;
        turn(plate, theta);
        plate->m_owner.set(core);
        // The plate loses its catalogue glare; load() below comes after this change.
        plate->m_spritename_glare.clear();
        if (Weapon* w = as_weapon(plate)) w->m_overkill = 0.35f;
        plate->load();
        const PlateHold hold = hold_of(plate);
        prefab_joint(core, plate, {.type = hold.type, .radius = 28, .necess = hold.necess});
        pull_bodies(core, plate, 28, Vec2(), Vec2(), true, false);
        if (last_plate) {
            // The length is measured once the plate has been pulled to the core, so the link
            // starts at rest. Neighbours on the full ring are about 2 * 28 * sin(22.5 degrees) =
            // 21.4 apart, and a missing plate gives a longer link instead of a strained one.
            const float d = (plate->position() - last_plate->position()).length();
            prefab_joint(last_plate, plate, {.type = 0, .radius = d, .necess = 1});
        }
        if (!first_plate) first_plate = plate;
        last_plate = plate;
    }
    // Closes the ring: eight plates have seven links from the loop, and this is the eighth.
    if (first_plate && last_plate) {
        const float d = (last_plate->position() - first_plate->position()).length();
        prefab_joint(first_plate, last_plate, {.type = 0, .radius = d, .necess = 1});
        // The point 14 along x plus the length 14 makes 28, which is where the plate at angle 0
        // stands.
        prefab_joint(core, first_plate, {.type = 1, .radius = 14, .shift_a = {14, 0}, .necess = 1});
    }

    struct ArmPiece {
        float scale_x, scale_y, width, height, health;
        const char* sprite;
        const char* animation;
        float anchor_x;
    };
    static const ArmPiece pieces[] = {
        {0.5f, 0.5f, 56, 14, 50, "", "segment_red", 1.5f},
        {0.25f, 0.25f, 56, 14, 50, "", "segment_red", 1.5f},
        {0.25f, 0.25f, 56, 14, 50, "", "segment_red", 1.5f},
        {0.4f, 0.35f, 58, 24, 50, "claw", nullptr, 0.8f},
    };
    for (int j = 0; j > -4; --j) {
        // The angle runs backwards: 0, -90, -180 and -270 degrees. Arm -1 therefore gets the
        // anchor (0, -1.5).
        const float phi = float(j) * PI_F / 2;
        Body* piece =
            attach_segment(core, first_plate, 0.6f, 0.6f, 56, 14, 50, 80, 68, 0, 0, 0, 0, "", "segment_red",
                           1.5f * std::cos(phi), 1.5f * std::sin(phi), 1, 1, 0, 1, 1);
        for (const ArmPiece& p : pieces) {
            // Also covers a first piece that failed: that arm is dropped and the loop goes on to
            // the next.
            if (!piece) break;
            // Here the claw is the row without an animation, so a new arm segment must name one.
            const bool claw = p.animation == nullptr;
            Body* next = attach_segment(piece, piece, p.scale_x, p.scale_y, p.width, p.height, 50, p.health,
                                        claw ? 4 : 68, 0, 0, 0, 0, p.sprite, p.animation, p.anchor_x, 0, 1, 1,
                                        0, 1, 0);
            if (!next) break;
            next->m_layer = 0;
            if (claw) {
                next->m_spritename_glare = "claw_gl";
                next->load();
                // Mirrors the claws of the first two arms, leaving the other two as drawn.
                if (j == 0 || j == -1) next->m_scale_y *= -1;
            }
            piece = next;
        }
    }
    return core;
}

namespace {

// One tentacle of twelve pieces on the stalk; the first pair is sharper and stands out in the AI's eyes.
void grow_tentacle(Body* stalk, float first_anchor_y, bool first_pair) {
    // Each piece hangs on the one before, and the first failure ends the tentacle with what it
    // has.
    Body* parent = stalk;
    for (int k = 1; k <= 12; ++k) {
        const float scale_x = std::pow(0.89f, float(k - 1));
        // The thickness shrinks by 0.9 a piece up to the ninth, then by 0.95, so the tip does not
        // get too thin: piece 9 has 0.43 and piece 10 has 0.41. Both formulas agree at k = 9, so
        // there is no jump.
        const float scale_y =
            k <= 9 ? std::pow(0.9f, float(k - 1)) : std::pow(0.9f, 8.0f) * std::pow(0.95f, float(k - 9));
        // Pieces 4 and 9 are the ones that get m_spasm_moto below, piece 9 half the range of piece
        // 4.
        const bool moving = k == 4 || k == 9;
        Body* piece = attach_segment_upright(parent, parent, scale_x, scale_y, 55, 10, 20, 60, 0x1000200,
                                             moving ? 64 : 256, 0, 0, 0, "sophit_leg_02", 0.9f,
                                             k == 1 ? first_anchor_y : 0, 5, 0, 2);
        if (!piece) return;
        piece->m_blast_factor_alt = 0.25f;
        piece->m_layer = k == 1 ? 0 : 1;
        if (k == 1 || k == 4) piece->m_importent = true;
        if (k == 4) {
            piece->m_spasm_moto = random_float(0.5f, 1) * 0.01f;
            if (first_pair) piece->m_priority = 30;
        }
        if (k == 9) piece->m_spasm_moto = random_float(0.5f, 1) * 0.005f;
        // Pieces 1 to 4 and 9 keep the sharpness they were made with.
        if ((k >= 5 && k <= 8) || k >= 10) piece->m_sharpness = first_pair ? 2.0f : 1.0f;
        if (k <= 4 || k == 9) {
            // The second joint shortens with the piece: 53 for the first, about 37.4 for the
            // fourth (53 * 0.89 cubed).
            const float radius = k == 1 ? 53.0f : 53.0f * scale_x;
            if (Joint* j =
                    prefab_joint(parent, piece, {.type = 0, .radius = radius, .strength = 0.1f, .necess = 1}))
                j->align(true);
        }
        parent = piece;
    }
}

// The polyp's fleshy look on a stalk piece made by the upright primitive.
void polyp_flesh(Body* piece) {
    // Callers set their own extras, such as m_spasm_moto or m_priority, after this. The core and
    // the anchor set their look themselves.
    piece->m_spritename_glare = "polyp_body_gl";
    piece->load();
    piece->m_layer = 1;
    piece->m_importent = true;
    piece->m_blast_factor_alt = 0.25f;
}

} // namespace

// The spawn body gives the position, the angle and the fallback sibling; no joint is made to it
// here. The core stands above an anchor body, two stalk pieces follow, and the second one carries
// the four tentacles and the neck. hf scales the core and the anchor, not the stalk.
Polypod* make_polyp_boss(Body* spawn, int faction, Node* sibling, float hf, float) {
    if (!spawn) return nullptr;
    if (!sibling) sibling = spawn;
    const Vec2 at = spawn->position();

    Polypod* core = new Polypod();
    // Starts 38 away from the anchor's centre in y, the same as the radius of the first joint
    // between them.
    core->set_shape(at.x, at.y - 38, 56, 77, 40, 0, BOX);
    core->m_meta = 0x1000200;
    core->m_type = 2;
    core->m_tactics = 0x114;
    core->m_spasmtype = 256;
    core->m_belongs = faction;
    core->m_spritename = "polyp_body";
    core->m_spritename_glare = "polyp_body_gl";
    core->set_max_health(100 * hf);
    core->m_scale_x = core->m_scale_y = 1;
    core->m_layer = 1;
    core->load();
    core->m_tembr = 0.4f;
    core->m_marker_scale = 1.0f;
    core->m_volume = 1.0f;
    core->m_blast_factor_alt = 0.25f;
    if (!place_or_drop(core, sibling, "make_polyp_boss")) return nullptr;
    core->m_owner.set(core);

    // Gems of the small and medium sizes only: the boss is not worth a large one.
    const int gems = random_int(1, 2);
    for (int i = 0; i < gems; ++i) {
        const float r = random_float(0, 1);
        // About 35 in 100 gems are medium: r = 0.8 picks from 29..33, r = 0.5 from 24..28.
        const int id = r > 0.65f ? FIRST_MEDIUM_GEM + random_int(0, 4) : FIRST_SMALL_GEM + random_int(0, 4);
        Body* gem = create_bonus(core->position(), id);
        if (!gem) continue;
        gem->m_layer = 2;
        // A new bonus is not in the scene, so the core takes it over as a child before it is
        // activated.
        core->add(gem, 0);
        gem->take_active();
    }

    Body* anchor = new Body();
    anchor->set_shape(at.x, at.y, 56, 77, 0, 0, BOX);
    anchor->m_meta = 0x1000200;
    anchor->m_spritename = "polyp_body";
    anchor->m_spritename_glare = "polyp_body_gl";
    anchor->m_scale_x = anchor->m_scale_y = 1;
    anchor->load();
    anchor->m_belongs = faction;
    anchor->m_layer = 1;
    anchor->set_max_health(100 * hf);
    // The quarter turn goes on both the angle and the old angle, so the difference between the
    // spawn body's two angles carries over.
    anchor->set_angle(spawn->angle() + PI_F / 2);
    anchor->old_angle() = spawn->old_angle() + PI_F / 2;
    // The boss goes on without an anchor if it cannot be placed; the joints below need both
    // bodies.
    if (place_or_drop(anchor, sibling, "make_polyp_boss")) {
        anchor->m_owner.set(core);
        anchor->m_importent = true;
        anchor->m_blast_factor_alt = 0.25f;
        if (Joint* j = prefab_joint(anchor, core, {.type = 2, .radius = 38, .necess = 10})) j->align(true);
        if (Joint* j = prefab_joint(anchor, core, {.type = 0, .radius = 42, .necess = 1})) j->align(true);
        prefab_joint(anchor, core, {.type = 0, .radius = 18, .shift_a = {20, 0}, .necess = 1});
    }

    Body* a = attach_segment_upright(core, core, 0.9f, 0.9f, 56, 77, 50, 100, 0x1000200, 64, 0, 1.0f, 0,
                                     "polyp_body", 0.5f, 0, 10, 1.02f, 2);
    // The core is already in the scene, so a stalk that fails still returns it, as a shorter boss.
    if (!a) return core;
    polyp_flesh(a);
    a->m_spasm_moto = 5.0f;
    Body* b = attach_segment_upright(a, a, 0.81f, 0.81f, 56, 77, 50, 100, 0x1000200, 256, 0, 1.0f, 0,
                                     "polyp_body", 0.5f, 0, 10, 1.005f, 2);
    if (!b) return core;
    polyp_flesh(b);
    b->m_priority = 30;

    // The anchors come out at -0.4 and 0.4; the second pair, grown after the neck, sits closer in
    // at -0.2 and 0.2.
    for (int t = 0; t < 2; ++t) grow_tentacle(b, 0.8f * float(t) - 0.4f, true);

    Body* neck = b;
    // Each neck piece is a tenth smaller than the last: 0.55 by 0.4, then 0.495 by 0.36, then
    // 0.4455 by 0.324. The third and last is the gun.
    float sx = 0.55f, sy = 0.4f;
    for (int n = 0; n < 3 && neck; ++n) {
        const bool gun = n == 2;
        Body* piece =
            attach_segment_upright(neck, b, sx, sy, 56, 77, 50, 100, 0x1000200, gun ? 1088 : 256,
                                   gun ? 0.01f : 0.0f, 1.0f, 0.01f, "polyp_body", 0.4f, 0, 10, 1.005f, 2);
        if (!piece) break;
        // Flips the piece without touching the taper, which runs on sx and sy and not on this
        // field.
        piece->m_scale_x *= -1;
        polyp_flesh(piece);
        if (gun) {
            piece->m_spasm_moto = 0.5f;
            arm_gun(piece, 116, 30, 10.0f);
            piece->m_shots_left = 30;
        }
        neck = piece;
        sx *= 0.9f;
        sy *= 0.9f;
    }

    for (int t = 0; t < 2; ++t) grow_tentacle(b, 0.4f * float(t) - 0.2f, false);
    return core;
}

Polypod* make_machine_boss(const Vec2& at, int faction, float s, float hf, float) {
    // Size and health factor together. The core, the eye and the later arm pieces use k; the first
    // arm pieces, the claws and the cannon use hf alone. With s = 2 and hf = 1 a first arm piece
    // has 400 and the next one 736.
    const float k = s * hf;
    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 122 * s, 43 * s, 50, 50, BOX);
    core->m_meta = 68;
    core->m_type = 32;
    core->m_tactics = 0x31c;
    core->m_spasmtype = 8;
    core->m_belongs = faction;
    core->m_spritename = "console_red";
    core->set_max_health(200 * k);
    core->m_scale_x = core->m_scale_y = s;
    core->load();
    core->m_shock_value = 0;
    core->m_voice = "robot";
    core->m_volume = 1.0f;
    core->m_blast_factor_alt = 0.01f;
    core->m_stuck = true;
    core->m_bonus_factor = 0.1f; // thrown items hardly hurt it
    if (!place_or_drop(core, nullptr, "make_machine_boss")) return nullptr;
    core->m_owner.set(core);

    Body* eye = new Body();
    eye->set_shape(at.x, at.y, 42 * s, 42 * s, 50, 0, BOX);
    eye->m_meta = 68;
    eye->m_spasmtype = 8;
    eye->m_belongs = faction;
    eye->m_spritename = "boss_eye";
    eye->set_max_health(400 * k);
    eye->m_scale_x = eye->m_scale_y = s;
    eye->load();
    eye->m_owner.set(core);
    eye->m_spasm_vitality = 0.9f;
    // The guns hang beside the eye: without it there is no boss.
    if (!place_or_drop(eye, nullptr, "make_machine_boss")) {
        // The core is already in the scene by now, so it has to be killed there and not just
        // forgotten.
        sg_kill(core);
        return nullptr;
    }
    prefab_joint(core, eye, {.type = 4, .radius = 1, .necess = 10});
    eye->m_spasm_shock = 0.2f;
    eye->m_importent = true;
    eye->m_blast_factor_alt = 0.01f;
    eye->m_bonus_factor = 0.1f;

    if (Body* gem = create_bonus(at, LARGE_AMETHYST)) {
        // The eye, not the core, carries the gem. An id that builds nothing would just leave the
        // eye empty.
        eye->add(gem, 0);
        gem->set_active(2);
    }

    // Where an arm is anchored on the core and how far from the boss's position its first piece
    // starts. dx and dy are used as they are, not multiplied by s.
    struct Arm {
        float anchor_x, anchor_y, dx, dy;
        bool mirrored;
    };
    static const Arm arms[] = {{-1, -0.9f, -56, 15, true},
                               {1, -0.9f, 56, 15, false},
                               {-0.5f, 1, -26, 53, true},
                               {0.5f, 1, 26, 53, false}};
    // Each piece is moved to its point and solved in place there.
    auto settle = [](Body* parent, Body* piece, const Vec2& p) {
        place(piece, p);
        align_last(parent);
        piece->m_spasm_dump = 0.3f;
        piece->m_blast_factor_alt = 0.25f;
    };
    for (int a = 0; a < 4; ++a) {
        const Arm& arm = arms[a];
        Body* piece = attach_segment(core, nullptr, s, 0.9f * s, 70, 14, 50, 400 * hf, 68, 0, 0, 0, 0, "",
                                     "segment_red", arm.anchor_x, arm.anchor_y, 1, 10, 0, 1, 1);
        if (!piece) continue;
        settle(core, piece, Vec2(at.x + arm.dx, at.y + arm.dy));
        if (a == 0) piece->m_bonus_factor = 0.1f;
        for (int i = 1; i <= 5 && piece; ++i) {
            const float fi = float(i);
            // The pieces taper outwards: at s = 1 the scale goes from 0.935 by 0.8 for i = 1 to
            // 0.675 by 0.4 for i = 5, and the health factor from 0.92 to 0.6.
            Body* next = attach_segment(piece, nullptr, (1 - 0.065f * fi) * s, (0.9f - 0.1f * fi) * s, 70, 14,
                                        50, 400 * k * (1 - 0.08f * fi), 68, 0, 0, 0, 0, "", "segment_red",
                                        0.9f, 0, 1, 10, 0, 1, 0);
            if (!next) {
                // Marks the arm as broken, so that the check after the loop skips the claw.
                // Leaving the loop alone would hang a claw on the shortened arm.
                piece = nullptr;
                break;
            }
            // Each piece starts below its parent by a step that shrinks with its own thickness: at
            // s = 1, 62.4 for the first and 31.2 for the fifth.
            settle(piece, next, Vec2(piece->position().x, piece->position().y + 78 * (0.9f - 0.1f * fi) * s));
            piece = next;
        }
        if (!piece) continue;
        Body* claw = attach_segment(piece, nullptr, 0.45f, 0.45f, 40, 26, 50, 2000 * hf, 68, 1088, 0, 0, 0,
                                    "", "kleshnia_red", 0.9f, 0, 1, 10, 0, 1, 0);
        if (!claw) continue;
        place(claw, Vec2(piece->position().x, piece->position().y + 20));
        align_last(piece);
        // The jaws follow the boss's scale, while the claw itself stays at 0.45 for any s.
        claw->m_jaws = 0.4f * s;
        if (arm.mirrored) claw->m_scale_y *= -1;
        claw->m_spasm_dump = 0.3f;
        // Each claw draws its own recoil time between 10 and 20, so the four tend to fall out of
        // step.
        arm_gun(claw, 115, 20, random_float(10, 20));
        claw->m_blast_factor_alt = 0.25f;
    }

    if (Body* cannon = attach_segment(core, eye, s, 0.9f * s, 30, 40, 30, 50 * hf, 68, 1088, 0, 0, 0,
                                      "can_canon_multy", nullptr, 0, 0, 1, 10, 0, 1, 1)) {
        cannon->m_spasm_dump = 0.5f;
        arm_gun(cannon, 107, 3, 8.0f);
        // Starts with an empty clip and a shot timer of 10, where the cannons of the malefik and
        // the vorgal robot start full.
        cannon->m_shots_left = 0;
        cannon->m_shot_timer = 10.0f;
        cannon->m_blast_factor_alt = 0.01f;
    }
    return core;
}
