#include "content/rewards.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "content/bonus_catalogue.h"
#include "content/items.h"
#include "content/prefab.h"
#include "core/character.h"
#include "core/config.h"
#include "core/profile.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

Floater* machine_of(Profile* profile) {
    return profile ? as_floater(profile->m_pilot.get()) : nullptr;
}

// The value of the profile's newest history entry of the type (0 when it has none).
int newest_value(Profile* profile, int type, bool* found = nullptr) {
    Biography* entry = profile->last_biography(type, 0);
    if (found) *found = entry != nullptr;
    return entry ? entry->m_param1 : 0;
}

// Hands a new item to the machine. The item first lies beside the machine in the level, so that one the
// machine refuses stays there for the player; the item, or null when it could be put nowhere.
Body* hand_over(Floater* machine, Body* item) {
    if (!item) return nullptr;
    item->position() = item->old_position() = machine->position();
    const bool placed = sg_insert(item, machine, false);
    if (machine->pickup(item, false) || placed) return item;
    delete item;
    return nullptr;
}

// Ids of the throwing weapons by tier and draw.
int throwable_for(int tier) {
    switch (tier) {
    case 0:
        switch (random_int(0, 2)) {
        case 1:
            return 49;
        case 2:
            return 46;
        default:
            return 48;
        }
    case 1:
        switch (random_int(0, 3)) {
        case 0:
            return 49;
        case 1:
            return 52;
        case 2:
            return 50;
        case 3:
            return 46;
        }
        return 48;
    case 2:
        switch (random_int(0, 3)) {
        case 0:
            return 50;
        case 1:
            return 51;
        case 2:
            return 47;
        case 3:
            return 46;
        }
        return 48;
    default:
        switch (random_int(0, 3)) {
        case 0:
            return 51;
        case 1:
            return 50;
        case 2:
            return 53;
        case 3:
            return 47;
        }
        return 48;
    }
}

// The weapon families a new-weapon reward draws from: the first id and the span (span + 1 ids).
struct Family {
    int first;
    int span;
};
constexpr Family FAMILIES[4] = {{199, 6}, {207, 8}, {217, 3}, {226, 10}};

uint64_t lock_bit(int id) {
    return uint64_t(1) << (id - 198);
}

// A weapon of a drawn family not yet unlocked, from a drawn place on, wrapping round to the family's first.
Body* new_weapon(Profile* profile, Floater* machine) {
    const Family& family = FAMILIES[std::clamp(random_int(0, 3), 0, 3)];
    const int start = random_int(0, family.span);
    for (int k = 0; k <= family.span; ++k) {
        const int id = family.first + (start + k) % (family.span + 1);
        if (profile->m_weapon_lock & lock_bit(id)) continue;
        Bonus* weapon = create_item(machine->position(), id, nullptr, 1.0f);
        if (!weapon) return nullptr;
        profile->m_weapon_lock |= lock_bit(id);
        return weapon;
    }
    return nullptr;
}

int consumable_for_draw() {
    switch (random_int(0, 3)) {
    case 0:
        return 45;
    case 1:
        return 47;
    case 2:
        return 44;
    default:
        return 46;
    }
}

// The ribbon of a rank.
int ribbon_for_rank(int rank) {
    if (rank <= 0) return 156;
    if (rank == 1) return 157;
    if (rank <= 4) return 162;
    if (rank == 5) return 158;
    if (rank <= 7) return 160;
    if (rank == 8) return 161;
    if (rank == 9) return 163;
    return 164;
}

// A feather of the crest at p, scaled by s, put into the level before `before`; null when the scene
// refuses it.
Body* feather(const Vec2& p, float s, Node* before) {
    Body* f = new Body();
    f->set_shape(p.x, p.y, s * 26, s * 15, 1.0f, 1.0f, -1);
    f->m_layer = 0;
    f->m_meta = 1;
    f->set_max_health(25);
    f->m_spritename = "pero_red";
    f->m_scale_x = f->m_scale_y = s;
    f->m_ambient = random_float(-0.3f, 0.3f);
    f->load();
    f->m_ttl = 2.5f;
    f->m_dump = s * f->m_mass * 3.6f;
    if (!sg_insert(f, before, false)) {
        delete f;
        return nullptr;
    }
    return f;
}

void tie_feather(Body* from, Body* to, float radius, float fake) {
    prefab_joint(from, to, {.type = 2, .radius = radius, .fake = fake, .renderable = 0.3f, .necess = 1});
}

} // namespace

Body* give_bonus(int id, Profile* profile) {
    Floater* machine = machine_of(profile);
    if (id == 0 || !machine) return nullptr;
    return hand_over(machine, create_bonus(Vec2(0, 0), id));
}

void give_random_throwables(Body* machine, int tier, int count) {
    Floater* floater = as_floater(machine);
    if (!floater || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        Body* item = create_bonus(Vec2(0, 0), throwable_for(tier));
        // One the machine will not take belongs to nobody.
        if (item && !floater->pickup(item, false)) delete item;
    }
}

Body* give_random_reward(int grade, Profile* profile) {
    Floater* machine = machine_of(profile);
    if (!machine) return nullptr;
    switch (std::clamp(grade, 0, 4)) {
    case 0:
        return new_weapon(profile, machine);
    case 1:
        return hand_over(machine, create_bonus(Vec2(0, 0), consumable_for_draw()));
    default: {
        // A whole number below 4 but for a draw of exactly 4: amethyst is almost never given.
        int colour = int(random_float(0, 4));
        if (colour > 4) colour -= 4;
        static const int FIRST[3] = {24, 29, 34};
        return give_bonus(FIRST[std::clamp(grade, 2, 4) - 2] + colour, profile);
    }
    }
}

bool dress_by_rank(Profile* profile, Node* sibling) {
    Floater* machine = machine_of(profile);
    if (!machine || CORE_FX < 0.3f) return false;
    // A saved history entry can hold any number: the ranks run from 0 to 10.
    const int rank = std::clamp(newest_value(profile, 3), 0, 10);
    if (rank != 0) {
        if (Bonus* banner = create_item(machine->position(), 126 + rank, machine, 1.0f))
            machine->pickup(banner, false);
        if (rank == 10)
            if (Bonus* second = create_item(machine->position(), 136, machine, 1.0f)) {
                second->m_dump += random_float(0.5f, 1.0f) * second->m_mass;
                machine->pickup(second, false);
            }
    }
    bool has_record = false;
    const int v = newest_value(profile, 4, &has_record);
    if (has_record && std::ceil(float(v) / 2.0f) != 0) {
        const int id = ribbon_for_rank(rank);
        const int count = (2 * rank <= v ? 1 : 0) + (rank >= 5 ? 1 : 0);
        const int copies = rank == 10 ? 2 : 1;
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < copies; ++k)
                if (Bonus* ribbon = create_item(machine->position(), id, sibling, 1.0f))
                    machine->pickup(ribbon, false);
    }
    return true;
}

void attach_crest(Body* creature, const Vec2& anchor, int type) {
    if (!creature) return;
    Vec2 p = anchor;
    creature->local_to_world(p);
    Body* holder = new Body();
    holder->set_shape(p.x, p.y, 10, 10, 10, 10, -1);
    holder->m_layer = 0;
    holder->m_meta = 2;
    holder->m_dump = holder->m_mass;
    if (!sg_insert(holder, creature, false)) {
        delete holder;
        return;
    }
    if (type == 0) {
        for (int i = 0; i < 6; ++i)
            if (Body* f = feather(p, random_float(0.6f, 1.3f), holder)) tie_feather(holder, f, 13, 1.0f);
    } else if (type == 1) {
        for (int i = 0; i < 6; ++i) {
            const float s = random_float(0.6f, 1.3f);
            Body* first = feather(p, s, holder);
            if (!first) continue;
            tie_feather(holder, first, s * 13, 1.0f);
            if (Body* second = feather(Vec2(p.x, p.y + 13), s, holder)) tie_feather(first, second, s * 13, 0);
        }
    } else if (type == 173) {
        if (Bonus* strip = create_item(p, 173, creature, 1.0f)) {
            strip->m_dump = strip->m_mass * 3.6f;
            strip->m_ttl = 2.5f;
            prefab_joint(creature, strip,
                         {.type = 5, .radius = 5, .shift_a = anchor, .renderable = 0.1f, .necess = 1});
        }
    }
    prefab_joint(
        creature, holder,
        {.type = 5, .radius = 1.0f, .fake = 0.5f, .shift_a = anchor, .renderable = 0.1f, .necess = 1});
}
