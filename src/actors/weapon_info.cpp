// The weapon's own forces (the near miss that the player scores, the self-spinning cyclon), the items
// it accepts (sockets, a partner, ammunition, gems, poison) and its tooltip with its grades.
#include "actors/creature.h"
#include "actors/item_hooks.h"
#include "actors/pc.h"
#include "core/dialog_lines.h"
#include "core/profile.h"
#include "actors/weapon.h"
#include "core/level_state.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int CYCLON_ITEM = 245;
constexpr int POISON_POTION_ITEM = 46;

} // namespace

void Weapon::apply_forces(const StepContext& step) {
    // A blade that has just passed close by the player and flies away scores the dodge for the player.
    Body* player = as_body(player_creature());
    // The player's own weapon and slow ones are left out. Nothing here remembers a scored dodge,
    // so react is called on each step for which the conditions hold.
    if (player && player != this && (m_type & ITEM_WEAPON) && m_owner.id() != player->m_iId &&
        velocity().length() > 200) {
        const Vec2 to_player = player->position() - position();
        // The gap is measured between the two mesh radii: a distance of 100 with radii 40 and 30
        // leaves 30, which is under 35. A negative product of the offset and the velocity below
        // means that the weapon is moving away.
        const float gap = to_player.length() - mesh_radius() - player->mesh_radius();
        if (gap < 35 && to_player.x * velocity().x + to_player.y * velocity().y < 0 && g_feedback_hooks.react)
            g_feedback_hooks.react('f', player, this, gap, 0);
    }
    // The cyclon spins itself up in the hands of a steady owner.
    if (m_itemcode == CYCLON_ITEM) {
        Body* owner = as_body(m_owner.get());
        if (owner && owner->m_shock == 0) {
            const bool spinning_slowly = angular_velocity() < 50;
            if (is_a(owner, PC_CODE)) {
                // Spin is the difference between the angle and the old angle, so setting the old
                // angle back speeds the weapon up. This is done only below a speed of 50, and only
                // for a player who is not under m_ai.
                if (!static_cast<Creature*>(owner)->m_ai && spinning_slowly) old_angle() -= 0.05f;
            } else if (is_a(owner, CREATURE_CODE)) {
                // Other creatures spin it up more slowly, and only while they have no orders.
                if (static_cast<Creature*>(owner)->orders.empty() && spinning_slowly) old_angle() -= 0.02f;
            }
            if (is_static()) wake(true);
        }
        // Speed 50 gives a pitch of 1.0; below 10 it stays at 0.2 and above 65 at 1.3. It is set
        // even when there is no owner.
        m_whoosh_pitch = std::clamp(std::fabs(angular_velocity()) * 0.02f, 0.2f, 1.3f);
    }
    Body::apply_forces(step);
}

// The order of the tests decides what an item is used as. For a socket, a partner or ammunition
// the first match is final, even when the call it leads to refuses the item.
bool Weapon::accept_item(Bonus* item) {
    if (!item || !is_a(item, BONUS_CODE) || item == this) return false;
    if (item->m_type & ITEM_SOCKET) return add(item, 0);
    // Both types need a bit of the mask, though not the same one. The class is checked before the
    // pairing because the type bits alone do not prove that the item is a Weapon.
    if ((m_type & 0x2c0) && (item->m_type & 0x2c0))
        return is_a(item, WEAPON_CODE) && add_part(as_weapon(item));
    if (item->m_type & ITEM_AMMO) return load_ammo(item);
    // A gem with no free socket of its size goes on to the tests below (and ends refused).
    if ((item->m_type & ITEM_GEM) && set_stone(item)) return true;
    if ((item->m_type & ITEM_CONSUMABLE) && item->m_itemcode == POISON_POTION_ITEM) {
        // Each dose adds one level: an unpoisoned value below zero counts as 0 and becomes 1, and
        // a value of 3 stays at 3.
        float level = std::min(std::max(m_poison.value, 0.0f) + 1, 3.0f);
        m_poison.set(level);
        item_sound(8, "poison", this, random_float(80, 100), random_float(0.6f, 1.0f));
        // The two effects are started only when the marker says that none runs; a further dose
        // then raises just m_poison.
        if (m_poison_fx < 0) {
            m_poison_fx = level;
            item_fx(this, "Media/Particles/poison_boil.psi", "biofire", Vec2(), 120, 999, &m_poison_fx, 1.0f);
            item_fx(this, "Media/Particles/smoke_poison.psi", "smoke", Vec2(), int(random_float(150, 200)),
                    999, &m_poison_fx, 2.0f);
        }
        // Poison counts against the one who uses it.
        if (g_fight_hooks.crowd_reward) g_fight_hooks.crowd_reward(1, 5.0f, as_body(m_owner.get()));
        sg_kill(item);
        return true;
    }
    return false;
}

bool Weapon::set_stone(Bonus* stone) {
    if (!stone || stone == this || !(stone->m_type & ITEM_GEM)) return false;
    for (Node* child : m_children) {
        Bonus* socket = as_bonus(child);
        if (!socket || !(socket->m_type & ITEM_SOCKET) || socket->is_active()) continue;
        // The sum is nonzero only when stone and socket have a size bit in common.
        if (!(stone->m_type & socket->m_type & ITEM_SIZE_MASK)) continue;
        stone->m_effect_value = 0; // its loose sparkle stops
        // This changes the child list that the loop is walking, so the function has to return from
        // this branch and must not go on to the next child.
        add(stone, 0);
        stone->m_active = 2;
        stone->m_owner.set(this);
        // Both are children of the weapon, so the socket's position can be taken over as it is.
        // Setting the old values too keeps the jump from turning into speed.
        stone->position() = stone->old_position() = socket->position();
        stone->angle() = stone->old_angle() = socket->angle();
        stone->reset_rotation();
        socket->m_active = 2; // taken for good
        if (stone->m_lockbit == 8) m_action = ACTION_KEYSTONE_WEAPON;
        item_sound(1, "windchime_01", this, 100, 1.0f);
        Body* owner = as_body(m_owner.get());
        if (is_a(owner, PC_CODE))
            if (Profile* profile = static_cast<PC*>(owner)->m_profile) profile->note_stones(this);
        return true;
    }
    return false;
}

void Weapon::describe(std::string& out, std::string& indent, int palette, bool with_description) {
    const char* colour1 = palette == 1 ? "{color=4285874219}" : "{color=4285342985}";
    const char* colour2 = "{color=4288504640}";
    std::string sprite = "@{sprite=";
    sprite += m_sprite_icon ? m_spritename_icon : m_spritename;
    sprite += "}@10{align=2}";
    std::string description;
    if (with_description)
        description = dialog_text(dialog_lines::WEAPON_DESCRIPTIONS, m_itemcode - 184) + "@5";
    std::string sharp, weight;
    sharpness_text(sharp);
    weight_text(weight);
    // A kind without a case adds nothing here, but Bonus::describe still appends its part.
    switch (kind()) {
    case ITEM_WEAPON:
        out += "{scale=1}{align=2}" + std::string(colour1) + sprite + indent + m_name + "@5" + colour2 +
               indent + sharp + "@3" + indent + weight + "@5{align=0}{font=2}" + description;
        break;
    case ITEM_GUN:
        out += "{scale=1}{align=2}" + std::string(colour1) + sprite + m_name + "@" + colour2 + weight +
               "@5{align=0}{font=2}" + description;
        break;
    case ITEM_ARMOUR:
        out += "{scale=1}{align=2}" + std::string(colour1) + sprite + m_name + "@5" + colour2 + weight +
               "@5" + "@5{align=0}{font=2}" + description;
        break;
    case ITEM_BOW:
        // The weight grades know no bows: the bow's weight line stays empty.
        out += "{scale=1}{align=0}" + std::string(colour1) + m_name + "@" + colour2 + "@5";
        break;
    default:
        break;
    }
    Bonus::describe(out, indent, palette, with_description);
}

void Weapon::sharpness_text(std::string& out) {
    const float s = m_sharpness - 2;
    int line;
    if (m_bladeable != 0)
        line = s >= 2 ? 0 : s >= 1.5f ? 1 : s >= 1 ? 2 : s >= 0.5f ? 3 : 4;
    else
        line = s >= 1.5f ? 5 : s >= 1.125f ? 6 : s >= 0.75f ? 7 : s >= 0.375f ? 8 : 9;
    out += dialog_text(dialog_lines::ITEM_GRADES, line);
}

void Weapon::weight_text(std::string& out) {
    float base;
    switch (kind()) {
    case ITEM_ARMOUR:
        base = 2500;
        break;
    case ITEM_GUN:
        base = 5000;
        break;
    case ITEM_WEAPON:
        base = 7500;
        break;
    default:
        return;
    }
    // Thresholds at four, three, two and one times the base.
    const float m = m_mass;
    const int line = m >= 4 * base ? 10 : m >= 3 * base ? 11 : m >= 2 * base ? 12 : m >= base ? 13 : 14;
    out += dialog_text(dialog_lines::ITEM_GRADES, line);
}

Body* Weapon::show_info(int palette) {
    return make_tooltip(palette, true);
}
