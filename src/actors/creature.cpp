/*
 * Gives creatures their identity, their list of weighted orders, and their answers to hits, speech
 * and death. Orders arrive through give_order(), which merges repeats, and leave through
 * remove_order(), which does not keep their sequence. previous_order and target together tell whom
 * a creature is attacking; is_friendly_fire() reads them on both sides, and destroy() uses the
 * former to release its claim on the victim. Each creature is its own owner, which lets code
 * follow m_owner from a carried part or from the creature and reach the same place.
 */
#include "actors/creature.h"
#include "actors/hooks.h"

#include "core/character.h"
#include "core/config.h"
#include "core/property.h"
#include "physics/faction.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "scene/sg.h"

#include <algorithm>
#include <cstring>

float faction_relation_clamped(int row, int column) {
    // Out-of-range factions are moved to the nearest valid row or column, so a bad number from a
    // level cannot index outside the table.
    return faction_relation(std::clamp(row, 0, FACTION_COUNT - 1), std::clamp(column, 0, FACTION_COUNT - 1));
}

Creature* as_creature(Node* node) {
    return is_a(node, CREATURE_CODE) ? static_cast<Creature*>(node) : nullptr;
}

// ---- Order ----

Order::Order(int type_, float weight_, int param_, Body* target_, const Vec2* point_, int faction_,
             uint8_t fresh_)
    : type(type_), weight(weight_), faction(faction_), param(param_), target(target_),
      point(point_ ? *point_ : Vec2()), fresh(fresh_) {}

Order::Order(int type_, float weight_, int param_, const Link& target_, int faction_, uint8_t fresh_)
    : type(type_), weight(weight_), faction(faction_), param(param_), target(target_), fresh(fresh_) {}

bool Order::same_as(const Order& other) const {
    // Weight, faction, point and fresh are left out, so orders that differ only in these are
    // merged by give_order().
    return type == other.type && param == other.param && target.id() == other.target.id();
}

// ---- Creature ----

Creature::Creature() {
    construct();
}

void Creature::construct() {
    set_max_health(DBG_HEALTH);
    m_layer = 11;
    m_priority = 30;
    m_shock_value = 0.02f;
    m_importent = true;
    m_scores = 3;
    m_owner.set(this);
    Creature::declare_properties();
}

Creature::Creature(const Creature& other) : Body() {
    construct();
    Body::copy_from(other);
    copy_from(other);
    // Set again after both copies, so the new creature owns itself and not whatever the source's
    // owner was.
    m_owner.set(this);
}

Creature::~Creature() = default;

void Creature::declare_properties() {
    m_classname = "Creature";
    m_code = CODE;
    add_property(new IntProperty("m_type", &m_type));
    add_property(new IntProperty("m_tactics", &m_tactics));
    add_property(new BoolProperty("m_ai", &m_ai));
    add_property(new BoolProperty("m_avoid", &m_avoid));
    add_property(new StringProperty("m_name", &m_name));
    add_property(new StringProperty("m_prefix", &m_prefix));
    add_property(new StringProperty("m_sign", &m_sign));
    add_property(new IntProperty("m_portray", &m_portray));
    add_property(new StringProperty("m_voice", &m_voice));
    add_property(new FloatProperty("m_tembr", &m_tembr));
    add_property(new FloatProperty("m_volume", &m_volume));
    add_property(new IntProperty("m_genre", &m_genre));
}

// orders and previous_order are not copied, so a copy does not inherit the attack that destroy()
// would count off its target.
void Creature::copy_from(const Creature& other) {
    m_type = other.m_type;
    m_tactics = other.m_tactics;
    steering = other.steering;
    attack_phase = other.attack_phase;
    target = other.target;
    goal = other.goal;
    m_ai = other.m_ai;
    m_avoid = other.m_avoid;
    m_shock = other.m_shock;
    m_shock_fx = other.m_shock_fx;
    character = other.character;
    m_name = other.m_name;
    m_prefix = other.m_prefix;
    m_portray = other.m_portray;
    m_sign = other.m_sign;
    m_voice = other.m_voice;
    m_tembr = other.m_tembr;
    m_volume = other.m_volume;
    m_genre = other.m_genre;
}

void Creature::give_order(const Order& order) {
    // Turns the relation to the sender into a factor from 0 to 1: -30 or less gives 0, 20 gives
    // 0.5, 70 or more gives 1. A repeated order of weight 10 at relation 20 adds 5 to the one
    // already listed.
    float factor = std::clamp((faction_relation_clamped(m_belongs, order.faction) + 30) * 0.01f, 0.0f, 1.0f);
    for (Order& o : orders) {
        if (o.same_as(order)) {
            o.weight += order.weight * factor;
            return;
        }
    }
    orders.push_back(order);
}

void Creature::remove_order(int index) {
    int n = int(orders.size());
    if (index < 0 || index > n - 1) return;
    // The last order fills the gap, so indexes are not stable: a loop that removes while walking
    // forward must look at the same index again. On an empty list the range check above has
    // already returned.
    if (index != n - 1) orders[size_t(index)] = orders.back();
    orders.pop_back();
}

bool Creature::is_friendly_fire(Body* hitter) {
    if (!hitter) return false;
    Creature* owner = as_creature(hitter->m_owner.get());
    if (!owner) return false;
    bool not_friendly = !is_friend(owner);
    // A friend who is attacking this creature loses the protection; both the order type and the
    // target must agree.
    if (owner->previous_order.type == ORDER_ATTACK && owner->target.get() == this) not_friendly = true;
    // Nor does it count as friendly fire when this creature is itself attacking the owner.
    if (previous_order.type == ORDER_ATTACK && target.get() == owner) return false;
    return !not_friendly;
}

float Creature::get_level() {
    float level = std::clamp(m_level * 0.7f, 1.0f, 4.0f);
    // Life stays at 1 until health falls below half. Level 3 at 25 of 100 health gives 2.1 times
    // 0.5, or 1.05. The floor of 0.1 also covers a maximum health of zero.
    float life = m_max_health > 0 ? std::clamp(2 * health / m_max_health, 0.1f, 1.0f) : 0.1f;
    return level * life;
}

void Creature::say(const char* text, float duration, bool force) {
    if (!force && m_bubble.get()) return;
    if (!text) text = "";
    // Without a given duration the time grows with the text: 40 bytes at a timeout setting of 1
    // give 3.
    if (duration <= 0) duration = float(std::strlen(text)) * CORE_SUBTEXT_TIMEOUT * 0.05f + 1;
    // Passes true because the check for an open bubble was already made above.
    Body::say(text, duration, true);
    Body* bubble = as_body(m_bubble.get());
    if (bubble && g_interface_hooks.dress_speech_bubble) {
        int background = is_a(this, FLOATER_CODE) ? 1 : STD_BACKGROUND;
        g_interface_hooks.dress_speech_bubble(bubble, m_portray, background);
    }
}

void Creature::destroy() {
    // Gives back this attacker's place in the victim's count, which would otherwise stay one too
    // high after the death.
    if (previous_order.type == ORDER_ATTACK)
        if (Body* t = as_body(previous_order.target.get())) --t->m_actor_counter;
    if (character) character->m_dead = true;
    if (m_type == 512 && !m_joints.empty()) {
        // The exclusive or flips one bit, so layer 11 becomes 15 and 15 becomes 11; running it
        // twice would undo it.
        if (Body* b = as_body(m_joints.back()->m_b.get())) b->m_layer ^= 4;
    }
    Body::destroy();
}
