// The enemy spawners. A pilot's machine is its NPC hull (a hexagon until its kind's layout resizes it),
// the kind's decorative parts carried in the hull's frame, a cannon for the knights of the top variant and
// the gunners, the gripper, and the equipment handed over with a pickup.
#include "content/spawners.h"

#include "actors/bonus.h"
#include "actors/npc.h"
#include "content/items.h"
#include "content/banner.h"
#include "content/prefab.h"
#include "content/rewards.h"
#include "core/character.h"
#include "core/config.h"
#include "core/mesh.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scene/fx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int BOX = -1;
constexpr float PI = 3.14159265f;

// One decorative part: sprite, offset, size, scale, spin; plain parts draw no edge light.
struct LayoutPart {
    // Table rows are filled by position, so a plain part has to spell out scale and spin first, as
    // in "1, 0, true". A row that stops after the size gets scale 1, no spin and edge light.
    const char* sprite;
    float dx, dy, w, h;
    float scale = 1;
    float spin = 0;
    bool plain = false;
};

// first and last are both included, so a row with 3, 4 serves two variants. box_w and box_h are
// the size the hull is given in place of its starting hexagon, before finish_look shrinks the
// mesh.
struct Layout {
    const char* kind;
    int first, last; // the variants it serves
    float box_w, box_h;
    std::vector<LayoutPart> parts;
};

// The table is built on the first call and kept until the program ends, so the pointers layout_for
// returns into it stay valid. Within a row the parts are attached in the order listed, so moving
// an entry changes that order.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> table = {
        {"copter_scum",
         1,
         1,
         24,
         28,
         {{"pot_wood_01", 6, -3, 15, 24, 1, 0, true},
          {"pot_wood_01", -6, -3, 15, 24, 1, 0, true},
          {"pot_wood_01", 0, -4, 15, 24, 1, 0, true},
          {"wheel_wood_05", 0, 0, 10, 10}}},
        {"copter_scum",
         2,
         2,
         24,
         28,
         {{"wheel_wood_04", 4, 8, 20, 20, 1, -3},
          {"wheel_wood_05", 4, 8, 10, 10},
          {"wheel_wood_05", -7, 9, 10, 10, 1, 7},
          {"wheel_wood_02", 0, 0, 20, 20, 1, 2}}},
        {"copter_scum",
         3,
         3,
         24,
         28,
         {{"wheel_wood_05", -12, 9, 10, 10, 1, 7},
          {"const_wood_3", -2, 5, 83, 44, 0.3f, 0, true},
          {"wheel_wood_04", 2, 12, 20, 20, 1, -3},
          {"const_wood_2", 5, 3, 44, 44, 0.5f, 0, true},
          {"wheel_wood_03", 11, -6, 10, 10, 0.75f, 7},
          {"wheel_wood_02", 0, 0, 20, 20, 1, 2}}},
        {"copter_scum",
         4,
         4,
         24,
         28,
         {{"wheel_wood_04", 6, 15, 20, 20, 1, -3},
          {"lowtrapec_03", 0, 12, 43, 63, 0.6f, 0, true},
          {"wheel_wood_05", 6, 15, 10, 10},
          {"wheel_wood_04", 0, 1, 20, 20, 1, 2},
          {"wheel_wood_05", 0, 0, 10, 10}}},
        {"copter_grunt",
         1,
         1,
         30,
         35,
         {{"wheel_wood_04", -8, 10, 20, 20, 1, -3},
          {"wheel_wood_04", 9, -2, 20, 20, 1, 5},
          {"hitrapec_01", 0, 1, 82, 45, 0.5f, 0, true},
          {"lowtrapec_02", 0, 5, 43, 63, 0.5f, 0, true},
          {"wheel_wood_02", 0, 0, 20, 20},
          {"wheel_steel_03", 0, 0, 14, 14, 1, -3}}},
        {"copter_grunt",
         2,
         2,
         38,
         37,
         {{"wheel_wood_04", -16, 11, 20, 20, 1, -5},
          {"wheel_wood_04", 16, 11, 20, 20, 1, 5},
          {"hitrapec_01", 0, 1, 82, 45, 0.6f, 0, true},
          {"lowtrapec_02", 0, 5, 43, 63, 0.5f, 0, true},
          {"wheel_wood_05", -16, 11, 10, 10},
          {"wheel_wood_05", 16, 11, 10, 10},
          {"wheel_wood_02", 0, 0, 20, 20},
          {"wheel_steel_03", 0, 0, 14, 14, 1, -3}}},
        {"copter_grunt",
         3,
         3,
         23,
         41,
         {{"wheel_wood_04", -6, 10, 20, 20, 1, -5},
          {"wheel_wood_04", 4, 17, 20, 20, 1, 5},
          {"lowtrapec_02", 0, 5, 43, 63, 0.5f, 0, true},
          {"wheel_wood_05", 10, -7, 10, 10, 1, 5},
          {"wheel_steel_03", 4, 17, 14, 14, 1, -5},
          {"wheel_wood_02", 0, 0, 20, 20},
          {"wheel_steel_04", 0, 0, 10, 10, 1, -3}}},
        {"copter_grunt",
         4,
         4,
         23,
         41,
         {{"wheel_steel_01", -7, 7, 20, 20, 1, -5},
          {"wheel_wood_04", 4, 20, 20, 20, 1, 5},
          {"wheel_steel_04", 19, 8, 10, 10, 1, 5},
          {"lowtrapec_02", 0, 7, 43, 63, 0.5f, 0, true},
          {"hitrapec_02", 5, 2, 62, 44, 0.5f, 0, true},
          {"wheel_steel_03", 4, 20, 14, 14, 1, -2},
          {"wheel_steel_02", -1, 0, 20, 20, 1, 3}}},
        {"copter_thug",
         1,
         1,
         29,
         38,
         {{"wheel_wood_04", 0, 24, 20, 20, 1, -3},
          {"wheel_wood_03", -9, 12, 20, 20, 1, 5},
          {"wheel_wood_04", 9, -9, 20, 20, 1, 5},
          {"lowtrapec_02", 0, 8, 43, 63, 0.6f, 0, true},
          {"wheel_wood_05", 0, 24, 10, 10},
          {"wheel_wood_05", -9, 12, 10, 10},
          {"wheel_wood_02", 0, 0, 20, 20},
          {"wheel_steel_03", 0, 0, 14, 14, 1, -3}}},
        {"copter_thug",
         2,
         2,
         44,
         44,
         {{"wheel_wood_04", -19, 12, 20, 20, 1, -5},
          {"wheel_wood_04", 19, 12, 20, 20, 1, 5},
          {"hitrapec_01", 0, -10, 80, 42, 0.5f, 0, true},
          {"const_wood_4", -8, 11, 80, 40, 0.5f, 0, true},
          {"const_wood_3", 8, 11, 80, 40, 0.5f, 0, true},
          {"wheel_wood_05", -19, 12, 10, 10},
          {"wheel_wood_05", 19, 12, 10, 10},
          {"wheel_wood_02", 0, 0, 20, 20},
          {"wheel_steel_03", 0, 0, 14, 14, 1, -3}}},
        {"copter_thug",
         3,
         4,
         31,
         40,
         {{"wheel_steel_01", 4, 22, 20, 20, 1, -3},
          {"wheel_wood_04", 4, 22, 20, 20, 1, 2},
          {"hitrapec_01", 0, 0, 80, 40, 0.5f, 0, true},
          {"const_wood_3", -1, 17, 80, 40, 0.4f, 0, true},
          {"wheel_wood_04", -8, 12, 20, 20, 1, 5},
          {"wheel_wood_05", 4, 22, 10, 10},
          {"wheel_wood_05", -8, 12, 10, 10},
          {"wheel_steel_03", 13, 6, 14, 14, 1, 5},
          {"wheel_wood_02", 0, 0, 20, 20}}},
        {"copter_knight",
         1,
         1,
         30,
         40,
         {{"wheel_steel_01", 5, 14, 20, 20, 0.8f, 2},
          {"lowtrapec_steel_03", -2, 9, 24, 18},
          {"wheel_wood_05", 5, 14, 10, 10, 0.8f},
          {"wheel_steel_03", -8, 12, 12, 12, 1, 2},
          {"wheel_steel_01", 0, 1, 20, 20, 1, -3},
          {"wheel_wood_04", 0, 1, 20, 20, 1, 2},
          {"wheel_wood_05", 0, 1, 10, 10}}},
        {"copter_knight",
         2,
         2,
         32,
         44,
         {{"wheel_steel_01", -7, 7, 20, 20, 1, -5},
          {"wheel_wood_04", 5, 20, 20, 20, 1, 5},
          {"wheel_steel_04", 18, 5, 10, 10, 1, 5},
          {"lowtrapec_steel_02", 0, 5, 20, 30},
          {"wheel_steel_03", 5, 20, 14, 14, 1, -2},
          {"wheel_steel_02", 0, 0, 20, 20, 1, 3}}},
        {"copter_knight",
         3,
         4,
         31,
         44,
         {{"wheel_steel_01", 4, 20, 20, 20, 1, -3},
          {"wheel_wood_04", 4, 20, 20, 20, 1, 2},
          {"lowtrapec_steel_03", 0, 12, 24, 18},
          {"wheel_wood_04", -8, 12, 20, 20, 1, 5},
          {"wheel_wood_05", 4, 20, 10, 10},
          {"wheel_wood_05", -8, 12, 10, 10},
          {"wheel_steel_03", 13, 6, 14, 14, 1, 5},
          {"wheel_steel_02", 0, 0, 15, 15},
          {"wheel_steel_03", 0, 0, 10, 10}}},
        {"copter_vorgal_01", 1, 4, 30, 40, {}},
        {"copter_vorgal_02",
         2,
         2,
         32,
         48,
         {{"wheel_steel_01", 5, 20, 20, 20, 1, -5},
          {"wheel_wood_04", 5, 20, 20, 20, 1, 5},
          {"v_vorgal_03", 0, 4, 22, 32},
          {"wheel_wood_05", 5, 20, 10, 10},
          {"wheel_steel_01", 0, 0, 20, 20, 1, -2},
          {"can_roll", 0, 0, 10, 10}}},
        {"copter_vorgal_04",
         1,
         4,
         37,
         46,
         {{"wheel_steel_03", -21, 12, 12, 12, 1, -5},
          {"wheel_steel_03", 21, 12, 12, 12, 1, -5},
          {"hitrapec_steel_02", 0, 7, 30, 15},
          {"wheel_steel_03", 0, 12, 12, 12, 1, -5}}},
    };
    return table;
}

// The first row whose kind matches exactly and whose range holds the variant wins: copter_thug
// with 4 finds the 3 to 4 row. copter_vorgal_02 has a row for variant 2 alone, so 3 gives null, as
// does a kind with no row; callers must allow for that.
const Layout* layout_for(const std::string& kind, int variant) {
    for (const Layout& l : layouts())
        if (kind == l.kind && variant >= l.first && variant <= l.last) return &l;
    return nullptr;
}

// The plain flag becomes an edge-light factor of 0, and other parts get 1.
void add_layout_part(Body* hull, const LayoutPart& p) {
    add_part(hull, p.dx, p.dy, p.w, p.h, p.scale, p.sprite, "", 0, p.spin, p.plain ? 0.0f : 1.0f, 1);
}

bool is_kind(const std::string& kind, const char* name) {
    return kind == name;
}

// An exact list, not a prefix test: copter_vorgal_03 would not match. A new vorgal kind has to be
// added here to get its type bit in apply_kind.
bool is_vorgal(const std::string& kind) {
    return kind == "copter_vorgal_01" || kind == "copter_vorgal_02" || kind == "copter_vorgal_04";
}

// The cannons share their joint and spasm values; what differs is given.
Body* cannon(NPC* hull, Node* sibling, float w, float h, float health, const char* sprite, float anchor_y,
             float reach) {
    // anchor_y and reach place the cannon on the hull: knights and gunners use 0 and 0.5, the
    // vorgal -0.13 and 0.4. The result can be null, which each of the three callers checks before
    // setting the weapon up.
    return attach_segment(hull, sibling, 1, 1, w, h, 50, health, 4, 0x400, 0, 0, 0, sprite, "", 0, anchor_y,
                          reach, 5, 0, 1.0f, 0.85f);
}

// A one-shot cannon: the clip holds a single round and starts loaded. apply_kind gives it to
// variant 4 knights, meaning level 4 and up.
void knight_cannon(NPC* hull, Node* sibling) {
    Body* c = cannon(hull, sibling, 40, 18, 100, "cannon4", 0, 0.5f);
    if (!c) return;
    c->m_spritename_glare = "cannon4_gl";
    c->load();
    c->m_glare_axis = 1.0f;
    c->m_spasm_firestab = 30;
    c->m_ammoclip_size = 1;
    c->m_shots_left = 1;
    c->m_spasm_dump = 3;
    c->m_arm = 104;
    c->m_recoil_time = 7;
}

// The same cannon body carries one of three armaments, drawn at spawn, each with its own clip: 97
// with 30 shots, 96 with 10, or 103 with 3.
void gunner_cannon(NPC* hull, Node* sibling) {
    Body* c = cannon(hull, sibling, 40, 18, 200, "cannon5", 0, 0.5f);
    if (!c) return;
    c->m_spritename_glare = "cannon5_gl";
    c->load();
    // Each branch below sets the clip again, so a new armament needs its own value there.
    int clip = 30;
    switch (random_int(1, 3)) {
    case 1:
        c->m_arm = 97;
        clip = 30;
        break;
    case 2:
        c->m_arm = 96;
        clip = 10;
        break;
    default:
        c->m_arm = 103;
        clip = 3;
        break;
    }
    c->m_glare_axis = 1.0f;
    c->m_spasm_firestab = 30;
    c->m_spasm_dump = 3;
    // Size and remaining shots take the same number, so the gunner starts with a full clip.
    c->m_ammoclip_size = clip;
    c->m_shots_left = clip;
    c->m_recoil_time = 10;
    c->m_extra_stvol = 2;
}

// Uses the hull as its own sibling, so the caller need not pass one. The armament and clip are
// those of the gunner's third draw, 103 with 3 shots, on a much weaker body of 20 health.
void vorgal_cannon(NPC* hull) {
    Body* c = cannon(hull, hull, 32, 25, 20, "cannon_vorgal_01", -0.13f, 0.4f);
    if (!c) return;
    c->load();
    c->m_spasm_firestab = 30;
    c->m_spasm_dump = 5;
    c->m_arm = 103;
    c->m_ammoclip_size = 3;
    c->m_shots_left = 3;
    c->m_recoil_time = 10;
    c->m_layer = 0;
}

// The spawners' shared start: the hull of the kind, inserted before the sibling. Null when the level
// refuses it.
NPC* new_hull(const Vec2& p, const std::string& kind, float width, float height, Node* sibling) {
    NPC* h = new NPC();
    h->set_shape(p.x, p.y, width, height, 70, 70, 6);
    // Once inserted, the hull belongs to the level and callers only configure it. A refused hull
    // is deleted here, so on null they have nothing to clean up.
    if (!sg_insert(h, sibling, false)) {
        delete h;
        return nullptr;
    }
    const bool metal = kind == "copter_iron" || kind == "copter_knight" || kind == "copter_gold";
    // Metal kinds get 0x44 and the others 0x42. The gunner and the vorgal kinds are not in the
    // metal list, so they start with 0x42.
    h->m_meta = (metal ? 4 : 2) | 0x40;
    return h;
}

// The kind doubles as the animation name. Nothing is loaded yet: finish_look does that after
// apply_kind has had its say. The explosive value set here is a default, which the gunner branch
// of apply_kind replaces, so this has to run first.
void set_kind_look(NPC* h, const std::string& kind, float level) {
    h->m_thrust = PH_THRUST_NPC;
    h->auto_shadensity();
    h->m_animationname = kind;
    h->m_animation_speed = 100;
    h->m_ambient = 0.2f;
    h->m_volume = 0.75f;
    h->m_explosive = 200;
    h->m_explosive_timer = 9999;
    h->m_level = level;
    h->m_scores = spawn_scores(level);
}

void add_overlays(NPC* h, const std::string& kind) {
    // The names are the kind plus a suffix, such as copter_grunt_over1. Each joined string lives
    // only until its call ends, so its pointer must not be kept.
    for (const char* over : {"_over1", "_over2", "_over3"}) h->add_overlay((kind + over).c_str());
}

// apply_kind fills this by position, so the field order matters: {true, level * 2, 0, true, 1, 0}
// means a banner at twice the level, unchanged health, a glare sprite, tier 1 and a least draw of
// 0. apply_kind uses the banner, health and glare itself; the callers use the tier, and spawn_npc
// also throw_min.
struct KindRules {
    bool known = false;
    int banner = -1;    // the banner's level, or none
    float health = 0;   // the new maximum health, or unchanged
    bool glare = false; // the hull's glare sprite is kind + "_gl"
    int tier = -1;      // throwables tier, or none
    int throw_min = 1;  // the least a spawn_npc pilot draws
};

// The layout, cannons and settings of the kind; the rules the caller still applies are returned.
KindRules apply_kind(NPC* h, const std::string& kind, int variant, int level, Node* sibling, bool gunners) {
    // Kinds that match no branch below leave with these defaults: no banner, no health change, no
    // glare and no throwables.
    KindRules r;
    const Layout* layout = layout_for(kind, variant);
    // spawn_character passes false for gunners, so a character with that kind gets neither the
    // gunner's box nor its cannon; spawn_npc passes true.
    const bool gunner = gunners && kind == "copter_gunner";
    if (layout) {
        for (const LayoutPart& p : layout->parts) add_layout_part(h, p);
        // Kinds without a row, such as copter_iron, skip this and keep the hexagon from new_hull;
        // the gunner has no row either and takes its size from the next branch.
        h->resize_box(layout->box_w, layout->box_h, 4);
    } else if (gunner) {
        h->resize_box(30, 37, 4);
    }
    if (is_kind(kind, "copter_scum")) {
        // The banner follows the raw level, not the capped variant. Level 3 gives 3 for a scum, 6
        // for a grunt, 7 for a thug or gunner (7.5 cut down) and 9 for a knight; a level 6 knight
        // gets 18 although its variant stays at 4.
        r = {true, level, 0, false, 0, 0};
    } else if (is_kind(kind, "copter_grunt")) {
        r = {true, level * 2, 0, true, 1, 0};
    } else if (is_kind(kind, "copter_thug")) {
        r = {true, int(level * 2.5f), DBG_HEALTH * 1.75f, false, 2, 1};
    } else if (gunner) {
        r = {true, int(level * 2.5f), DBG_HEALTH * 1.75f, false, -1, 1};
        // Overrides the 200 that set_kind_look gave the hull.
        h->m_explosive = 8000;
        gunner_cannon(h, sibling);
        // The gunner's tactics are replaced outright, while a variant 4 knight below only gains
        // the 0x100 bit and keeps the others.
        h->m_tactics = 0x100;
    } else if (is_kind(kind, "copter_knight")) {
        r = {true, level * 3, DBG_HEALTH * 2, true, 3, 1};
        if (variant == 4) {
            knight_cannon(h, sibling);
            h->m_tactics |= 0x100;
        }
    } else if (is_vorgal(kind)) {
        // Vorgal kinds keep the other defaults, so they get no banner and no throwables.
        r.known = true;
        h->m_type |= 0x100;
    }
    // Only a negative value means no banner; a banner level of 0 is still made.
    if (r.banner >= 0) make_banner(h, nullptr, r.banner, sibling);
    if (r.health > 0) h->set_max_health(r.health);
    // Only the name is set here. finish_look loads the hull afterwards, so apply_kind has to come
    // before it.
    if (r.glare) h->m_spritename_glare = kind + "_gl";
    return r;
}

void finish_look(NPC* h) {
    h->load();
    // Shrinks the mesh to four fifths of its size at this moment, so one 30 wide comes out 24
    // wide. Any sizing that should be shrunk too has to be done before, and calling this twice
    // would shrink it twice.
    if (h->m_mesh) h->m_mesh->scale(0.8f, 0.8f);
    if (FX* fx = FX::instance()) fx->fire(h, 17, 0, -10, 7, 0, nullptr, nullptr, 1.0f);
}

// The gripper: a holder with four claws at right angles, a child of the hull and bound to its grip.
void add_gripper(NPC* h, const Vec2& p) {
    // The pieces form a tree: the claws are children of the holder and the holder is a child of
    // the hull. The claws are added first, so the hull receives the holder complete.
    Body* holder = new Body();
    holder->set_shape(p.x, p.y, 24, 24, 50, 0, BOX);
    holder->m_meta = 12;
    holder->m_spritename = "empty";
    holder->load();
    for (int i = 0; i < 4; ++i) {
        Body* claw = new Body();
        claw->set_shape(p.x, p.y, 24, 24, 50, 0, BOX);
        claw->m_meta = 12;
        claw->m_animationname = "zahvat";
        claw->m_animation_speed = 0;
        claw->load();
        // The claws point at 0, 90, 180 and 270 degrees. The old angle is set with the angle so
        // that the two agree from the start.
        claw->angle() = claw->old_angle() = float(i) * PI / 2;
        // A refused claw is deleted and the gripper carries on with the others.
        if (!holder->add(claw, 0)) {
            delete claw;
            continue;
        }
        claw->set_active(2);
    }
    if (!h->add(holder, 0)) {
        delete holder;
        return;
    }
    // The grip link is set only after the hull has accepted the holder; on refusal it is left as
    // it was.
    h->m_zahvat.set(holder);
    holder->set_active(2);
}

// Id 0 stands for no item, so callers can pass empty slots straight through. The result of the
// pickup is not looked at: a refused item is not deleted here, unlike in give_random_throwables.
void take_item(NPC* h, int id, Node* sibling) {
    if (id == 0) return;
    if (Bonus* item = create_item(h->position(), id, sibling, 1.0f)) h->pickup(item, false);
}

// The twin goes in after the last plate, else the last weapon, else the hull; without either and
// `needs_gear`, none is made.
void make_twin(NPC* h, bool needs_gear) {
    // Only the last entry of each list is considered, and its link may no longer yield a body. If
    // the last plate's link is empty, the search goes on to the last weapon, not to an earlier
    // plate. This must run after the equipment is handed over.
    Node* after = nullptr;
    if (!h->m_armour.empty() && h->m_armour.back().get())
        after = h->m_armour.back().get();
    else if (!h->m_weapons.empty() && h->m_weapons.back().get())
        after = h->m_weapons.back().get();
    if (!after) {
        if (needs_gear) return;
        after = h;
    }
    h->get_twin(after, true);
}

} // namespace

int spawn_variant(float level) {
    // The level is clamped before the fraction is cut off, so the result stays within 1 to 4: 0
    // gives 1, 2.9 gives 2 and 7 gives 4. Layout rows number their variants in the same range.
    return int(std::clamp(level, 1.0f, 4.0f));
}

int spawn_scores(float level) {
    // A hundred points per level, held between 100 and 300: level 0 gives 100, 2.5 gives 250 and
    // anything from 3 up gives 300.
    return int(std::clamp(level * 100, 100.0f, 300.0f));
}

// Builds a machine for an existing character, whose fuselage name is the kind. The order matters:
// look and rules first, then the load and shrink in finish_look, then the gripper, the items, and
// last the twin, which is placed by the items. Null comes back without a character or when the
// level refuses the hull, and in both cases the character has not been attached to anything.
NPC* spawn_character(const Vec2& p, Character* c, bool equip, Node* sibling, bool throwables) {
    if (!c) return nullptr;
    const std::string kind = c->m_fuseliage;
    NPC* h = new_hull(p, kind, 20, 25, sibling);
    if (!h) return nullptr;
    h->character = c;
    h->m_belongs = c->m_belongs;
    h->m_name = c->m_name;
    h->m_prefix = c->m_prefix;
    h->m_portray = c->m_portray;
    h->m_sign = c->m_sign;
    h->m_voice = c->m_voice;
    h->m_tembr = c->m_tembr;
    h->m_mantype = c->m_mantype;
    h->m_talkative = c->m_talkative;
    set_kind_look(h, kind, float(c->m_level));
    h->m_layer = 11;
    add_overlays(h, kind);
    const int variant = spawn_variant(float(c->m_level));
    const KindRules rules = apply_kind(h, kind, variant, c->m_level, sibling, false);
    // Throwables need both flags and a kind with a tier. The draw here starts at 1 whatever the
    // kind's throw_min says, so a scum character that qualifies is offered at least one.
    if (equip && throwables && rules.tier >= 0) give_random_throwables(h, rules.tier, random_int(1, 3));
    finish_look(h);
    add_gripper(h, p);
    if (equip) {
        for (int id : {c->m_weap1, c->m_weap2, c->m_weap3}) take_item(h, id, sibling);
        for (int i = 0; i < c->m_plates; ++i) take_item(h, c->m_plates_type, sibling);
    }
    // The flags lie outside the equip test, so a character spawned without equipment still gets
    // them.
    for (int id : {c->m_flag1, c->m_flag2, c->m_flag3}) take_item(h, id, sibling);
    make_twin(h, false);
    return h;
}

// The counterpart of spawn_character for a pilot with no character record: faction, level, kind
// and gear come as arguments. It follows the same order of steps, but also handles gunners, allows
// a draw of no throwables, and makes a twin only when there is gear to place it after.
NPC* spawn_npc(const Vec2& p, int faction, int weapon_id, int plates, int plate_id, int level,
               const std::string& kind, Node* sibling, bool throwables) {
    NPC* h = new_hull(p, kind, 15, 24, sibling);
    if (!h) return nullptr;
    h->m_belongs = faction;
    set_kind_look(h, kind, float(level));
    add_overlays(h, kind);
    const int variant = spawn_variant(float(level));
    const KindRules rules = apply_kind(h, kind, variant, level, sibling, true);
    // Scum and grunts may draw 0 and get nothing, while thugs and knights draw at least 1. The
    // gunner's tier of -1 rules throwables out.
    if (throwables && rules.tier >= 0) give_random_throwables(h, rules.tier, random_int(rules.throw_min, 3));
    finish_look(h);
    add_gripper(h, p);
    take_item(h, weapon_id, sibling);
    // Raised before the plates are handed over, and never lowered: a capacity of 4 with 6 plates
    // asked for becomes 6, while 2 plates leave it at 4.
    if (plates > h->m_armour_capacity) h->m_armour_capacity = plates;
    for (int i = 0; i < plates; ++i) take_item(h, plate_id, sibling);
    // With no plate or weapon at the end of its list, this pilot gets no twin.
    make_twin(h, true);
    return h;
}

NPC* spawn_vorgal(const Vec2& p, int faction, Node* sibling) {
    // Takes a level 1 hull with no weapon and no plates from spawn_npc, gripper included, then
    // replaces its outline, health, looks and voice. The overrides must follow this call, which
    // sets many of the same fields.
    NPC* h = spawn_npc(p, faction, 0, 0, 0, 1, "", sibling, true);
    if (!h) return nullptr;
    // This replaces the outline after finish_look has shrunk it, so 25 and 30 stand as given and
    // are not reduced to four fifths.
    if (h->m_mesh) h->m_mesh->make_ellipse(4, 25, 30);
    h->set_density(95);
    // The value new_hull gives the metal kinds.
    h->m_meta = 0x44;
    h->set_max_health(10);
    // The same type bit apply_kind adds for the vorgal kinds.
    h->m_type |= 0x100;
    // The hull takes the "empty" sprite; the booster animation and the parts below supply the
    // look.
    h->m_spritename = "empty";
    h->load();
    // The part is made without a sprite, so the animation is named afterwards and loaded by a
    // separate call.
    if (Body* booster = add_part(h, 0, -3, 44, 77, 0.65f, "", "", 0, 0, 0, 1)) {
        booster->m_animationname = "booster_red";
        booster->load();
    }
    static const LayoutPart parts[] = {
        {"hitrapec_steel_01", 0, -10, 30, 22, 1, 0, true},
        {"wheel_wood_04", -20, 12, 20, 20, 1, -5},
        {"wheel_wood_04", 18, 12, 20, 20, 1, 5},
        {"wheel_wood_05", -20, 12, 10, 10},
        {"wheel_wood_05", 18, 12, 10, 10},
        {"h_vorgal_01", 0, 13, 42, 23, 1, 0, true},
        {"v_vorgal_02", 0, 0, 22, 45, 1, 0, true},
    };
    for (const LayoutPart& part : parts) add_layout_part(h, part);
    // Comes after the spawn_npc call, so the twin step in there never sees this cannon.
    vorgal_cannon(h);
    h->m_tactics = 0x100;
    // Gives each vorgal a slightly different value, between 0.7 and 0.9.
    h->m_tembr = 0.8f + random_float(-0.1f, 0.1f);
    h->m_voice = "vorgal";
    h->m_volume = 0.75f;
    return h;
}
