#include "actors/registration.h"

#include "actors/character.h"
#include "actors/creature.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "physics/damage_hooks.h"

namespace {

bool creature_friendly_fire(Body* creature, Body* hitter) {
    return is_a(creature, CREATURE_CODE) && static_cast<Creature*>(creature)->is_friendly_fire(hitter);
}

bool creature_order_aims_at(Body* creature, int type, Body* target) {
    if (!is_a(creature, CREATURE_CODE)) return false;
    const Order& order = static_cast<Creature*>(creature)->current_order;
    return order.type == type && order.target.get() == target;
}

int creature_type(Body* body) {
    return is_a(body, CREATURE_CODE) ? static_cast<Creature*>(body)->m_type : 0;
}

} // namespace

void register_actors_classes() {
    // Polypod, Floater, PC, NPC, Human, Bonus, Weapon and Flag join here as they are built.
    register_copyable_class<Creature>(CREATURE_CODE);
    register_class<Character>(CHARACTER_CODE);
    register_class<Biography>(BIOGRAPHY_CODE);
    g_damage_hooks.is_friendly_fire = creature_friendly_fire;
    g_damage_hooks.order_aims_at = creature_order_aims_at;
    g_damage_hooks.type_of = creature_type;
}
