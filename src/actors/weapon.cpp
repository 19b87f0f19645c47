// The weapon and its joints to the holder: the holder-joint recipe, pairing and separating two parts,
// the ammunition chain, flipping, the edge factors, relinking and destruction.
#include "actors/weapon.h"

#include "actors/item_hooks.h"
#include "core/log.h"
#include "core/property.h"
#include "physics/joint.h"
#include "physics/replayer.h"
#include "physics/scene_access.h"
#include "scene/sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Without g_sg nothing is removed and the answer is false, which rejoin takes as a reason to stop.
bool remove_joints(int64_t id_a, int64_t id_b) {
    return g_sg && g_sg->remove_joints(id_a, id_b);
}

} // namespace

// The class code is checked before the static cast, so a node of another class gives null and not
// a wrongly typed pointer.
Weapon* as_weapon(Node* node) {
    return is_a(node, WEAPON_CODE) ? static_cast<Weapon*>(node) : nullptr;
}

Weapon::Weapon() {
    construct();
}

void Weapon::construct() {
    m_type = ITEM_WEAPON;
    m_action = ACTION_DEFAULT;
    m_meta = META_METAL;
    m_sharpness = 2.0f;
    m_glare_axis = 1.0f;
    m_layer = 11;
    m_help_index = 1;
    m_lockbit = 0;
    declare_class(this);
}

// The base is default-constructed, so the fields are copied by explicit calls, from Body down to
// this class, after construct has set the defaults. What copy_from leaves out keeps its default: a
// copy starts with m_max_ammo 0, and load_ammo refuses every part until that is raised.
Weapon::Weapon(const Weapon& other) : Bonus() {
    construct();
    Body::copy_from(other);
    Bonus::copy_from(other);
    copy_from(other);
}

Weapon::~Weapon() = default;

// Each string is the name in the saved data and each address the field behind it. A field can be
// renamed freely, its string cannot.
void Weapon::declare_properties() {
    m_classname = "Weapon";
    m_code = CODE;
    add_property(new LinkProperty("m_joineer1", &m_joineer1));
    add_property(new LinkProperty("m_joineer2", &m_joineer2));
    add_property(new IntProperty("m_jtype", &m_jtype));
    add_property(new IntProperty("m_jitter", &m_jitter));
    add_property(new LinkProperty("m_para_id", &m_para));
    add_property(new IntProperty("m_max_ammo", &m_max_ammo));
    add_property(new FloatProperty("m_jrad_x", &m_jrad_x));
    add_property(new FloatProperty("m_jrad_y", &m_jrad_y));
    add_property(new FloatProperty("m_overkill", &m_overkill));
    add_property(new IntProperty("m_wheelsize", &m_wheelsize));
    add_property(new FloatProperty("m_sharpness_u", &m_sharpness_u));
    add_property(new FloatProperty("m_sharpness_d", &m_sharpness_d));
    add_property(new FloatProperty("m_bladeable_u", &m_bladeable_u));
    add_property(new FloatProperty("m_bladeable_d", &m_bladeable_d));
    add_property(new FloatProperty("m_spikeable_u", &m_spikeable_u));
    add_property(new FloatProperty("m_spikeable_d", &m_spikeable_d));
}

void Weapon::copy_from(const Weapon& other) {
    m_jtype = other.m_jtype;
    m_jrad_x = other.m_jrad_x;
    m_jrad_y = other.m_jrad_y;
    m_jitter = other.m_jitter;
    m_para = other.m_para;
    m_lockbit = other.m_lockbit;
    m_wheelsize = other.m_wheelsize;
    m_overkill = other.m_overkill;
    m_sharpness_u = other.m_sharpness_u;
    m_sharpness_d = other.m_sharpness_d;
    m_bladeable_u = other.m_bladeable_u;
    m_bladeable_d = other.m_bladeable_d;
    m_spikeable_u = other.m_spikeable_u;
    m_spikeable_d = other.m_spikeable_d;
}

Weapon* Weapon::partner() const {
    return as_weapon(m_para.get());
}

bool Weapon::relink() {
    const bool ok = Bonus::relink();
    const bool j1 = m_joineer1.relink();
    const bool j2 = m_joineer2.relink();
    // The partner is resolved even when a holder failed, so no link keeps an id that names nothing.
    const bool para = m_para.relink();
    if (!j1 || !j2) {
        Log::write(0, 3, "ERROR: relink failed with one of m_joineer's.");
        return false;
    }
    if (!para) {
        Log::write(0, 3, "ERROR: relink failed with m_para, %s, m_iId = %i.", m_name.c_str(), int(m_iId));
        return false;
    }
    return ok;
}

void Weapon::join_holder(Body* holder, Body* joineer, float radius) {
    if (!holder || !joineer) return;
    const float fake = is_a(holder, NPC_CODE) ? 0.9f : 0.0f;
    holder->create_joint(holder, joineer, m_jtype, radius, fake, 1.0f, 0, 0, 0, m_jrad_y, 0, 0, 0, m_jitter,
                         true, Joint::FOREVER, false, "", false);
    // The pull takes the same radius and y offset as the joint just made. With other values the
    // bodies would start away from the joint's length and be jerked back by it.
    pull_bodies(holder, joineer, radius, Vec2(0, 0), Vec2(0, m_jrad_y), true, false);
}

// Takes 30 % of the free length between the holder and the joineer's edge, less a margin of 5.
// With m_jrad_x 100 and a mesh radius of 20 that is (100 - 25) * 0.3 = 22.5. The clamp keeps the
// result from 5 to 100, so it is never zero or negative, even for a part that hangs very close.
float Weapon::pull_in() const {
    const Body* j1 = joineer1();
    const float radius = j1 ? j1->mesh_radius() : 0.0f;
    return std::clamp((m_jrad_x - (radius + 5)) * 0.3f, 5.0f, 100.0f);
}

// The refusals come first, before any field changes. The holder is taken from this part alone, and
// both parts are then joined to it.
bool Weapon::add_part(Weapon* other) {
    Body* holder = this->holder();
    if (!other || other == this || other->m_type == ITEM_ARMOUR) return false;
    if (partner() || other->partner() || !holder) return false;

    // The lighter part may weigh at most 15 % of the heavier one.
    Weapon* lighter = m_mass <= other->m_mass ? this : other;
    Weapon* heavier = lighter == this ? other : this;
    const float light_area = lighter->m_mesh->m_width * lighter->m_mesh->m_height;
    if (light_area > 0) {
        // Area times density stands for weight here. A heavier part of 100 x 40 with density 2
        // weighs 8000; a lighter one with area 1000 may then have a density of 8000 / 1000 * 0.15
        // = 1.2, which gives 1200. The area test above guards the division.
        const float d =
            heavier->m_mesh->m_width * heavier->m_mesh->m_height * heavier->m_fDensity / light_area * 0.15f;
        if (lighter->m_fDensity > d) {
            // The old density is kept before it is overwritten; a nonzero m_fDensity2 is what
            // tells rejoin to restore it.
            lighter->m_fDensity2 = lighter->m_fDensity;
            lighter->set_density(d);
        }
    }

    // Both parts come closer to the holder; the one that hangs farther comes halfway to the mean.
    Weapon* parts[2] = {this, other};
    float r[2] = {pull_in(), other->pull_in()};
    // The mean is fixed before the loop changes either value. Pull-ins of 20 and 40 have the mean
    // 30, so 40 becomes 35 and 20 stays.
    const float mean = (r[0] + r[1]) * 0.5f;
    for (float& ri : r)
        if (ri > mean) ri = (ri + mean) * 0.5f;

    for (int i = 0; i < 2; ++i) {
        Weapon* p = parts[i];
        Body* j1 = p->joineer1();
        if (!j1) continue;
        const bool gun = p->kind() == ITEM_GUN;
        if (r[i] != 0 && j1->m_sprite) {
            const float cap = gun ? float(p->m_wheelsize) : 100.0f;
            // What is left of the joineer's sprite beyond the shortened radius and its own mesh
            // radius. Width 120, m_jrad_x 100, pull-in 22.5 and mesh radius 20 leave 22.5, stored
            // as 22 if m_wheelsize is 20. For a gun the lower and upper limits are both
            // m_wheelsize, so it gets exactly that.
            const float visible = j1->m_sprite->width() - (p->m_jrad_x - r[i] + j1->mesh_radius());
            j1->m_endcutter = int(std::min(std::max(visible, float(p->m_wheelsize)), cap));
        }
        j1->m_wheelsprite = !(p->m_jtype & Joint::ROPE) && !gun;
    }

    for (int i = 0; i < 2; ++i) {
        Weapon* p = parts[i];
        Body* j1 = p->joineer1();
        // The first joineer's old joint goes before the shorter one is made, or two radii would
        // pull on it at once. A part without a second joineer needs no test, as join_holder
        // returns on null.
        if (j1) remove_joints(0, j1->m_iId);
        p->join_holder(holder, j1, p->m_jrad_x - r[i]);
        p->join_holder(holder, p->joineer2(), p->m_jrad_x - r[i]);
    }

    Body* a = joineer1();
    Body* b = other->joineer1();
    if (a && b) {
        const float dx = m_jrad_x - r[0] + other->m_jrad_x - r[1];
        const float dy = m_jrad_y + other->m_jrad_y;
        // The joint's length is 1.4 times the distance worked out from both parts' shortened radii
        // and y offsets: dx 30 and dy 40 give 50, so the length is 70.
        a->create_joint(a, b, 0, 1.4f * std::sqrt(dx * dx + dy * dy), 0, 1.0f, 0, m_jrad_y, 0,
                        other->m_jrad_y, 0, 0, 0, 1, true, Joint::FOREVER, false, "", false);
    }

    m_para.set(other);
    other->m_para.set(this);
    for (Weapon* p : parts) {
        // Only a default action is replaced, so a part with a special action keeps it through the
        // pairing.
        if (p->m_action != ACTION_DEFAULT) continue;
        if (p->m_type == ITEM_WEAPON) p->m_action = ACTION_NONE;
        if (p->m_type == ITEM_GUN) p->m_action = ACTION_FIRE;
    }
    item_sound(1, "addpart", this, 100, 1.0f);
    return true;
}

bool Weapon::rejoin() {
    Body* holder = this->holder();
    Weapon* other = partner();
    if (!holder || !other) return true;
    Body* a = joineer1();
    Body* b = other->joineer1();
    const int64_t ia = a ? a->m_iId : 0, ib = b ? b->m_iId : 0;
    // The joint between the parts was made from the side whose add_part was called, so both orders
    // of the ids are tried. When neither finds a joint, the pair is left as it was.
    if (!remove_joints(ia, ib) && !remove_joints(ib, ia)) return false;

    Weapon* parts[2] = {this, other};
    for (Weapon* p : parts)
        if (p->m_fDensity2 != 0) p->set_density(p->m_fDensity2);
    for (Weapon* p : parts)
        if (Body* j1 = p->joineer1()) j1->m_endcutter = 0;
    for (Weapon* p : parts) {
        Body* j1 = p->joineer1();
        if (j1) remove_joints(0, j1->m_iId);
        // The full m_jrad_x is used again, without the pull-in that add_part had subtracted.
        p->join_holder(holder, j1, p->m_jrad_x);
        p->join_holder(holder, p->joineer2(), p->m_jrad_x);
    }
    for (Weapon* p : parts) {
        if (Body* j1 = p->joineer1()) j1->m_wheelsprite = false;
        if (p->m_action == ACTION_NONE || p->m_action == ACTION_FIRE) p->m_action = ACTION_DEFAULT;
    }
    m_para.set(nullptr);
    other->m_para.set(nullptr);
    return true;
}

// The first part hangs on the weapon at radius 12, each later one on the part before it at radius
// 7. With m_max_ammo 3 the fourth part is refused before anything is touched.
bool Weapon::load_ammo(Body* part) {
    if (!part || part == this) return false;
    if (int(m_ammo.size()) >= m_max_ammo) return false;
    sg_add(part, 0);
    part->m_owner.set(this);
    part->m_layer = 0;
    if (part->is_static()) part->wake(true);
    auto string_on = [part](Body* on, float radius) {
        on->create_joint(on, part, 3, radius, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0.5f, 1, true, Joint::FOREVER, false,
                         "", false);
    };
    if (!m_ammo.empty()) {
        if (Body* last = as_body(m_ammo.back().get()))
            string_on(last, 7.0f);
        else
            m_ammo.pop_back();
    } else {
        string_on(this, 12.0f);
    }
    m_ammo.emplace_back(part);
    m_action = ACTION_FIRE;
    return true;
}

bool Weapon::flip() {
    // With another body as first joineer nothing is turned, yet the answer is still true.
    if (m_joineer1.id() != m_iId) return true;
    m_mesh->scale(1, -1);
    for (Node* child : m_children) {
        if (Body* c = as_body(child)) {
            c->position().y = -c->position().y;
            // The old position is mirrored along with the current one; otherwise the difference
            // between them would count as movement.
            c->old_position().y = -c->old_position().y;
        }
    }
    m_scale_y = -m_scale_y;
    m_jrad_y = -m_jrad_y;
    // The angle does not change in a flip, so upper_side goes on answering as before. The factors
    // must change places for each edge to keep its own values.
    std::swap(m_sharpness_u, m_sharpness_d);
    std::swap(m_bladeable_u, m_bladeable_d);
    std::swap(m_spikeable_u, m_spikeable_d);
    // join_holder makes the weapon the second body of the joint, so its offset is m_shift_b.
    if (Body* h = holder())
        for (Joint* j : h->m_joints)
            if (j && j->m_b.get() == this) j->m_shift_b.y = -j->m_shift_b.y;
    if (Weapon* other = partner()) {
        // The joint between partners is listed with the part that started the pairing. This weapon
        // is its first body there, or else the second body in the partner's list, and so a
        // different offset is mirrored.
        int found = 0;
        for (Joint* j : m_joints)
            if (j && j->m_b.get() == other) {
                j->m_shift_a.y = -j->m_shift_a.y;
                ++found;
            }
        if (found == 0)
            for (Joint* j : other->m_joints)
                if (j && j->m_b.get() == this) j->m_shift_b.y = -j->m_shift_b.y;
    }
    // The flip is added as a flag to the latest recorded event; with no event yet, it is not
    // recorded.
    if (is_recording() && !m_replayer->m_events.empty()) m_replayer->m_events.back() |= Replayer::EVENT_FLIP;
    return true;
}

bool Weapon::upper_side(const Vec2* direction) const {
    // Without a direction the lower side's factors apply.
    if (!direction) return false;
    // The y of the direction in the weapon's frame: its projection on the weapon's y axis.
    const float a = const_cast<Weapon*>(this)->angle();
    // At angle 0 the direction (0, 1) gives 1, the upper side; with the weapon turned by half a
    // circle it gives -1, the lower. A direction exactly along the weapon's x axis gives 0 and
    // counts as lower.
    return -std::sin(a) * direction->x + std::cos(a) * direction->y > 0;
}

// The side's factor scales the common value: a sharpness of 2 with an upper factor of 1.5 gives 3
// for a blow from above.
float Weapon::get_sharpness(const Vec2* direction) {
    return (upper_side(direction) ? m_sharpness_u : m_sharpness_d) * m_sharpness;
}

float Weapon::get_bladeable(const Vec2* direction) {
    return (upper_side(direction) ? m_bladeable_u : m_bladeable_d) * m_bladeable;
}

float Weapon::get_spikeable(const Vec2* direction) {
    return (upper_side(direction) ? m_spikeable_u : m_spikeable_d) * m_spikeable;
}

void Weapon::destroy() {
    // The killed children stay in the child list: the break-up below hands them to the world layer
    // dead, where the purge frees them. Taken out of the list here, nothing would ever free them.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if (as_body(*it)) sg_kill(*it);
    // A machine lets its weapon go before the weapon breaks up.
    if (Body* owner = as_body(m_owner.get()); owner && is_a(owner, FLOATER_CODE)) owner->drop_child(this);
    Body::destroy();
}
