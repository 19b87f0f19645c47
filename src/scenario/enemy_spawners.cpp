/*
 * Builds the enemy machines by kind and tier, and picks which of them an arena round sends in. The
 * table-driven spawners share one course: clamp the level to a tier, draw weapon, plates and
 * armour from the kind's table, pass them to the NPC builder, then add what is particular to the
 * kind. The vorgal booster takes fixed kits instead, and the two polypods are put together here
 * from bodies and joints. Each spawner returns null when its main machine could not be made, while
 * a missing extra part leaves a simpler machine.
 */
#include "scenario/enemy_spawners.h"

#include "actors/floater.h"
#include "actors/npc.h"
#include "actors/polypod.h"
#include "actors/weapon.h"
#include "content/bonus_catalogue.h"
#include "content/items.h"
#include "content/prefab.h"
#include "content/spawners.h"
#include "core/config.h"
#include "core/mesh.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/character.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The tiers refer to these lists by position, so inserting or reordering an entry changes what the
// tiers draw. A scum of tier 2 draws positions 2 to 6, which are 201, 217, 202, 227 and 203.
constexpr int SCUM_WEAPONS[] = {199, 200, 201, 217, 202, 227, 203, 207, 218, 228};
constexpr int SCUM_ARMOUR[] = {184, 186, 189, 190};
constexpr int GUNNER_WEAPONS[] = {200, 201, 202, 227, 203, 207, 209, 228, 231, 218, 220, 230, 204};
constexpr int GUNNER_ARMOUR[] = {184, 186, 189, 190, 193};
constexpr int KNIGHT_WEAPONS[] = {220, 230, 204, 234, 212, 235, 236};
constexpr int KNIGHT_ARMOUR[] = {190, 193, 194, 195};
constexpr int THUG_WEAPONS[] = {207, 209, 229, 233, 220, 204, 234};
constexpr int THUG_ARMOUR[] = {186, 193};
constexpr int VORGAL_WEAPONS[] = {199, 205, 245};
constexpr int VORGAL_ARMOUR[] = {184, 186, 189};

// The amethyst in the tier-3 vorgal booster's weapon.
constexpr int BOOSTER_GEM = 33;

// Each row holds the inclusive ranges for the weapon, the plates and the armour. Weapon and armour
// are positions in the kind's lists, plates are a plain number. Gunner and grunt share these rows,
// so a change here alters both.
constexpr SpawnTier GUNNER_TIERS[3] = {
    {{0, 4}, {0, 0}, {0, 0}}, {{4, 8}, {0, 2}, {0, 2}}, {{7, 12}, {1, 3}, {2, 4}}};

} // namespace

constexpr SpawnTable SCUM_TABLE_DATA{
    "copter_scum",
    {{{0, 2}, {0, 0}, {0, 0}}, {{2, 6}, {2, 2}, {0, 2}}, {{5, 9}, {4, 4}, {1, 3}}},
    SCUM_WEAPONS,
    SCUM_ARMOUR};
constexpr SpawnTable GUNNER_TABLE_DATA{
    "copter_gunner", {GUNNER_TIERS[0], GUNNER_TIERS[1], GUNNER_TIERS[2]}, GUNNER_WEAPONS, GUNNER_ARMOUR};
constexpr SpawnTable GRUNT_TABLE_DATA{
    "copter_grunt", {GUNNER_TIERS[0], GUNNER_TIERS[1], GUNNER_TIERS[2]}, GUNNER_WEAPONS, GUNNER_ARMOUR};
constexpr SpawnTable KNIGHT_TABLE_DATA{
    "copter_knight",
    {{{0, 2}, {1, 2}, {0, 1}}, {{2, 4}, {2, 3}, {0, 2}}, {{4, 6}, {3, 4}, {2, 3}}},
    KNIGHT_WEAPONS,
    KNIGHT_ARMOUR};
constexpr SpawnTable THUG_TABLE_DATA{
    "copter_thug",
    {{{0, 2}, {4, 4}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}}, {{4, 6}, {5, 7}, {1, 1}}},
    THUG_WEAPONS,
    THUG_ARMOUR};
constexpr SpawnTable VORGAL_TABLE_DATA{
    "copter_vorgal_01",
    {{{0, 0}, {0, 0}, {0, 0}}, {{1, 1}, {2, 2}, {0, 1}}, {{2, 2}, {4, 4}, {2, 2}}},
    VORGAL_WEAPONS,
    VORGAL_ARMOUR};

// Copied from constexpr data, these are ready before any code that runs at program start could
// read them.
const SpawnTable SCUM_TABLE = SCUM_TABLE_DATA, GUNNER_TABLE = GUNNER_TABLE_DATA,
                 GRUNT_TABLE = GRUNT_TABLE_DATA, KNIGHT_TABLE = KNIGHT_TABLE_DATA,
                 THUG_TABLE = THUG_TABLE_DATA, VORGAL_TABLE = VORGAL_TABLE_DATA;

// The tables have three rows, so every level is brought into 1 to 3: 0 becomes 1 and 7 becomes 3.
int spawn_tier(int level) {
    return std::clamp(level, 1, 3);
}

namespace {

// An index outside the list gives 0, which stands for no item, so a range may reach past the end
// of its list without harm.
int pick(std::span<const int> list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : 0;
}

} // namespace

SpawnLoadout draw_loadout(const SpawnTable& table, int tier, bool armed) {
    // The tier is clamped here too, so a caller may pass any level.
    const SpawnTier& t = table.tiers[spawn_tier(tier) - 1];
    SpawnLoadout out;
    // The weapon is drawn even for an unarmed machine and dropped afterwards, so `armed` does not
    // shift the random numbers that follow.
    const int w = random_int(t.weapon.lo, t.weapon.hi);
    out.plates = random_int(t.plates.lo, t.plates.hi);
    const int a = random_int(t.armour.lo, t.armour.hi);
    out.weapon = armed ? pick(table.weapons, w) : 0;
    out.armour = pick(table.armour, a);
    return out;
}

// Nothing here is random: the same kind, tier, faction and effects setting give the same list.
// Both thresholds are strict, so a setting of exactly 0.5 counts as below. A kind without a branch
// gets an empty list.
std::vector<int> spawn_decorations(const char* kind, int tier, int faction, float fx) {
    std::vector<int> out;
    const bool some = fx > 0.5f, rich = fx > 0.75f;
    auto is = [&](const char* k) { return std::strcmp(kind, k) == 0; };
    if (is("copter_scum")) {
        if (!some) return out;
        if (tier == 3) {
            out.push_back(127);
            if (rich) out.push_back(157);
        } else if (tier == 2) {
            out.push_back(126);
            if (rich) out.push_back(156);
        } else if (rich) {
            out.push_back(126);
        }
    } else if (is("copter_gunner")) {
        if (some) out = {144, 143};
    } else if (is("copter_grunt")) {
        // From tier 2 on, a grunt of faction 2 wears its first item whatever the effects setting,
        // and only the second depends on it. Faction 3 does the same from tier 3. Other factions
        // get nothing.
        if (faction == 2) {
            if (tier == 1) {
                if (rich) out.push_back(127);
            } else if (tier == 2) {
                out.push_back(157);
                if (rich) out.push_back(127);
            } else {
                out.push_back(127);
                if (rich) out.push_back(157);
            }
        } else if (faction == 3) {
            if (tier < 3) {
                if (rich) out.push_back(152);
            } else {
                out.push_back(152);
                if (rich) out.push_back(158);
            }
        }
    } else if (is("copter_knight")) {
        if (!some) return out;
        if (tier == 3) {
            out.push_back(148);
            if (rich) out.push_back(161);
        } else if (tier == 2) {
            out.push_back(149);
            if (rich) out.push_back(161);
        } else if (rich) {
            out.push_back(149);
        }
    } else if (is("copter_thug")) {
        // Factions 2 and 3 wear the same items as their grunts, but here the first one also needs
        // the effects setting above 0.5.
        if (!some || (faction != 2 && faction != 3)) return out;
        const int flag = faction == 2 ? 127 : 152, ribbon = faction == 2 ? 157 : 158;
        if (tier == 1) {
            if (rich) out.push_back(flag);
        } else {
            out.push_back(flag);
            if (rich) out.push_back(ribbon);
        }
    }
    return out;
}

namespace {

void decorate(NPC* machine, const Vec2& point, Node* neighbour, const std::vector<int>& items) {
    // An item that could not be created is passed over and the rest are still tried.
    for (int id : items)
        if (Bonus* item = create_item(point, id, neighbour, 1.0f)) machine->pickup(item, false);
}

// Voice pitch base +- spread, a manner of 1 above the threshold, and the talkativeness range.
void give_voice(NPC* machine, float pitch, float spread, float manner_above, float talk_lo, float talk_hi) {
    machine->m_tembr = pitch + random_float(-spread, spread);
    // Below the threshold the manner stays as the builder left it. A threshold of 0.8 changes
    // about one machine in five.
    if (random_float(0, 1) > manner_above) machine->m_mantype = 1;
    machine->m_talkative = random_float(talk_lo, talk_hi);
}

// The common course: draw, build, and nothing more when the builder made nothing.
NPC* build(const SpawnTable& table, const char* kind, const Vec2& point, int tier, int faction, bool armed,
           Node* neighbour, bool last) {
    // The tier is used twice: for the draw from the table, and as the level handed to the builder.
    const SpawnLoadout l = draw_loadout(table, tier, armed);
    return spawn_npc(point, faction, l.weapon, l.plates, l.armour, tier, kind, neighbour, last);
}

} // namespace

NPC* spawn_scum(const Vec2& point, int level, int faction, bool armed, Node* neighbour, bool last) {
    const int t = spawn_tier(level);
    NPC* m = build(SCUM_TABLE, SCUM_TABLE.kind, point, t, faction, armed, neighbour, last);
    if (!m) return nullptr;
    decorate(m, point, neighbour, spawn_decorations(SCUM_TABLE.kind, t, faction, CORE_FX));
    give_voice(m, 1.2f, 0.2f, 0.8f, 0.93f, 0.99f);
    return m;
}

NPC* spawn_gunner(const Vec2& point, int level, int faction, Node* neighbour) {
    const int t = spawn_tier(level);
    // The builder arms a gunner of faction 5 with its cannon; the faction comes after.
    NPC* m = build(GUNNER_TABLE, GUNNER_TABLE.kind, point, t, 5, true, neighbour, false);
    if (!m) return nullptr;
    m->m_belongs = faction;
    decorate(m, point, neighbour, spawn_decorations(GUNNER_TABLE.kind, t, faction, CORE_FX));
    give_voice(m, 0.9f, 0.1f, 0.5f, 0.95f, 0.99f);
    return m;
}

NPC* spawn_grunt(const Vec2& point, int level, int faction, Node* neighbour, bool last) {
    const int t = spawn_tier(level);
    NPC* m = build(GRUNT_TABLE, GRUNT_TABLE.kind, point, t, faction, true, neighbour, last);
    if (!m) return nullptr;
    // Grunts share the gunners' ranges and item lists; the larger mesh, the kind and the voice set
    // them apart.
    if (m->m_mesh) m->m_mesh->scale(1.1f, 1.1f);
    decorate(m, point, neighbour, spawn_decorations(GRUNT_TABLE.kind, t, faction, CORE_FX));
    give_voice(m, 1.15f, 0.1f, 0.8f, 0.93f, 0.99f);
    return m;
}

NPC* spawn_knight(const Vec2& point, int level, int faction, Node* neighbour) {
    const int t = spawn_tier(level);
    NPC* m = build(KNIGHT_TABLE, KNIGHT_TABLE.kind, point, t, faction, true, neighbour, true);
    if (!m) return nullptr;
    decorate(m, point, neighbour, spawn_decorations(KNIGHT_TABLE.kind, t, faction, CORE_FX));
    m->m_tembr = 1.2f + random_float(-0.2f, 0.2f);
    // One draw decides among three manners, which give_voice cannot do: about a tenth get 2, four
    // tenths get 1 and the rest keep the builder's value.
    const float r = random_float(0, 1);
    if (r > 0.9f)
        m->m_mantype = 2;
    else if (r > 0.5f)
        m->m_mantype = 1;
    m->m_talkative = random_float(0.93f, 0.99f);
    return m;
}

NPC* spawn_thug(const Vec2& point, int level, int faction, Node* neighbour, bool armed, int projectile) {
    const int t = spawn_tier(level);
    NPC* m = build(THUG_TABLE, THUG_TABLE.kind, point, t, faction, armed, neighbour, true);
    if (!m) return nullptr;
    const bool heavy = t == 3;
    // If the cannon cannot be attached, the thug is still finished and returned without it.
    if (Body* c = attach_segment(m, neighbour, 1, 1, heavy ? 33 : 40, heavy ? 30 : 18, 50, 100, 4, 0x400, 0,
                                 0, 0, heavy ? "cannon3" : "cannon1", "", 0, 0, 0.5f, 5, 0, 1, 0.85f)) {
        c->m_spritename_glare = heavy ? "cannon3_gl" : "cannon1_gl";
        c->load();
        c->m_arm = projectile;
        // The clip size and the shots left are set to the same number, so the cannon starts
        // loaded; the light cannon below raises both together.
        c->m_ammoclip_size = 1;
        c->m_shots_left = 1;
        c->m_glare_axis = 1.0f;
        c->m_spasm_firestab = 30;
        c->m_spasm_dump = 3;
        c->m_recoil_time = heavy ? 8 : 7;
        // The light cannon goes from one shot with a recoil time of 7 to three shots with 3.5. The
        // heavy one goes from 8 to 4 and keeps its single shot.
        if (!armed) {
            // Without a hand weapon the cannon is the pilot's only arm: it fires quicker.
            if (heavy) {
                c->m_recoil_time = 4;
            } else {
                c->m_recoil_time = 3.5f;
                c->m_ammoclip_size = 3;
                c->m_shots_left = 3;
            }
        }
        if (heavy) c->m_extra_stvol = 2;
    }
    // This is an assignment, so it replaces any tactics the builder had set.
    m->m_tactics = 0x100;
    decorate(m, point, neighbour, spawn_decorations(THUG_TABLE.kind, t, faction, CORE_FX));
    give_voice(m, 0.9f, 0.1f, 0.5f, 0.95f, 0.99f);
    return m;
}

NPC* spawn_vorgal_machine(const Vec2& point, int level, int faction, Node* neighbour, float health_factor) {
    const int t = spawn_tier(level);
    // The kind is chosen by tier here, not read from the table: tier 2 has its own, tiers 1 and 3
    // share the other.
    NPC* m = build(VORGAL_TABLE, t == 2 ? "copter_vorgal_02" : "copter_vorgal_01", point, t, faction, true,
                   neighbour, true);
    if (!m) return nullptr;
    // A factor of 1 means 100 health.
    m->set_max_health(health_factor * 100);
    // The bit is added with |= so that the builder's other type bits stay.
    m->m_type |= 0x100; // its defeat is no fight event
    m->m_fire_resist = 0.2f;
    m->m_meta = 0xC0;
    m->m_voice = "vorgal";
    m->m_volume = 0.75f;
    if (t == 1) {
        m->m_tembr = 0.75f + random_float(-0.1f, 0.1f);
    } else if (t == 2) {
        m->m_tembr = 1 + random_float(-0.1f, 0.1f);
    } else {
        // Tier 3 keeps the builder's pitch and has its plates changed instead. A link that is
        // empty or holds something other than a weapon is skipped.
        for (Link& l : m->m_armour)
            if (Weapon* plate = dynamic_cast<Weapon*>(l.get())) {
                plate->m_overkill = 0.66f;
                plate->m_layer = 0;
            }
    }
    return m;
}

NPC* spawn_vorgal_booster(const Vec2& point, int level, int faction, Node* neighbour) {
    const int t = spawn_tier(level);
    struct Kit {
        int weapon, throwables, armour;
    };
    static constexpr Kit KITS[3] = {{220, 6, 193}, {215, 2, 189}, {215, 4, 189}};
    // The tier is already clamped to 1 to 3, so the index stays within the three kits.
    const Kit& kit = KITS[t - 1];
    NPC* m = spawn_npc(point, faction, kit.weapon, kit.throwables, kit.armour, t, "", neighbour, true);
    if (!m) return nullptr;
    if (m->m_mesh) m->m_mesh->make_ellipse(4, 22, 30);
    m->m_meta = 0x44;
    m->set_max_health(200);
    // This adds to the level the builder gave, so the booster counts as two levels higher than it
    // was built.
    m->m_level += 2;
    m->m_type |= 0x100;
    m->m_spritename = "black";
    m->load();
    struct Part {
        float dx, dy, w, h, scale;
        const char* sprite;
        float wheeling, fxwidth;
        bool booster;
    };
    static constexpr Part PARTS[] = {
        {-13, 3, 44, 77, 0.6f, "", 0, 0, true},
        {13, 3, 44, 77, 0.6f, "", 0, 0, true},
        {0, 0, 35, 22, 1, "hitrapec_steel_01", 0, 1, false},
        {0, 22, 20, 20, 1, "wheel_steel_01", -10, 1, false},
        {0, 7, 20, 36, 1, "lowtrapec_steel_02", 0, 1, false},
        {0, 22, 10, 10, 1, "wheel_wood_05", 0, 1, false},
        {0, 0, 20, 20, 1, "wheel_steel_02", 10, 1, false},
    };
    // Only the two parts marked as boosters, 13 to the left and right of the middle, get the flame
    // animation. A part that could not be made is skipped.
    for (const Part& p : PARTS)
        if (Body* b = add_part(m, p.dx, p.dy, p.w, p.h, p.scale, p.sprite, "", 0, p.wheeling, p.fxwidth, 1);
            b && p.booster) {
            b->m_animationname = "booster_red";
            b->load();
        }
    m->resize_box(37, 37, 4);
    if (t == 3) {
        // The last weapon carries an amethyst.
        if (Weapon* last = m->m_weapons.empty() ? nullptr : as_weapon(m->m_weapons.back().get())) {
            Body* gem = create_bonus(Vec2(0, 0), BOOSTER_GEM);
            if (!last->set_stone(as_bonus(gem))) delete gem; // a gem nobody holds
        }
        m->m_halo_harm = 0.3f;
    }
    // The booster's items are listed here because spawn_decorations has no branch for it: 154 is
    // worn at any effects setting, 157 only above 0.75.
    std::vector<int> flags = {154};
    if (CORE_FX > 0.75f) flags.push_back(157);
    decorate(m, point, neighbour, flags);
    m->m_tembr = 0.6f + random_float(-0.1f, 0.1f);
    m->m_voice = "vorgal";
    m->m_volume = 0.75f;
    return m;
}

namespace {

// A joint that holds for good, in front of the others.
void hold(Body* a, Body* b, int type, float radius, Vec2 shift_a, Vec2 shift_b, int necess) {
    a->create_joint(a, b, type, radius, 0, 1, shift_a.x, shift_a.y, shift_b.x, shift_b.y, 0, 0, 0, necess,
                    true, Joint::FOREVER, false, "", false);
}

} // namespace

Polypod* spawn_vorgal_firecan(const Vec2& point, int level, Node* neighbour) {
    Polypod* m = new Polypod();
    m->set_shape(point.x, point.y, 37, 46, 40, 40, -1);
    m->m_meta = 0x44;
    m->m_type = 0x120;
    m->m_tactics = 0x11A;
    m->m_spasmtype = 0x42A;
    m->m_belongs = 1;
    m->m_animationname = "copter_vorgal_04";
    m->set_max_health(30);
    m->load();
    m->m_voice = "vorgal";
    m->m_volume = 0.75f;
    m->m_tembr = 1 + random_float(-0.1f, 0.1f);
    m->m_level = float(level); // as asked, not clamped
    add_part(m, -19, 7, 12, 12, 1, "wheel_steel_03", "wheel_steel_03", 0, -15, 1, 1);
    add_part(m, 19, 7, 12, 12, 1, "wheel_steel_03", "wheel_steel_03", 0, 15, 1, 1);
    add_part(m, 0, 2, 30, 15, 1, "hitrapec_steel_02", "", 0, 0, 1, 1);
    add_part(m, 0, 7, 12, 12, 1, "wheel_steel_03", "wheel_steel_03", 0, 8, 1, 1);
    m->m_arm = 106;
    m->m_arm_axis = 3;
    m->m_ammoclip_size = 8;
    m->m_recoil_time = 5;
    m->m_spasm_dump = 3;
    m->m_shock_value = 0.02f;
    // The wheels are added before the machine enters the scene. If the scene refuses it, the
    // machine is still owned here and must be deleted.
    if (!sg_add(m, 0)) {
        delete m;
        return nullptr;
    }

    Body* can = new Body();
    can->set_shape(point.x, point.y + 10, 29, 27, 50, 0, -1);
    // Without the can the machine is still usable, so it is returned with neither can nor chain.
    if (!sg_add(can, 0)) {
        delete can;
        return m;
    }
    can->m_owner.set(m);
    can->m_meta = 4;
    can->m_spritename = "firecan";
    can->set_max_health(25);
    can->m_explosive = 3000;
    can->m_explosive_timer = 9999;
    can->m_explosive_type = 113;
    can->m_spasm_vitality = 0.5f;
    can->load();

    // The chain: five links of two alternating sprites hanging below the machine.
    Body* previous = m;
    // This flag alternates both the sprite and the place of insertion: plain links go in by the
    // previous body, the others by the caller's neighbour.
    bool previous_small = false;
    for (int i = 0; i < 5; ++i) {
        Body* link = new Body();
        // Each link starts 10 below the one before it, so the fifth starts 50 below the machine.
        link->set_shape(previous->position().x, previous->position().y + 10, 10, 6, 20, 20, -1);
        link->m_meta = 0x80004;
        const char* sprite = previous_small ? "chain_small2" : "chain_small";
        link->m_spritename = sprite;
        link->m_spritename_glare = sprite;
        if (!sg_insert(link, previous_small ? neighbour : previous, false)) {
            delete link;
            // A failed link ends the chain early, and the can is then hung from the last link that
            // was made.
            break;
        }
        link->load();
        link->m_layer = 0;
        link->m_owner.set(m);
        // The joint needs both bodies in the scene, so it is made after the insertion; the owner
        // set above ties the link to the machine.
        hold(previous, link, 3, 7, Vec2(0, 0), Vec2(0, 0), 999);
        previous_small = !previous_small;
        previous = link;
    }
    // When not even the first link was made, `previous` is still the machine and the can gets no
    // joint.
    if (previous != m) hold(previous, can, 5, 3, Vec2(8, 0), Vec2(-14, 0), 999);
    return m;
}

Polypod* build_canon_creature(const Vec2& point, int level, Node* neighbour_cannon, Node* neighbour_wheel) {
    Polypod* c = new Polypod();
    c->set_shape(point.x - 25, point.y, 51, 20, 60, 60, -1);
    // The creature enters the scene before it is set up, so a refusal needs only the delete.
    if (!sg_insert(c, neighbour_cannon, false)) {
        delete c;
        return nullptr;
    }
    c->m_meta = 0x44;
    c->m_type = 0x200;
    c->m_tactics = 0x892;
    c->m_spasmtype = 0x400;
    c->m_belongs = 1;
    c->m_spritename = "can_canon";
    c->set_max_health(30);
    c->load();
    c->m_voice = "vorgal";
    c->m_volume = 0.75f;
    c->m_tembr = 1 + random_float(-0.1f, 0.1f);
    c->m_layer = 1;
    c->m_arm = 105;
    c->m_level = float(level);
    c->m_ammoclip_size = 1;
    c->m_shots_left = 0;
    c->m_shot_timer = 10; // the clip fills after 10 s
    c->m_recoil_time = 16;
    c->m_spasm_vitality = 0.5f;

    Body* wheel = new Body();
    wheel->set_shape(point.x, point.y, 16, 16, 60, 0, 10);
    // A missing wheel is no failure of the whole: the cannon is returned without it or its joints.
    if (!sg_insert(wheel, neighbour_wheel, false)) {
        delete wheel;
        return c;
    }
    wheel->m_meta = 4;
    wheel->m_spasmtype = 0x10;
    wheel->m_owner.set(c);
    wheel->m_spritename = "can_roll";
    wheel->load();
    wheel->m_layer = 6;
    // Two joints tie the same pair: one holds the wheel at a point 22 left of the cannon's middle,
    // the other runs from middle to middle with a radius of 27.
    hold(c, wheel, 4, 5, Vec2(-22, 0), Vec2(0, 0), 30);
    hold(c, wheel, 0, 27, Vec2(0, 0), Vec2(0, 0), 30);
    return c;
}

// The thresholds are tested from the highest down, so each choice gets the gap up to the one above
// it. For r above 7 that is 30% knights of tier 3, 30% knights of tier 2, 30% gunners and 10%
// thugs. With r = 4 and x = 0.5 the first two tests fail and a grunt of tier 1 comes.
OpponentChoice arena_opponent_choice(int r, float x) {
    // The order must match the switch in spawn_arena_opponent, which uses the plain numbers.
    enum { SCUM, GUNNER, GRUNT, KNIGHT, THUG };
    if (r > 7) {
        if (x > 0.7f) return {KNIGHT, 3};
        if (x > 0.4f) return {KNIGHT, 2};
        if (x > 0.1f) return {GUNNER, 3};
        return {THUG, 2};
    }
    if (r > 5) {
        if (x > 0.8f) return {KNIGHT, 2};
        if (x > 0.6f) return {KNIGHT, 1};
        // A tier of 0 leaves the choice open: the caller then draws from 1 up to the third value.
        if (x > 0.3f) return {GUNNER, 0, 3};
        if (x > 0.1f) return {GRUNT, 3};
        return {THUG, 0, 2};
    }
    if (r > 2) {
        if (x > 0.8f) return {GRUNT, 3};
        if (x > 0.6f) return {GRUNT, 2};
        if (x > 0.4f) return {GRUNT, 1};
        if (x > 0.35f) return {THUG, 1};
        if (x > 0.1f) return {SCUM, 3};
        return {SCUM, 2};
    }
    // The weakest band, for r up to 2, sends scum in seven cases out of ten and grunts in the
    // rest.
    if (x > 0.8f) return {GRUNT, 2};
    if (x > 0.7f) return {GRUNT, 1};
    if (x > 0.35f) return {SCUM, 3};
    if (x > 0.1f) return {SCUM, 2};
    return {SCUM, 1};
}

NPC* spawn_arena_opponent(const Vec2& point, int, Node* neighbour, int faction) {
    PM* pm = PM::instance();
    Profile* first = pm ? pm->get_profile(0) : nullptr;
    Biography* round = first ? first->last_biography(4, 0) : nullptr;
    // Halving and rounding up makes two rounds share one strength: 5 gives 3 and so does 6. The
    // bands of arena_opponent_choice therefore begin at rounds 5, 11 and 15. Without a profile or
    // a record the strength is 1.
    const int r = round ? int(std::ceil(float(round->m_param1) * 0.5f)) : 1;
    // The faction is drawn only when the caller gave 0; the draw matters while the machine is
    // built and decorated.
    const int f = faction != 0 ? faction : random_int(3, 5);
    const float x = random_float(0, 1);
    const OpponentChoice c = arena_opponent_choice(r, x);
    // The second draw is made only for choices that left their tier open.
    const int tier = c.tier != 0 ? c.tier : random_int(1, c.tier_hi);
    NPC* m = nullptr;
    switch (c.spawner) {
    case 0:
        m = spawn_scum(point, tier, 2, true, neighbour, true);
        break;
    case 1:
        m = spawn_gunner(point, tier, f, neighbour);
        break;
    case 2:
        m = spawn_grunt(point, tier, f, neighbour, true);
        break;
    case 3:
        m = spawn_knight(point, tier, f, neighbour);
        break;
    // The default takes the thugs, number 4 in the choice.
    default:
        m = spawn_thug(point, tier, f, neighbour, true, 104);
        break;
    }
    // The faction is set again at the end, so a scum built with 2 ends up on the caller's side.
    // With 0 every opponent ends as 3, whichever faction was drawn for building it.
    if (m) m->m_belongs = faction != 0 ? faction : 3;
    return m;
}
