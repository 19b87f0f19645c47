#include "actors/floater.h"

#include "actors/bonus.h"
#include "core/config.h"
#include "core/property.h"
#include "physics/physics_world.h"

float g_engine_volume = 1.0f;

Floater* as_floater(Node* node) {
    return is_a(node, FLOATER_CODE) ? static_cast<Floater*>(node) : nullptr;
}

Floater::Floater() {
    construct();
}

// The creature's copy brought the body's values along; the machine's own follow.
Floater::Floater(const Floater& other) : Creature(other) {
    Floater::declare_properties();
    copy_from(other);
}

Floater::~Floater() = default;

void Floater::construct() {
    m_thrust = PH_THRUST_PC;
    m_voice = "war";
    m_layer = 11;
    m_spasm_shock = 0.5f;
    m_glare_axis = 0;
    m_smile_family = "pic_melka";
    m_smile_ttl = 1000000.0f;
    Floater::declare_properties();
}

void Floater::copy_from(const Floater& other) {
    Creature::copy_from(other);
    m_thrust = other.m_thrust;
    m_weapon_capacity = other.m_weapon_capacity;
    m_armour_capacity = other.m_armour_capacity;
}

void Floater::declare_properties() {
    m_classname = "Floater";
    m_code = CODE;
    add_property(new FloatProperty("m_thrust", &m_thrust));
    add_property(new LinkProperty("m_zahvat", &m_zahvat));
}

bool Floater::add(Node* child, int where) {
    return Body::add(child, where);
}

bool Floater::relink() {
    return Creature::relink();
}

void Floater::apply_forces(const StepContext& step) {
    Creature::apply_forces(step);
}

void Floater::destroy() {
    Creature::destroy();
}

void Floater::kill() {
    Creature::kill();
}

bool Floater::on_impact(Body* other, const Contact& contact, float strength, bool with_effects) {
    return Body::on_impact(other, contact, strength, with_effects);
}

bool Floater::take_item(Body*, bool) {
    return false;
}

bool Floater::attach_chain(Body*, bool) {
    return false;
}

bool Floater::take_weapon(Body*, bool) {
    return false;
}

bool Floater::take_armor(Body*, bool) {
    return false;
}

bool Floater::grab(Body*, bool) {
    return false;
}

void Floater::update_engine() {}

bool Floater::take_flag(Body*, bool) {
    return false;
}

bool Floater::drop(Body*) {
    return false;
}

bool Floater::drop_bow(Body*) {
    return false;
}

bool Floater::drop_blade(Body*) {
    return false;
}

bool Floater::drop_armor(Body*) {
    return false;
}

bool Floater::drop_flag(Body*) {
    return false;
}

Body* Floater::drop_arrow() {
    return nullptr;
}

bool Floater::drop_consumable(Body*) {
    return false;
}

bool Floater::remove_item(Body*) {
    return false;
}

bool Floater::release_parts() {
    return true;
}

void Floater::enter_host(Body*) {}

bool Floater::update_host_layer() {
    return false;
}

void Floater::leave_host() {}

// Files the item by its kind until the mounting operations are filled in.
bool Floater::pickup(Body* body, bool) {
    Bonus* item = as_bonus(body);
    if (!item || !item->m_owner.is_null()) return false;
    item->m_owner.set(this);
    int kind = item->m_type & 0x3ffff;
    std::vector<Link>& list = kind == 32 ? m_armour : (kind > 63 ? m_weapons : m_items);
    for (const Link& l : list)
        if (l.get() == item) return true;
    list.emplace_back(item);
    return true;
}

bool Floater::collect_bonus(Body*, bool) {
    return true;
}

void Floater::close_grip(bool) {
    m_grip = 1;
}

void Floater::set_grip(bool, bool, bool hold) {
    m_grip = hold && m_grip ? 1 : 0;
}

void Floater::aim_arrow(const Vec2&) {}

void Floater::release_arrow() {}

void Floater::engine_effects(float) {}

bool Floater::drop_mounted(Body*, std::vector<Link>&, const char*) {
    return false;
}
