/*
 * Ties the actor classes to the code that reaches them only through class codes and hook tables.
 * The functions in the unnamed namespace take a plain Body or Node, look at its class code and
 * downcast, giving a neutral answer when the object is of another class. register_actors_classes
 * enters the classes in the factory and installs those functions in g_actor_hooks and
 * g_machine_hooks, so it has to run before either table is used.
 */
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
#include "core/hooks.h"
#include "physics/body.h"
#include "physics/hooks.h"

namespace {

bool creature_friendly_fire(Body* creature, Body* hitter) {
    return is_a(creature, CREATURE_CODE) && static_cast<Creature*>(creature)->is_friendly_fire(hitter);
}

// Type and target must both match. A null target therefore matches an order of that type whose
// link yields null.
bool creature_order_aims_at(Body* creature, int type, Body* target) {
    if (!is_a(creature, CREATURE_CODE)) return false;
    const Order& order = static_cast<Creature*>(creature)->current_order;
    return order.type == type && order.target.get() == target;
}

// The bits mean different things for a creature and an item, so the caller must know which it
// holds. 0 is also a real item type, not proof of a foreign body.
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

// A blow of a player's pilot runs its engine at full power again.
void pilot_struck(Body* pilot) {
    // PC::apply_forces multiplies the player's thrust by this factor, so 1 restores the full push
    // from the next step on.
    if (is_a(pilot, FLOATER_CODE)) static_cast<Floater*>(pilot)->m_engine_power = 1.0f;
}

// ---- what the profiles need of their pilot and machine ----

PC* player_pilot(Node* node) {
    return is_a(node, PC_CODE) ? static_cast<PC*>(node) : nullptr;
}

Floater* machine(Node* node) {
    return is_a(node, FLOATER_CODE) ? static_cast<Floater*>(node) : nullptr;
}

// Overwrites the motion instead of adding to it: after (3, 0) and then (1, 0) the step sees (1,
// 0). PC::apply_forces uses the motion once and zeroes it, and takes the speed cap from the device
// kind. An AI pilot is left alone because its thrust comes from its own steering.
void steer(Node* node, const Vec2& motion, int kind) {
    PC* pilot = player_pilot(node);
    if (!pilot || pilot->m_ai) return;
    pilot->m_mouse_delta = motion;
    pilot->m_device = kind;
}

void press_grip(Node* node) {
    PC* pilot = player_pilot(node);
    // A repelling pilot that carries weapons ignores the press; with no weapons the grip still
    // closes.
    if (pilot && !pilot->m_ai && !(pilot->m_repel && !pilot->m_weapons.empty())) pilot->close_grip(true);
}

void release_grip(Node* node, int action) {
    PC* pilot = player_pilot(node);
    if (!pilot) return;
    if (action == 1)
        pilot->set_grip(false, true, false);
    else
        pilot->set_grip(true, false, false);
}

// -1 means the node is no machine, which keeps it apart from a machine with 0 plates.
int armour_count(Node* node) {
    Floater* m = machine(node);
    return m ? int(m->m_armour.size()) : -1;
}

bool weapon_facts(Node* object, WeaponFacts& out) {
    Weapon* weapon = as_weapon(object);
    if (!weapon) return false;
    out.itemcode = weapon->m_itemcode;
    out.lockbit = weapon->m_lockbit;
    out.type = weapon->m_type;
    std::string second;
    weapon->info_text(out.name, second, false, false);
    // Gems fill the columns without gaps: children gem, other, gem land in columns 0 and 1.
    // Columns beyond the last gem keep what the caller put there.
    int column = 0;
    for (Node* child : weapon->m_children) {
        if (column >= 3) break;
        Bonus* gem = as_bonus(child);
        if (gem && (gem->m_type & 16)) out.gems[column++] = gem->m_itemcode;
    }
    return true;
}

// Appends to the list without clearing it. True only says the node is a machine, even when nothing
// new was taken.
bool take_new_items(Node* node, std::vector<std::pair<int, std::string>>& taken) {
    Floater* m = machine(node);
    if (!m) return false;
    // pickup may file the item into another list: walk a copy.
    const std::vector<Link> items = m->m_items;
    for (const Link& l : items) {
        Bonus* item = as_bonus(l.get());
        if (!item || !item->m_new) continue;
        std::string name, second;
        item->info_text(name, second, false, false);
        m->pickup(item, false);
        taken.emplace_back(item->m_itemcode, name);
    }
    return true;
}

void weapons(Node* node, std::vector<Node*>& out) {
    if (Floater* m = machine(node))
        for (const Link& l : std::vector<Link>(m->m_weapons)) out.push_back(l.get());
}

} // namespace

// Both tables are assigned whole, so an entry not named here falls back to its default, even if it
// was set earlier.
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
    register_copyable_class<Improvement>(IMPROVEMENT_CODE);
    g_actor_hooks = ActorHooks{
        .is_friendly_fire = creature_friendly_fire,
        .order_aims_at = creature_order_aims_at,
        .type_of = body_type,
        .item_code = item_code,
        .add_hit_score =
            [](Body* pilot, int amount) {
                // An amount of 0 adds nothing to the tally, yet still starts the pilot's
                // half-second window when none is running.
                if (is_a(pilot, PC_CODE)) static_cast<PC*>(pilot)->add_hit_score(float(amount));
            },
        .pilot_struck = pilot_struck,
        .improvement_sum = item_improvement_sum,
        // A creature that lets go of what it holds cries out in its own voice.
        .voice_pitch = [](Body* b) { return static_cast<Creature*>(b)->m_tembr; },
        .weapon_flip = flip_weapon,
        // The mortar's ball is an item of type 0.
        .make_mortar_ball = []() -> Body* { return new Bonus(); },
    };
    g_machine_hooks = MachineHooks{
        .steer = steer,
        .press_grip = press_grip,
        .release_grip = release_grip,
        .armour_count = armour_count,
        .weapon_facts = weapon_facts,
        .take_new_items = take_new_items,
        .weapons = weapons,
    };
    add_actors_level_part();
}
