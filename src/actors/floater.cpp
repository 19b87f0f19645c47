// The machine itself: construction, its properties, mounting and releasing each kind of equipment, its
// destruction and the host body it may fly inside.
#include "actors/floater.h"

#include "actors/bonus.h"
#include "actors/item_hooks.h"
#include "actors/weapon.h"
#include "core/character.h"
#include "core/config.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/profiler.h"
#include "core/property.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"

#include <algorithm>

// Keeps a machine's equipment in two matching records: the Link lists on the machine, and the
// joints or child nodes that hold each body in place. The mounting routines test their limits
// first and list the item once its joints or child node exist. drop() chooses the release routine
// by item kind and does the shared clean-up only when that routine succeeds. destroy() notes how
// the pilot fell, then empties the weapon, plate and flag lists through drop(). Inside a host
// body, the layers of the machine, its weapons and its plates are switched together and put back
// on leaving.
Floater* as_floater(Node* node) {
    return is_a(node, FLOATER_CODE) ? static_cast<Floater*>(node) : nullptr;
}

namespace {

constexpr float JOINT_LIFE = 1000000.0f;

// Drops every joint from a to b that the owner keeps (0 matches any id); true when one was dropped.
bool drop_own_joints(Node* owner, int64_t a, int64_t b) {
    if (!owner) return false;
    bool found = false;
    for (Joint* j : owner->m_joints) {
        // Joints with a negative state are passed over, so they neither count as found nor get
        // dropped a second time.
        if (!j || j->m_state < 0) continue;
        if (a != 0 && j->m_a.id() != a) continue;
        if (b != 0 && j->m_b.id() != b) continue;
        owner->drop_joint(j);
        found = true;
    }
    return found;
}

// Every joint between the two ids (0 = any) that this frame's joint buffer holds, and those the
// machine, its held bodies and its arrows keep, so that a joint made this frame is found too.
bool remove_joints(Floater* machine, int64_t a, int64_t b) {
    // The |= form calls every search even after one has succeeded. A short-circuiting || would
    // stop at the first hit and leave matching joints kept by the other bodies.
    bool found = g_sg && g_sg->remove_joints(a, b);
    found |= drop_own_joints(machine, a, b);
    for (Link& l : machine->m_held) found |= drop_own_joints(l.get(), a, b);
    for (Link& l : machine->m_arrows) found |= drop_own_joints(l.get(), a, b);
    return found;
}

void wake_static(Body* b) {
    if (b->m_mass < STATIC_MASS) b->wake(true);
}

// Erases the entry of the item's id; entries whose body is gone go too. False when there was none.
bool erase_entry(std::vector<Link>& list, int64_t id) {
    bool found = false;
    for (auto it = list.begin(); it != list.end();) {
        // Dead entries are erased without setting the result, so true means that a live entry with
        // this id was removed. Only the first live match goes: for a list of a dead link, 7 and 7
        // with id 7, one entry of 7 remains and the result is true.
        if (it->id() == 0 || it->get() == nullptr) {
            it = list.erase(it);
        } else if (!found && it->id() == id) {
            it = list.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found;
}

void log_drop_failure(const char* operation, Floater* machine) {
    Log::write(0, 3, "ERROR: %s failed, in %s, m_iId = %i.", operation, machine->m_classname.c_str(),
               int(machine->m_iId));
}

void kill_tooltip(Body* item) {
    if (Node* tip = item->m_help_bubble.get()) sg_kill(tip);
}

// Forgets the links whose body is gone or is no longer an ordinary body.
void prune_links_nonzero(std::vector<Link>& links) {
    links.erase(std::remove_if(links.begin(), links.end(),
                               [](const Link& l) {
                                   // A link that still resolves to a node which is not a body is
                                   // kept, because the host state is only read on bodies.
                                   Node* target = l.get();
                                   if (!target) return true;
                                   Body* b = as_body(target);
                                   return b && b->m_fx_host_state != 0;
                               }),
                links.end());
}

} // namespace

// ---- construction ----

Floater::Floater() {
    construct();
}

// The creature's copy brought the body's values along; the machine's own follow.
Floater::Floater(const Floater& other) : Creature(other) {
    // The properties hold the addresses of this object's own fields, so a copy has to register its
    // own set. The equipment lists, the gripper and the host link are not copied and start empty.
    Floater::declare_properties();
    copy_from(other);
}

Floater::~Floater() {
    m_host.set(nullptr);
    m_held[0].set(nullptr);
    m_held[1].set(nullptr);
    m_zahvat.set(nullptr);
    m_banner.set(nullptr);
    m_items.clear();
    m_armour.clear();
    m_weapons.clear();
    m_arrows.clear();
    m_flags.clear();
}

void Floater::construct() {
    m_thrust = PH_THRUST_PC;
    m_voice = "war";
    // leave_host() sets this same layer again, so the two values have to be changed together.
    m_layer = 11;
    m_spasm_shock = 0.5f;
    m_glare_axis = 0;
    m_smile_family = "pic_melka";
    m_smile_ttl = 1000000.0f;
    Floater::declare_properties();
}

// Repeats the creature's copy before its own three fields, so it also works on a machine that
// already exists. Mounted equipment is left untouched.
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

// ---- Body ----

bool Floater::add(Node* child, int where) {
    // The body's own add must succeed first; a refused child keeps its position and its active
    // state.
    if (!Body::add(child, where)) return false;
    if (Bonus* item = as_bonus(child)) {
        // Worn where it sits on the machine, and updated only with it.
        item->position() = Vec2(item->m_wear_x, item->m_wear_y);
        // Both positions are set to the wear point, so the jump to it leaves no difference between
        // old and new position.
        item->old_position() = item->position();
        item->take_active();
    }
    return true;
}

bool Floater::relink() {
    bool result = Body::relink();
    // The gripper is looked up even when the body's relink has failed. Success therefore needs
    // both, and a missing gripper is logged either way.
    if (!m_zahvat.relink()) {
        Log::write(0, 3, "ERROR: Floater::relink failed for %s, m_iId = %lli, with m_zahvat, id = %lli",
                   m_classname.c_str(), (long long)m_iId, (long long)m_zahvat.id());
        return false;
    }
    return result;
}

bool Floater::on_impact(Body* other, const Contact& contact, float strength, bool with_effects) {
    return Body::on_impact(other, contact, strength, with_effects);
}

void Floater::destroy() {
    // This must run before the loops below, which empty m_weapons: the honour test needs at least
    // one listed weapon, along with a shock of 10 or less.
    if (character) {
        Body* player = as_body(player_creature());
        // Without a player the id is 0, and the null test on the attacker keeps an empty attacker
        // link from matching it.
        const int64_t player_id = player ? player->m_iId : 0;
        if (!m_attacker.is_null() && m_attacker.id() == player_id) character->m_killed_by_player = true;
        character->m_killed_with_honor = !m_weapons.empty() && m_shock <= 10;
    }
    Creature::destroy();
    // A failed drop forgets only that item's own entry, so the loops end with nothing left listed.
    auto forget = [](std::vector<Link>& list, const Link& entry) {
        const size_t before = list.size();
        erase_entry(list, entry.id());
        if (list.size() == before) list.pop_back();
    };
    while (!m_weapons.empty()) {
        // The link is copied because the drop may erase the list entry it came from, and it is
        // still needed if the drop fails.
        Link last = m_weapons.back();
        if (!drop(as_body(last.get()))) forget(m_weapons, last);
    }
    while (!m_armour.empty()) {
        Link last = m_armour.back();
        Body* plate = as_body(last.get());
        if (plate) {
            // On a slow machine most plates fall through everything.
            const float p = 4.0f - 3.75f * g_perf_factor;
            if (p > 0 && random_float(0, 1) < std::min(p, 1.0f)) plate->m_layer = 0;
        }
        if (!drop(plate)) forget(m_armour, last);
    }
    while (!m_flags.empty()) {
        Link last = m_flags.back();
        if (!drop(as_body(last.get()))) forget(m_flags, last);
    }
    if (Body* banner = as_body(m_banner.get())) banner->make_debris();
}

void Floater::kill() {
    // Higher levels lose less: level 0 loses 100 health, level 2 loses 50 and level 8 loses 20. A
    // machine that survives still loses all its energy.
    set_health(health - 100.0f / (m_level * 0.5f + 1.0f));
    if (health > 0) m_energy = 0;
}

// ---- mounting ----

bool Floater::take_item(Body* body, bool) {
    Bonus* item = as_bonus(body);
    // item_count() is virtual and returns 0 here, so the limit of 12 takes effect only in a class
    // that overrides it.
    if (!item || item_count() >= MAX_ITEMS) return false;
    // The item becomes a child before it is listed, so a refused add leaves no entry behind.
    if (!add(item, 0)) return false;
    // Throwing stars and spears come without what they were tied to.
    if (item->m_itemcode >= 49 && item->m_itemcode <= 53) item->kill_connected(true);
    m_items.emplace_back(item);
    return true;
}

bool Floater::attach_chain(Body* arrow, bool) {
    if (!arrow || int(m_arrows.size()) >= MAX_ARROWS) return false;
    arrow->m_owner.set(this);
    wake_static(arrow);
    create_joint(this, arrow, 2, 20, 0.5f, 1, 0, 0, 0, 0, 0, 0, 0.5f, 1, true, JOINT_LIFE, false, nullptr,
                 false);
    // The first arrow has only its joint to the machine; each later one is also tied to the first.
    // That second joint is made on the first arrow, which is why remove_joints() searches the
    // arrows too.
    if (!m_arrows.empty())
        if (Body* first = as_body(m_arrows.front().get()))
            first->create_joint(first, arrow, 1, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0.5f, 1, true, JOINT_LIFE, false,
                                nullptr, false);
    m_arrows.emplace_back(arrow);
    return true;
}

bool Floater::take_weapon(Body* body, bool) {
    Weapon* weapon = as_weapon(body);
    // Every refusal comes before the first change, so a rejected weapon keeps its owner, joints
    // and place in the scene.
    if (!weapon || int(m_weapons.size()) >= m_weapon_capacity) return false;
    Body* joineer = weapon->joineer1();
    if (!joineer) return false;
    if (weapon->m_itemcode == 245 && !(m_type & 0x100)) return false;
    weapon->m_owner.set(this);
    weapon->m_fxwidth = 0;
    wake_static(weapon);
    // Clears any joint that ends at the first joineer before the new ones are made. Doing this
    // after create_joint would remove the fresh mount as well.
    remove_joints(this, 0, joineer->m_iId);
    if (joineer == weapon && g_sg) {
        // Drawn after the machine; it stays as active as it was.
        const int active = weapon->m_active;
        if (g_sg->remove(weapon, true)) g_sg->insert(weapon, this, true);
        weapon->set_active(active);
    }
    joineer->m_owner.set(this);
    const float fake = is_a(this, NPC_CODE) ? 0.9f : 0.0f;
    create_joint(this, joineer, weapon->m_jtype, weapon->m_jrad_x, fake, 0, 0, 0, 0, weapon->m_jrad_y, 0, 0,
                 0, weapon->m_jitter, true, JOINT_LIFE, false, nullptr, true);
    if (Body* second = weapon->joineer2())
        create_joint(this, second, weapon->m_jtype, weapon->m_jrad_x, fake, 0, 0, 0, 0, weapon->m_jrad_y, 0,
                     0, 0, weapon->m_jitter, true, JOINT_LIFE, false, nullptr, true);
    m_weapons.emplace_back(weapon);
    // Puts the disarm count back to idle, since the machine is armed again.
    m_disarm_timer = -1;
    return true;
}

bool Floater::take_armor(Body* body, bool) {
    Weapon* plate = as_weapon(body);
    if (!plate) return false;
    // New plates go to the back, so the front is the oldest. If it cannot be dropped, the new
    // plate is refused before anything on it changes. An empty list never drops, so one plate is
    // accepted even at capacity 0.
    if (int(m_armour.size()) >= m_armour_capacity && !m_armour.empty())
        if (!drop_armor(as_body(m_armour.front().get()))) return false;
    plate->m_owner.set(this);
    wake_static(plate);
    if (m_twin.get() && g_sg) {
        // With a twin, the plate goes into the scene behind the last listed weapon, or behind the
        // machine when there is no weapon or that link is dead.
        Node* after = m_weapons.empty() ? static_cast<Node*>(this) : m_weapons.back().get();
        if (!after) after = this;
        const int active = plate->m_active;
        if (g_sg->remove(plate, true)) g_sg->insert(plate, after, true);
        plate->set_active(active);
    }
    const float fake = is_a(this, PC_CODE) ? 0.65f : 1.0f;
    create_joint(this, plate, plate->m_jtype, plate->m_jrad_x, fake, 1, 0, 0, 0, 0, 0, 0, 0, plate->m_jitter,
                 true, JOINT_LIFE, false, nullptr, false);
    m_armour.emplace_back(plate);
    pull_bodies(this, plate, plate->m_jrad_x, Vec2(0, 0), Vec2(0, 0), true, false);
    return true;
}

bool Floater::take_flag(Body* body, bool) {
    if (int(m_flags.size()) >= MAX_FLAGS || !body) return false;
    Weapon* flag = as_weapon(body);
    body->m_owner.set(this);
    wake_static(body);
    remove_joints(this, 0, body->m_iId);
    // A body that is not a weapon has no joint radius of its own, so 10 stands in for it.
    const float r = flag ? flag->m_jrad_x : 10.0f;
    // The joint distance is 1.7 times the radius, kept between 15 and 1000: radius 10 gives 17,
    // while radius 8 gives 13.6 and is raised to 15. The pole sprite below takes 0.7 of it, so 17
    // becomes 11.9.
    float d = std::max(r * 1.7f, 15.0f);
    if (d > 999) d = 1000;
    if (body->m_spritename == "flag_pole_01") {
        create_joint(this, body, 5, 0.7f * d, 1, 1, 0, -r, -r, 0, 0, 0, 0.1f, 1, true, JOINT_LIFE, false,
                     nullptr, false);
        create_joint(this, body, 5, 0.7f * d, 1, 1, 0, r, r, 0, 0, 0, 0.1f, 1, true, JOINT_LIFE, false,
                     nullptr, false);
    } else {
        create_joint(this, body, 5, d, 1, 1, 0, 0, -r, 0, 0, 0, 0.1f, 1, true, JOINT_LIFE, false, nullptr,
                     false);
        create_joint(this, body, 5, d, 1, 1, 0, 0, r, 0, 0, 0, 0.1f, 1, true, JOINT_LIFE, false, nullptr,
                     false);
    }
    m_flags.emplace_back(body);
    return true;
}

// ---- releasing ----

bool Floater::drop(Body* item) {
    if (!item) return false;
    // A body that is not a bonus gets kind 0 and reaches the default case, which releases nothing
    // but still counts as success, so it is woken and its countdown handled below.
    const int kind = is_a(item, BONUS_CODE) ? static_cast<Bonus*>(item)->kind() : 0;
    bool ok = true;
    switch (kind) {
    case ITEM_CONSUMABLE:
    case ITEM_GEM:
        ok = drop_consumable(item);
        break;
    case ITEM_AMMO:
        ok = drop_child(item);
        break;
    case ITEM_ARROW:
        ok = drop_arrow() != nullptr;
        break;
    case ITEM_ARMOUR:
        ok = drop_armor(item);
        break;
    case ITEM_GUN:
    case ITEM_WEAPON:
        ok = drop_blade(item);
        break;
    case ITEM_FLAG:
        ok = drop_flag(item);
        break;
    case ITEM_BOW:
        ok = drop_bow(item);
        break;
    default:
        break;
    }
    // A failed release stops here, so the item keeps its hotkey, density setting and tooltip.
    if (!ok) return false;
    if (Bonus* bonus = as_bonus(item)) bonus->m_hotkey = 0;
    item->wake(true);
    item->m_fDensity2 = 0;
    // The countdown starts only from 0; one that is already running is not lengthened by another
    // drop.
    if (item->m_desowning_left == 0) item->m_desowning_left = item->m_desowning_time;
    kill_tooltip(item);
    return true;
}

bool Floater::drop_consumable(Body* item) {
    // The list entry goes first and decides: an item this machine does not list is never detached
    // from its parent.
    if (!remove_item(item)) return false;
    return drop_child(item);
}

// Only the item's own entry goes (with the entries of items now gone): an entry without an item must
// not stand in for it, or a dropped item would stay listed. An item the machine does not list is a
// failure, so that a drop never pulls it out of whatever does carry it.
bool Floater::remove_item(Body* item) {
    if (!as_bonus(item)) return false;
    if (!erase_entry(m_items, item->m_iId)) return false;
    kill_tooltip(item);
    return true;
}

bool Floater::drop_blade(Body* item) {
    return drop_mounted(item, m_weapons, "drop_blade");
}

bool Floater::drop_armor(Body* item) {
    return drop_mounted(item, m_armour, "drop_armor");
}

// The entry goes only once the machine's joints to the item are gone, so a failed drop leaves the item
// listed (and its own entry is the one a destroy loop then forgets).
bool Floater::drop_mounted(Body* body, std::vector<Link>& list, const char* operation) {
    Weapon* item = as_weapon(body);
    if (!item || list.empty()) return false;
    // A weapon that has a partner is rejoined before any joint is removed, so a failed rejoin
    // leaves it mounted and listed.
    if (item->partner() && !item->rejoin()) {
        log_drop_failure(operation, this);
        return false;
    }
    for (Link* joineer : {&item->m_joineer1, &item->m_joineer2}) {
        Node* target = joineer->get();
        if (!target) continue;
        if (!remove_joints_to(target->m_iId)) {
            log_drop_failure(operation, this);
            return false;
        }
    }
    erase_entry(list, item->m_iId);
    if (Node* joineer = item->m_joineer1.get()) joineer->m_owner.set(nullptr);
    return true;
}

bool Floater::drop_flag(Body* item) {
    if (m_flags.empty() || !is_a(item, FLAG_CODE)) return false;
    erase_entry(m_flags, item->m_iId);
    item->m_owner.set(nullptr);
    // Both ids are given so that only joints running from the machine to the flag go. A 0 for the
    // first id would match every joint ending at the flag's body, whoever it starts from.
    if (!remove_joints(this, m_iId, item->m_iId)) {
        log_drop_failure("drop_flag", this);
        return false;
    }
    return true;
}

bool Floater::drop_bow(Body* body) {
    Weapon* item = as_weapon(body);
    if ((m_held[0].is_null() && m_held[1].is_null()) || !item) return false;
    if (m_held[0].get() == item) {
        // The other half moves down into slot 0, so a single remaining half is always found there.
        m_held[0] = m_held[1];
        m_held[1].set(nullptr);
    } else if (m_held[1].get() == item) {
        m_held[1].set(nullptr);
    }
    for (Link* joineer : {&item->m_joineer1, &item->m_joineer2}) {
        Node* target = joineer->get();
        if (!target) continue;
        // The joineer is tried as the second end of a joint and, only if nothing matched, as the
        // first end. The release fails when neither search finds one.
        if (!remove_joints(this, 0, target->m_iId) && !remove_joints(this, target->m_iId, 0)) {
            log_drop_failure("drop_bow", this);
            return false;
        }
    }
    if (item->partner()) {
        if (item->rejoin()) return true;
        log_drop_failure("drop_bow", this);
        return false;
    }
    return true;
}

Body* Floater::drop_arrow() {
    if (m_arrows.empty()) return nullptr;
    Body* arrow = as_body(m_arrows.back().get());
    // A dead entry is discarded and null returned, even if live arrows remain below it; the next
    // call reaches the one before.
    if (!arrow) {
        m_arrows.pop_back();
        return nullptr;
    }
    arrow->m_fDensity2 = 0;
    // Leaving the first id open matches both joints a chained arrow has, the one from the machine
    // and the one from the first arrow. The arrow stays listed if none is found.
    if (!remove_joints(this, 0, arrow->m_iId)) {
        log_drop_failure("drop_arrow", this);
        return nullptr;
    }
    m_arrows.pop_back();
    return arrow;
}

bool Floater::release_parts() {
    for (Link& l : m_flags)
        if (Node* flag = l.get()) drop_child(flag);
    return true;
}

// ---- host body ----

void Floater::enter_host(Body* host) {
    if (!host) return;
    m_host.set(host);
    // The bit is added to the existing layer, so the usual 11 becomes 267, the value
    // update_host_layer() gives to bodies above the host's top line.
    m_layer |= 0x100;
    for (auto* list : {&m_weapons, &m_armour})
        for (Link& l : *list)
            if (Body* b = as_body(l.get())) b->m_layer |= 0x100;
}

bool Floater::update_host_layer() {
    Body* host = as_body(m_host.get());
    if (!host) return false;
    const float height = host->m_mesh ? host->m_mesh->m_height : 0.0f;
    // Smaller y is higher up. A host at y 500 with a mesh height of 200 has its top at 400;
    // without a mesh the height is 0 and the top is the host's own y.
    const float top = host->position().y - height * 0.5f;
    // With the top at 400, a machine at y 299 is 101 above it and gets false, with all layers left
    // as they were. The host link is not cleared here; leave_host() does that.
    if (top - position().y > 100) return false;
    // Each body is judged by its own y, so with the top at 400 a machine at 390 gets 267 while its
    // plate at 410 gets 256.
    auto layer_at = [top](float y) { return y < top ? 267 : 256; };
    m_layer = layer_at(position().y);
    for (auto* list : {&m_weapons, &m_armour})
        for (Link& l : *list)
            if (Body* b = as_body(l.get())) b->m_layer = layer_at(b->position().y);
    return true;
}

void Floater::leave_host() {
    Node* destination = LINK11.get();
    // The host serves as the destination when LINK11 is empty, so m_host may only be cleared after
    // the move below.
    if (!destination) destination = m_host.get();
    if (g_sg && destination) {
        std::vector<Node*> owned;
        g_sg->take_owned(m_iId, owned);
        for (Node* object : owned) {
            // The destination is the anchor for the inserts, so it must stay in the scene even
            // when this machine owns it.
            if (object == destination) continue;
            if (g_sg->remove(object, false)) g_sg->insert(object, destination, true);
        }
    }
    m_host.set(nullptr);
    // Sets the plain layer outright instead of clearing the host bit, because a body below the top
    // line holds 256 and would be left with 0.
    m_layer = 11;
    for (auto* list : {&m_weapons, &m_armour})
        for (Link& l : *list)
            if (Body* b = as_body(l.get())) b->m_layer = 11;
}

// The forces and the engine are in floater_engine.cpp; pickup, gripper and bow in floater_pickup.cpp.
void Floater::prune_equipment() {
    // Only plates and weapons are pruned here; dead item entries go when remove_item() runs, and
    // dead arrows when drop_arrow() reaches them.
    prune_links_nonzero(m_armour);
    prune_links_nonzero(m_weapons);
}
