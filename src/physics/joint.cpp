#include "physics/joint.h"

#include "core/config.h"
#include "core/log.h"
#include "core/node.h"
#include "core/property.h"
#include "physics/body.h"
#include "scene/sg.h"

Joint::Joint() : m_strength(PH_JOINT_STRENGTH) {
    Joint::declare_properties();
}

Joint::Joint(Body* a, Body* b, int type, float radius, float fake, float strength, float shift_a_x,
             float shift_a_y, float shift_b_x, float shift_b_y, float angle, float angle_constrain,
             float renderable, int necess, float life, bool carry, const char* overlay_sprite, bool softup)
    : m_a(a), m_b(b), m_renderable(renderable), m_necess(necess), m_type(type), m_radius(radius),
      m_strength(strength), m_fake(fake), m_shift_a(shift_a_x, shift_a_y), m_shift_b(shift_b_x, shift_b_y),
      m_angle(angle), m_angle_constrain(angle_constrain), m_life(life), m_carry(carry),
      m_isoverlay(overlay_sprite && *overlay_sprite), m_softup(softup), m_softup_necess(0),
      m_overlay_sprite(overlay_sprite ? overlay_sprite : "") {
    Joint::declare_properties();
}

Joint::~Joint() = default;

void Joint::declare_properties() {
    m_classname = "Joint";
    m_code = CODE;
    add_property(new Int64Property("A_id", m_a.id_field()));
    add_property(new Int64Property("B_id", m_b.id_field()));
    add_property(new IntProperty("m_type", &m_type));
    add_property(new FloatProperty("m_fake", &m_fake));
    add_property(new FloatProperty("m_radius", &m_radius));
    add_property(new FloatProperty("m_strength", &m_strength));
    add_property(new FloatProperty("shiftA_x", &m_shift_a.x));
    add_property(new FloatProperty("shiftA_y", &m_shift_a.y));
    add_property(new FloatProperty("shiftB_x", &m_shift_b.x));
    add_property(new FloatProperty("shiftB_y", &m_shift_b.y));
    add_property(new FloatProperty("m_angle", &m_angle));
    add_property(new FloatProperty("m_angle_constrain", &m_angle_constrain));
    add_property(new FloatProperty("m_renderable", &m_renderable));
    add_property(new IntProperty("m_necess", &m_necess));
    add_property(new BoolProperty("m_softup", &m_softup));
    add_property(new FloatProperty("m_softup_necess", &m_softup_necess));
    add_property(new BoolProperty("m_isoverlay", &m_isoverlay));
    add_property(new StringProperty("m_overlay_sprite", &m_overlay_sprite));
}

bool Joint::relink() {
    SG* sg = SG::instance();
    if (m_a.id() != 0) {
        int64_t id = m_a.id();
        Node* a = sg ? sg->find(id) : nullptr;
        m_a.set(a);
        if (!a) {
            Log::write(0, 3, "ERROR: Joint::relink failed, with m_A where m_A.id = %lld.",
                       static_cast<long long>(id));
            return false;
        }
    }
    if (m_b.id() == 0) return true;
    int64_t id = m_b.id();
    Node* b = sg ? sg->find(id) : nullptr;
    m_b.set(b);
    if (!b) {
        Log::write(0, 3, "ERROR: Joint::relink failed with m_B, m_A = %s, m_A.id = %lld, m_B.id = %lld.",
                   m_a.is_null() ? "" : m_a->m_classname.c_str(), static_cast<long long>(m_a.id()),
                   static_cast<long long>(id));
        return false;
    }
    return true;
}

bool Joint::update() {
    return !m_a.is_null() && !m_b.is_null();
}
