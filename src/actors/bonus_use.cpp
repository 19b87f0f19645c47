// What an item does for the machine that carries or touches it: its key action, its pick-up on touch
// and the reaction it sends when it strikes hard.
#include "actors/bonus.h"

#include "actors/floater.h"
#include "actors/item_hooks.h"
#include "actors/pc.h"
#include "actors/hooks.h"
#include "core/config.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/pm.h"
#include "core/profile.h"
#include "actors/weapon.h"
#include "physics/scene_access.h"

#include <cmath>

namespace {

// The light and glow of a healing potion on its drinker.
void heal(Body* owner) {
    // Asks for 100 whatever the health was, instead of adding to it.
    owner->set_health(100);
    owner->add_fx({.path = "Media/Particles/smoke_blast.psi",
                   .sprite = "smoke",
                   .count = 300,
                   .lifetime = 0.1f,
                   .anchor = owner});
    owner->add_fx({.path = "Media/Particles/smoke.psi",
                   .sprite = "smoke",
                   .count = 1000,
                   .lifetime = 0.1f,
                   .anchor = owner});
    owner->add_fx({.path = "Media/Particles/lifeup_02.psi",
                   .sprite = "ice_breath",
                   .count = 1000,
                   .lifetime = 0.1f,
                   .anchor = owner});
    owner->add_fx({.path = "Media/Particles/lifeup_01.psi",
                   .sprite = "energy",
                   .count = 600,
                   .lifetime = 1.0f,
                   .anchor = owner});
    owner->m_glow = 500;
    owner->m_glowdensity = 7;
    // The top bit is set, so the value is negative as an int; the cast keeps the bit pattern.
    owner->m_glowcolor = int(0x96fff36fu);
    owner->m_glowcounter = 1.0f;
    owner->m_brightness = 15000;
    owner->m_lightcolor = Color4::from_argb(0xff6fdfffu);
    owner->m_brightshift = 30000;
}

} // namespace

// Splits a key press into two halves. Going down only starts the brake or fires a weapon and then
// returns; going up ends the brake or runs the effect chosen by m_itemcode. Consumables therefore
// act on release.
void Bonus::use(bool release) {
    Node* owner = m_owner.get();
    PC* pilot = is_a(owner, PC_CODE) ? static_cast<PC*>(owner) : nullptr;
    if (!release) {
        if (m_action == ACTION_BRAKE && pilot) {
            pilot->m_repel = 1;
        } else if (m_action == ACTION_FIRE && is_a(this, WEAPON_CODE)) {
            const float a = angle();
            // The shot follows the item's own angle: 0 gives the direction (1, 0).
            fire(Vec2(std::cos(a), std::sin(a)), 0, static_cast<Weapon*>(this)->m_jrad_y);
        }
        return;
    }
    // Needs a PC as owner; with another owner a brake item goes on to the item codes below.
    if (m_action == ACTION_BRAKE && pilot) {
        pilot->m_repel = 0;
        return;
    }
    Floater* machine = as_floater(owner);
    switch (m_itemcode) {
    case 43: {
        // The key to the next level: the level switch itself happens at the start of a frame.
        const std::string next = NEXT_LEVEL;
        if (GAME_MODE != 0 || next.empty()) break;
        // The name can come from a level file: only a plain level name, or the word that quits, may
        // move the game.
        if (next != "exit" && !is_bare_level_name(next)) {
            Log::write(0, 3, "ERROR: The next level %s is no plain level name; the key does nothing.",
                       next.c_str());
            // Leaves before sg_kill, so a refused key stays with its owner.
            break;
        }
        // The profile remembers the level only if one is loaded; without it the switch still goes
        // ahead.
        if (PM* pm = PM::instance())
            if (Profile* profile = pm->get_profile(0)) profile->m_level_file = next;
        CORE_LOAD_LEVEL = next;
        sg_kill(this);
        break;
    }
    case 44:
        if (Body* body = as_body(owner)) heal(body);
        // The potion is used up even when the owner is not a body and nothing was healed.
        sg_kill(this);
        break;
    case 45:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
        if (machine) machine->drop(this);
        break;
    case 46: {
        if (!machine || machine->m_weapons.empty()) break;
        Weapon* candidate = nullptr;
        // Stops at the first weapon without poison. If all are poisoned, the last weapon found
        // remains the candidate: values 2, 0, 1 pick the second, values 2, 1, 3 the third.
        for (Link& slot : machine->m_weapons) {
            Weapon* w = as_weapon(slot.get());
            if (!w) continue;
            candidate = w;
            if (w->m_poison.value <= 0) break;
        }
        // The item leaves the machine only when the weapon took it; a refusal leaves it carried.
        if (candidate && candidate->accept_item(this)) machine->remove_item(this);
        break;
    }
    default:
        break;
    }
}

bool Bonus::try_pickup(Body* toucher) {
    if (!toucher) return false;
    // A dropped item cannot be taken during its first second: with a desowning time of 3, 2.5 left
    // means 0.5 has passed and it is refused, while 1.5 left lets it through. Once the countdown
    // is at zero, any remaining owner blocks the pickup.
    if (m_desowning_left != 0) {
        if (m_desowning_time - m_desowning_left < 1.0f) return false;
    } else if (!m_owner.is_null()) {
        return false;
    }
    // Works for the machine itself as well as for what it carries, because a creature is its own
    // owner.
    Floater* machine = as_floater(toucher->m_owner.get());
    if (!machine) return false;
    if (is_a(toucher, WEAPON_CODE)) {
        // A weapon still being let go no longer picks things up for its former holder.
        if (toucher->m_desowning_left != 0) return false;
    } else if (!is_a(toucher, FLOATER_CODE)) {
        return false;
    }
    float limit = 100000;
    // These limits bite only on an NPC flown by the computer: it takes a coin at speed 400 but not
    // at 600, and a gem only at rest. Other machines keep the 100000 set above.
    if (machine->m_ai) switch (kind()) {
        case ITEM_MONEY:
            limit = 500;
            break;
        case ITEM_CONSUMABLE:
            limit = 10;
            break;
        case ITEM_GEM:
            limit = 0;
            break;
        case ITEM_ARMOUR:
            limit = 100;
            break;
        default:
            break;
        }
    if (is_a(machine, NPC_CODE) && velocity().length() > limit) return false;
    return machine->pickup(this, true);
}

bool Bonus::on_impact(Body* other, const Contact& contact, float strength, bool with_effects) {
    if (other && !m_owner.is_null() && !other->m_owner.is_null()) {
        // Adding 1 to both speeds avoids dividing by zero when the other body is at rest. Speeds
        // of 399 against 199 give 2 and send the reaction; 299 against 199 give exactly 1.5 and do
        // not.
        const float ratio = (velocity().length() + 1) / (other->velocity().length() + 1);
        if (ratio > 1.5f && g_feedback_hooks.react)
            g_feedback_hooks.react('e', as_body(m_owner.get()), other, strength, 0);
    }
    return Body::on_impact(other, contact, strength, with_effects);
}

bool Weapon::try_pickup(Body* toucher) {
    // Tests the toucher itself, so an NPC's hull is held to 200 while a weapon it carries is not.
    // The base check alone would allow a weapon up to 100000.
    if (is_a(toucher, NPC_CODE) && velocity().length() > 200) return false;
    return Bonus::try_pickup(toucher);
}
