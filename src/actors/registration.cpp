#include "actors/registration.h"

#include "actors/actors_level.h"
#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/flag.h"
#include "actors/human.h"
#include "actors/improvement.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "actors/weapon.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "physics/body.h"
#include "physics/damage_hooks.h"
#include "physics/replayer.h"

namespace {

bool creature_friendly_fire(Body* creature, Body* hitter) {
    return is_a(creature, CREATURE_CODE) && static_cast<Creature*>(creature)->is_friendly_fire(hitter);
}

bool creature_order_aims_at(Body* creature, int type, Body* target) {
    if (!is_a(creature, CREATURE_CODE)) return false;
    const Order& order = static_cast<Creature*>(creature)->current_order;
    return order.type == type && order.target.get() == target;
}

int body_type(Body* body) {
    if (is_a(body, CREATURE_CODE)) return static_cast<Creature*>(body)->m_type;
    if (is_a(body, BONUS_CODE)) return static_cast<Bonus*>(body)->m_type;
    return 0;
}

int item_code(Body* body) {
    return is_a(body, BONUS_CODE) ? static_cast<Bonus*>(body)->m_itemcode : 0;
}

float item_improvement_sum(Body* item, Body* struck, int damage) {
    Bonus* bonus = as_bonus(item);
    return bonus ? bonus->improvement_sum(struck, float(damage)) : 0.0f;
}

bool flip_weapon(Body* weapon) {
    Weapon* w = as_weapon(weapon);
    return w && w->flip();
}

} // namespace

void register_actors_classes() {
    register_copyable_class<Creature>(CREATURE_CODE);
    register_copyable_class<Polypod>(POLYPOD_CODE);
    register_copyable_class<Floater>(FLOATER_CODE);
    register_class<PC>(PC_CODE);
    register_copyable_class<NPC>(NPC_CODE);
    register_copyable_class<Bonus>(BONUS_CODE);
    register_copyable_class<Weapon>(WEAPON_CODE);
    register_copyable_class<Flag>(FLAG_CODE);
    register_copyable_class<Human>(HUMAN_CODE);
    g_damage_hooks.is_friendly_fire = creature_friendly_fire;
    g_damage_hooks.order_aims_at = creature_order_aims_at;
    g_damage_hooks.type_of = body_type;
    g_damage_hooks.item_code = item_code;
    g_damage_hooks.improvement_sum = item_improvement_sum;
    register_copyable_class<Improvement>(IMPROVEMENT_CODE);
    g_weapon_flip = flip_weapon;
    // A creature that lets go of what it holds cries out in its own voice.
    g_drop_hooks.voice_pitch = [](Body* b) { return static_cast<Creature*>(b)->m_tembr; };
    // A dropped item is known by its catalogue id; the mortar's ball is an item of type 0.
    g_drop_hooks.item_id = [](Body* b) { return static_cast<Bonus*>(b)->m_itemcode; };
    g_make_mortar_ball = []() -> Body* { return new Bonus(); };
    add_actors_level_part();
}
