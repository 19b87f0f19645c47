// The worm bosses: a long jointed worm ridden by two pilots on a seat that hangs below its core, with
// what the seat carries (items, a lamp, baskets and a hook).
#include "actors/human.h"
#include "actors/polypod.h"
#include "actors/weapon.h"
#include "content/bonus_catalogue.h"
#include "content/bosses.h"
#include "content/creatures.h"
#include "content/items.h"
#include "content/content_level.h"
#include "content/prefab.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"

#include <algorithm>

// An alias, not a copy: setting it after the tail loop writes straight into g_content_level. Each
// worm built that far replaces the link, with null if no tail segment could be made.
Link& g_last_worm_tail = g_content_level.last_worm_tail;

// Takes an item's joint radius and gives 1.7 times that, held between 15 and 999. For r = 20 the
// reach is 34; for r = 5 the product 8.5 is raised to 15.
float worm_item_reach(float r) {
    return std::clamp(1.7f * r, 15.0f, 999.0f);
}

namespace {

constexpr int BOX = -1;
// The gun whose pilots of the armoured worm fire it faster.
constexpr int FAST_GUN = 103;

// What the two worm bosses do differently.
struct WormKind {
    bool armoured;
    // Health values are for h = 1; the builder multiplies them, so an armoured core at h = 2 gets
    // 200.
    float core_health, head_health;
    const char* front_sprite;
    // Use an empty string for no glare, not null: the segment helper reads its first character.
    const char* front_glare;
    int front_meta;
    float front_health;
    float armoured_back_vitality;
    const char* back_sprite;
    const char* back_glare;
    int back_meta;
    float back_health, back_vitality;
    float tail_vitality;
};

// Both tables are filled by position and must follow the field order of WormKind. Swapping
// neighbours of the same type, such as core and head health, would still compile.
constexpr WormKind WOODEN{
    false, 40, 10, "worm_wood_front_01", "", 514, 100, 1.0f, "worm_wood_back_01", "", 514, 100, 1.0f, 2.5f};
constexpr WormKind ARMOURED{true,
                            100,
                            20,
                            "worm_armored_front_01",
                            "worm_armored_front_01_gl",
                            516,
                            60,
                            3.0f,
                            "worm_armored_back_01",
                            "worm_armored_back_01_gl",
                            516,
                            50,
                            3.0f,
                            4.0f};

// A pilot on the seat: a given one keeps who it is and only takes its place; one made here is armed.
Human* seat_pilot(Human* pilot, const Vec2& at, int faction, int arm, bool own_faction,
                  const WormKind& kind) {
    // y grows downwards, so this is 15 above the seat, which is built at at.y + 90.
    const Vec2 p(at.x, at.y + 75);
    if (pilot) {
        pilot->position() = p;
        pilot->old_position() = p;
    } else {
        pilot = make_human_figure(p, 0, faction);
        if (!pilot) return nullptr;
        pilot->m_arm = arm;
        if (own_faction) pilot->m_belongs = faction;
        pilot->m_priority = 30.0f;
        pilot->set_max_health(50);
        if (kind.armoured && arm == FAST_GUN) pilot->m_recoil_time = 6.0f;
    }
    // From here on a given pilot is changed just like a new one. The layer is OR-ed, so bits it
    // already has stay set.
    pilot->m_humantype = 2;
    pilot->m_fDensity2 = pilot->m_fDensity;
    pilot->m_layer |= 3;
    return pilot;
}

// An item that is not a weapon gets the m_jrad_x of a default Weapon, so callers need no separate
// case.
float joint_radius_of(Body* item) {
    Weapon* w = as_weapon(item);
    return w ? w->m_jrad_x : Weapon().m_jrad_x;
}

// Joints need both of their bodies first, so the order is pilots, seat and grips, then core, head
// and chain, and last the load. Null comes back only when the seat or the core cannot be placed;
// other failures leave parts out and still return the core. h scales the health of the seat, core,
// head and segments, but not that of the pilots.
Polypod* make_worm_boss(const WormKind& kind, const Vec2& at, int faction, float h, Human* pilot1,
                        Human* pilot2, int arm1, int arm2, int item1, int item2, int lamp_id, int baskets,
                        int side) {
    // Mirrors the front and back seat joints and the seat end of the first item. With side = 1 the
    // front segments hold the seat at x +15 and the back ones at -15; with -1 they swap.
    const float s = float(side);
    const char* builder = kind.armoured ? "make_armored_worm_boss" : "make_wooden_worm_boss";
    pilot1 = seat_pilot(pilot1, at, faction, arm1, true, kind);
    pilot2 = seat_pilot(pilot2, at, faction, arm2, false, kind);

    Body* seat = new Body();
    seat->set_shape(at.x, at.y + 90, 45, 11, 100, 100, BOX);
    seat->m_meta = 0x20002;
    seat->m_belongs = faction;
    seat->m_spritename = "bot_01";
    seat->set_max_health(15 * h);
    seat->load();
    seat->m_layer = 2;
    if (!place_or_drop(seat, nullptr, builder)) return nullptr;

    Body* grips[2] = {};
    for (Body*& grip : grips) {
        grip = new Body();
        grip->set_shape(at.x, at.y + 85, 10, 10, 30, 30, BOX);
        grip->m_meta = 2;
        grip->load();
        grip->m_layer = 0;
        // A grip that could not be placed becomes null, so its pointer is not used again after
        // place_or_drop has given it up.
        if (!place_or_drop(grip, nullptr, builder)) grip = nullptr;
    }
    // The pilots are tied to the seat only through the grips, which sit 10 to either side of its
    // centre and 15 above it.
    prefab_joint(seat, grips[0], {.type = 1, .radius = 1, .shift_a = {10, -15}, .necess = 2});
    prefab_joint(seat, grips[1], {.type = 1, .radius = 1, .shift_a = {-10, -15}, .necess = 2});
    prefab_joint(grips[0], pilot1, {.type = 5, .radius = 6, .renderable = 0.1f, .necess = 5});
    prefab_joint(grips[1], pilot2, {.type = 5, .radius = 6, .renderable = 0.1f, .necess = 5});

    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 4.8999996f, 4.8999996f, 150, 150, BOX);
    core->m_belongs = faction;
    core->m_meta = 512;
    core->m_type = 2;
    core->m_spasmtype = 0;
    core->m_spritename.clear(); // the head and segments are the worm's look
    core->set_max_health(kind.core_health * h);
    core->m_scale_x = core->m_scale_y = 0.49f;
    core->load();
    core->m_owner.set(pilot1); // the worm answers to its front pilot
    core->m_scores = 69;
    core->m_voice = "worm_big";
    core->m_tembr = 1.0f;
    core->m_volume = 0.75f;
    if (!place_or_drop(core, nullptr, builder)) return nullptr;

    Body* head = new Body();
    head->set_shape(at.x, at.y, 25, 21, 20, 20, BOX);
    head->m_belongs = faction;
    head->m_meta = 512;
    head->m_spasmtype = 1;
    head->m_animationname = "worm_attack_01";
    head->set_max_health(kind.head_health * h);
    head->m_scale_x = head->m_scale_y = 0.5f;
    head->m_layer = 3;
    head->m_owner.set(core);
    head->m_importent = true;
    head->load();
    // The chain hangs on the head: without it the worm is its core and seat alone.
    if (!place_or_drop(head, nullptr, builder)) return core;
    prefab_joint(core, head, {.type = 2, .radius = 10, .necess = 5});

    // The chain: each segment hangs on the one before, at 0.35 of the running size factor.
    Body* previous = head;
    // The factor grows over the front and shrinks towards the tail: 1.5 and 2.5, then 2.4 for the
    // armoured segment, 2.3 and 2.1 for the back, and 1.8, 1.2 and 0.5 for the tail. The first
    // segment is therefore scaled by 0.35 * 1.5 = 0.525.
    float g = 1.0f;
    // Moves previous on only after success. If a segment fails, the next one hangs on the last one
    // made, so the chain has no gap, though g still changes for the missing one.
    auto segment = [&](float health, int meta, const char* sprite, const char* glare, float anchor,
                       int necess) -> Body* {
        Body* seg = attach_segment_light(previous, 0.35f * g, 0.35f * g, 34, 47, 10, 0, health, meta, 512,
                                         sprite, anchor, 0, necess, 0, 2, nullptr);
        if (!seg) return nullptr;
        if (glare[0]) seg->m_spritename_glare = glare;
        seg->load();
        seg->m_owner.set(core);
        previous = seg;
        return seg;
    };
    // These joints carry the seat, which has none to the core or the head: it hangs from the
    // front, armoured and back segments, by six joints when all of them exist.
    auto seat_joint = [&](Body* seg, float radius, Vec2 shift, int necess) {
        prefab_joint(seat, seg,
                     {.type = 5, .radius = radius, .shift_a = shift, .renderable = 0.3f, .necess = necess});
    };

    for (int i = 1; i <= 2; ++i) {
        g += 0.5f * float(i);
        if (Body* seg = segment(kind.front_health * h, kind.front_meta, kind.front_sprite, kind.front_glare,
                                0.5f, 3)) {
            seg->m_spasm_dump = 12;
            seat_joint(seg, 130, {15 * s, -15}, 5);
        }
    }
    g = std::clamp(g - 0.1f, 0.5f, 30.0f);
    Body* armoured_back = segment(100 * h, 516, "worm_armored_back_01", "worm_armored_back_01_gl", 0.7f, 1);
    if (armoured_back) {
        armoured_back->m_spasm_vitality = kind.armoured_back_vitality;
        armoured_back->m_spasm_dump = 12;
        // Two joints on opposite sides of the seat, so this segment needs no mirroring by side.
        seat_joint(armoured_back, 110, {15, -15}, 999);
        seat_joint(armoured_back, 110, {-15, -15}, 999);
    }
    Body* last_back = nullptr;
    for (int j = 1; j <= 2; ++j) {
        g = std::clamp(g - 0.1f * float(j), 0.5f, 30.0f);
        if (Body* seg =
                segment(kind.back_health * h, kind.back_meta, kind.back_sprite, kind.back_glare, 0.7f, 1)) {
            seg->m_spasm_vitality = kind.back_vitality;
            seg->m_spasm_dump = 12;
            seat_joint(seg, 170, {-15 * s, -15}, 1);
            last_back = seg;
        }
    }
    Body* tail = nullptr;
    for (int k = 1; k <= 3; ++k) {
        // The step grows with k: 2.1 falls to 1.8, then 1.2, then 0.3, which the clamp raises to
        // 0.5. Without that floor a fourth segment would get a negative size.
        g = std::clamp(g - 0.3f * float(k), 0.5f, 30.0f);
        if (Body* seg = segment(40 * h, 512, "worm_unarmored_01", "", 0.7f, 1)) {
            seg->m_spasm_vitality = kind.tail_vitality;
            seg->m_spasm_dump = 12;
            tail = seg;
        }
    }
    g_last_worm_tail.set(tail);

    const Vec2 seat_at(at.x, at.y + 90);
    // An id of 0 means no item. The first item is slung between worm and seat: its -r end is
    // joined to the last back segment and its +r end to the seat.
    if (item1 != 0) {
        if (Body* item = create_item(seat_at, item1, nullptr, 1.0f)) {
            item->m_scale_y = 0.5f;
            const float r = joint_radius_of(item);
            const float reach = worm_item_reach(r);
            prefab_joint(
                last_back, item,
                {.type = 5, .radius = reach, .fake = 1, .shift_b = {-r, 0}, .renderable = 0.2f, .necess = 5});
            prefab_joint(seat, item,
                         {.type = 5,
                          .radius = reach,
                          .fake = 1,
                          .shift_a = {-15 * s, 0},
                          .shift_b = {r, 0},
                          .renderable = 0.2f,
                          .necess = 5});
        }
    }
    // Both ends of the second item are joined to the seat, so it does not depend on the chain.
    if (item2 != 0) {
        if (Body* item = create_item(seat_at, item2, nullptr, 1.0f)) {
            const float r = joint_radius_of(item);
            const float reach = worm_item_reach(r);
            prefab_joint(
                seat, item,
                {.type = 5, .radius = reach, .fake = 1, .shift_b = {-r, 0}, .renderable = 0.2f, .necess = 5});
            prefab_joint(
                seat, item,
                {.type = 5, .radius = reach, .fake = 1, .shift_b = {r, 0}, .renderable = 0.2f, .necess = 5});
        }
    }
    if (lamp_id != 0 && armoured_back) {
        if (Body* lamp = create_bonus(armoured_back->position(), lamp_id)) {
            if (sg_add(lamp, 0)) {
                lamp->m_owner.set(core);
                prefab_joint(armoured_back, lamp,
                             {.type = 5, .radius = 25, .shift_b = {0, -10}, .renderable = 0.2f, .necess = 3});
            } else {
                // sg_add refused the lamp, so it still belongs to this code and has to be freed
                // here.
                delete lamp;
            }
        }
    }

    if (baskets > 0) {
        // The check above keeps this from dividing by zero. Three baskets get step 10 and offsets
        // -10, 0, 10; four get step 7 and offsets -10, -3, 4, 11. Above 30 baskets the step is 0
        // and they share -10.
        const int step = 30 / baskets;
        int offset = -10;
        for (int i = 0; i < baskets; ++i) {
            // One factor sizes the shape, sprite, joint radius and hang point together: at f = 0.5
            // the radius is 7.5 and the hang point -5.
            const float f = random_float(0.4f, 0.9f);
            const int look = random_int(3, 4);
            Body* basket = new Body();
            basket->set_shape(seat_at.x, seat_at.y, 22 * f, 20 * f, 50, 50, BOX);
            basket->m_spritename = look == 3 ? "basket_load_03" : "basket_load_04";
            basket->m_scale_x = basket->m_scale_y = f;
            basket->m_meta = 0x2002;
            basket->m_layer = 8;
            basket->m_dump = 0.5f * basket->m_mass;
            basket->load();
            // This also skips the offset step, so the next basket takes the place of the failed
            // one.
            if (!place_or_drop(basket, nullptr, builder)) continue;
            basket->m_owner.set(seat);
            prefab_joint(seat, basket,
                         {.type = 5,
                          .radius = 15 * f,
                          .fake = 1,
                          .shift_a = {float(offset), -15},
                          .shift_b = {0, -10 * f},
                          .renderable = 0.1f,
                          .necess = 1});
            offset += step;
        }
    }

    Body* hook = new Body();
    hook->set_shape(seat_at.x, seat_at.y, 14, 24, 70, 70, BOX);
    hook->m_spritename = "hook_02";
    hook->m_meta = 4;
    hook->m_dump = 0.2f * hook->m_mass;
    hook->m_sharpness = 2.0f;
    hook->m_layer = 3;
    hook->load();
    if (!place_or_drop(hook, nullptr, builder)) return core;
    hook->m_owner.set(seat);
    prefab_joint(seat, hook, {.type = 5, .radius = 40, .shift_b = {0, -10}, .renderable = 0.3f, .necess = 3});
    return core;
}

} // namespace

// Callers must expect null, and a pilot passed in has been moved to the seat even then.
Polypod* make_wooden_worm_boss(const Vec2& at, int faction, float h, Human* pilot1, Human* pilot2, int arm1,
                               int arm2, int item1, int item2, int lamp, int baskets, int side) {
    return make_worm_boss(WOODEN, at, faction, h, pilot1, pilot2, arm1, arm2, item1, item2, lamp, baskets,
                          side);
}

Polypod* make_armored_worm_boss(const Vec2& at, int faction, float h, Human* pilot1, Human* pilot2, int arm1,
                                int arm2, int item1, int item2, int lamp, int baskets, int side) {
    return make_worm_boss(ARMOURED, at, faction, h, pilot1, pilot2, arm1, arm2, item1, item2, lamp, baskets,
                          side);
}
