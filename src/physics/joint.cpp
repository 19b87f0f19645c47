/*
 * Holds two bodies at a set distance by moving their positions directly, a little on each pass. A
 * pass splits the correction between the bodies, measures the line between the anchors, works out
 * any turning, then shifts the bodies along the line. The update pass moves only the current
 * positions, while align and pull_bodies move the old positions too, so that no speed arises.
 * Turning in update is not written to the angles but summed on each body with a count. Joints that
 * only pull can be handed out by flat_form as plain numbers, worked out from the same shares.
 */
#include "physics/joint.h"

#include "core/config.h"
#include "core/log.h"
#include "core/property.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "physics/body_render.h"
#include "physics/body_sounds.h"
#include "physics/physic_task.h"
#include "physics/scene_access.h"

#include <cmath>

namespace {

// Bodies below this mass count as immovable. Without the test a mass of 0 would get the whole
// correction from mass_shares, the opposite of what is wanted.
constexpr float STATIC_MASS = 0.0001f;

bool is_static_body(const Body* b) {
    return b->m_mass < STATIC_MASS;
}

// The shares of the correction: the lighter body moves more.
void mass_shares(const Body* a, const Body* b, float& wa, float& wb) {
    // Each body's share is the other's part of the total mass: with masses 1 and 3, a takes 0.75
    // and b 0.25. Two massless bodies split evenly instead of dividing by zero.
    float sum = a->m_mass + b->m_mass;
    wa = sum > 0 ? b->m_mass / sum : 0.5f;
    wb = sum > 0 ? a->m_mass / sum : 0.5f;
}

// All the correction on the other body when one is static.
void static_shares(bool static_a, bool static_b, float& wa, float& wb) {
    // With both static this would still move b, so the callers deal with that pair beforehand.
    if (static_a) {
        wa = 0;
        wb = 1;
    } else if (static_b) {
        wa = 1;
        wb = 0;
    }
}

// A joint's shares: by mass, leaning towards b by the fake factor, and all on the other body when
// one is static or stuck.
void joint_shares(const Body* a, bool static_a, const Body* b, bool static_b, float fake, float& wa,
                  float& wb) {
    mass_shares(a, b, wa, wb);
    if (fake != 0) {
        // With equal masses and a fake of 0.4, wa falls from 0.5 to 0.3 and wb rises to 0.7; the
        // shares still add up to 1.
        wa = (1 - fake) * wa;
        wb = 1 - wa;
    }
    static_shares(static_a, static_b, wa, wb);
    // Tested last, so being stuck overrides the shares set above.
    if (a->m_stuck) {
        wa = 0;
        wb = 1;
    } else if (b->m_stuck) {
        wa = 1;
        wb = 0;
    }
}

// Where a point of the body's frame lies in the world. The same as local_to_world, but the rotation the
// body keeps is used while it is the rotation of the body's angle, instead of a sine and cosine again.
Vec2 anchor(Body* b, const Vec2& shift) {
    float a = b->angle();
    if (!b->rotation_is_of(a)) {
        Vec2 p = shift;
        b->local_to_world(p);
        return p;
    }
    const Mat22& m = b->m_rotation;
    // For a body with a host or master this is still a point in the carrier's frame, and the
    // carrier's local_to_world below completes it. The host goes before the master.
    Vec2 p = b->position() + Vec2(shift.x * m.m0 + shift.y * m.m1, shift.x * m.m2 + shift.y * m.m3);
    if (Body* host = as_body(b->m_host.get()))
        host->local_to_world(p);
    else if (Body* master = as_body(b->m_master.get()))
        master->local_to_world(p);
    return p;
}

// The line from a's anchor to b's (wrapped round the world when asked), its unit direction and its
// length, which is never 0.
struct AnchorLine {
    // d runs from a to b with its full length; u is d scaled to length 1, or zero when the anchors
    // coincide.
    Vec2 d, u;
    float len;
};

AnchorLine anchor_line(Body* a, const Vec2& shift_a, Body* b, const Vec2& shift_b, bool wrap) {
    Vec2 pa = anchor(a, shift_a);
    Vec2 d = anchor(b, shift_b) - pa;
    if (wrap) d.wrap(WORLD_RADIUS);
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Keeps the divisions by len finite. As d stays zero, coinciding anchors get no correction and
    // are not pushed apart.
    if (len == 0) len = 0.01f;
    return {d, d * (1.0f / len), len};
}

// Moves both bodies (and their last positions) along the line by their shares until the anchors are
// the length apart; b then faces back along the line when asked.
void pull_to_length(Body* a, Body* b, const AnchorLine& line, float length, float wa, float wb,
                    bool orient_b) {
    // With the anchors 15 apart and a length of 10, c is a third of d, 5 units, shared out below.
    // Anchors closer than the length make the factor negative, which pushes the bodies apart.
    Vec2 c = line.d * (1 - length / line.len);
    a->position() += c * wa;
    a->old_position() += c * wa;
    b->position() -= c * wb;
    b->old_position() -= c * wb;
    if (orient_b) {
        float na = std::atan2(-line.u.y, line.u.x);
        // The old angle gets the same change as the angle, so the turn adds no spin. The kept
        // rotation belongs to the former angle and has to be reset.
        float delta = na - b->angle();
        b->angle() = na;
        b->old_angle() += delta;
        b->reset_rotation();
    }
}

// Signed angle from v to w, wrapped into -pi..pi.
float signed_angle(const Vec2& v, const Vec2& w) {
    // The cross product gives the sine part and the dot product the cosine part, so the vectors
    // need not be of unit length. From (1, 0) to (0, 1) the result is +pi/2.
    float a = std::atan2(v.x * w.y - v.y * w.x, v.x * w.x + v.y * w.y);
    return wrap_range(a, -float(M_PI), float(M_PI));
}

Vec2 rotated(const Mat22& m, const Vec2& v) {
    return Vec2(m.m0 * v.x + m.m1 * v.y, m.m2 * v.x + m.m3 * v.y);
}

// The turn for one pass that brings the anchor's direction towards dir; callers subtract it from
// the angle. It is held to 0.02 radians either way, so bodies swing round over many passes instead
// of snapping. The shift must not be zero, as it would have no direction.
float turn_toward(Body* body, const Vec2& shift, const Vec2& dir, float factor) {
    Vec2 v = rotated(body->m_rotation, shift).unit();
    float a = signed_angle(v, dir);
    return clamp(a * factor, -0.02f, 0.02f);
}

} // namespace

// The strength is given here because it has no default in the class.
Joint::Joint() : m_strength(PH_JOINT_STRENGTH) {
    declare_class(this);
}

// A null or empty overlay_sprite leaves the overlay off. m_softup_necess starts at 0, which marks
// that the soft start has not yet put m_necess aside.
Joint::Joint(Body* a, Body* b, int type, float radius, float fake, float strength, float shift_a_x,
             float shift_a_y, float shift_b_x, float shift_b_y, float angle, float angle_constrain,
             float renderable, int necess, float life, bool carry, const char* overlay_sprite, bool softup)
    : m_renderable(renderable), m_necess(necess), m_type(type), m_radius(radius), m_strength(strength),
      m_fake(fake), m_shift_a(shift_a_x, shift_a_y), m_shift_b(shift_b_x, shift_b_y), m_angle(angle),
      m_angle_constrain(angle_constrain), m_life(life), m_carry(carry),
      m_isoverlay(overlay_sprite && *overlay_sprite), m_softup(softup), m_softup_necess(0),
      m_overlay_sprite(overlay_sprite ? overlay_sprite : "") {
    m_a.set(a);
    m_b.set(b);
    declare_class(this);
}

Joint::~Joint() = default;

void Joint::declare_properties() {
    m_classname = "Joint";
    m_code = CODE;
    // The ends are stored as ids, which relink turns back into nodes. m_life and m_carry are not
    // registered here.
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

Body* Joint::body_a() const {
    return as_body(m_a.get());
}
Body* Joint::body_b() const {
    return as_body(m_b.get());
}

// Looks both ends up again by id. An id of 0 means that no end was set and is no failure. A joint
// that fails is not dropped here, but its missing end makes the next update return false.
bool Joint::relink() {
    int64_t id_a = m_a.id();
    if (id_a != 0) {
        Node* a = sg_find(id_a);
        m_a.set(a);
        if (!a) {
            Log::write(0, 3, "ERROR: Joint::relink failed, with m_A where m_A.id = %lld.", (long long)id_a);
            // B is still resolved, quietly: an id left unresolved would be written back into the level
            // and could name another object once ids are handed out again.
            const int64_t id_b = m_b.id();
            m_b.set(id_b != 0 ? sg_find(id_b) : nullptr);
            return false;
        }
    }
    int64_t id_b = m_b.id();
    if (id_b == 0) return true;
    Node* b = sg_find(id_b);
    m_b.set(b);
    if (!b) {
        Node* a = m_a.get();
        Log::write(0, 3, "ERROR: Joint::relink failed with m_B, m_A = %s, m_A.id = %lld, m_B.id = %lld.",
                   a ? a->m_classname.c_str() : "", (long long)id_a, (long long)id_b);
        return false;
    }
    return true;
}

bool Joint::update() {
    return update(StepContext::of_game_clock());
}

bool Joint::update(const StepContext& step, bool* clank) {
    Body* a = body_a();
    Body* b = body_b();
    if (m_life < FOREVER) {
        // Life is charged in equal parts per pass: with an m_necess of 4 each pass takes dt / 4,
        // so four passes use up one dt. A life of FOREVER or more does not run down.
        int passes = m_necess < 1 ? 1 : (m_necess > PH_JOINT_ITTERATIONS ? PH_JOINT_ITTERATIONS : m_necess);
        if (passes < 1) passes = 1;
        m_life -= step.dt / float(passes);
        if (m_life < 0) {
            // A carried body gives its carrier the collision layer back when the hold wears out.
            if (m_carry && a && a->m_layer == 0) {
                // Only a layer that is still 0 is restored, so one set in the meantime is kept.
                a->m_layer = a->m_saved_layer;
                a->m_saved_layer = 0;
            }
            return false;
        }
    }
    if (!a || !b) return false;
    bool static_a = is_static_body(a), static_b = is_static_body(b);
    // Nothing can move, but the joint is kept, hence true.
    if (static_a && static_b) return true;

    float wa, wb;
    joint_shares(a, static_a, b, static_b, m_fake, wa, wb);

    auto [d, u, len] = anchor_line(a, m_shift_a, b, m_shift_b, ROUND_WORLD);

    float k = 1;
    if (m_type & ROPE) {
        // Fades the turning in over the last unit of slack: with a radius of 10, k is 0 up to a
        // length of 9, 0.4 at 9.4 and 1 from 10 on. At 0 the rest of the pass is skipped, the soft
        // start included.
        k = clamp(1 - (m_radius - len), 0, 1);
        if (k == 0) return true;
    }

    float angle_a = a->angle();
    float angle_b = b->angle();
    if (m_type & AIM_B) {
        // The turn is taken in full, without the limit of turn_toward. When AIM_B and FACE are
        // both set, only AIM_B acts.
        Vec2 v = rotated(b->m_rotation, Vec2(-m_radius, m_shift_b.y)).unit();
        float turn = signed_angle(v, u * -1.0f);
        angle_b -= turn;
    } else if (m_type & FACE) {
        // An anchor at the body's centre has no direction to turn. With k 1 and a share of 0.5 the
        // factor is 0.15, so an error of 0.1 radians gives a turn of 0.015.
        if (!static_a && !(m_shift_a.x == 0 && m_shift_a.y == 0))
            angle_a -= turn_toward(a, m_shift_a, u, k * wa * 0.3f);
        if (!static_b && !(m_shift_b.x == 0 && m_shift_b.y == 0))
            angle_b -= turn_toward(b, m_shift_b, u * -1.0f, k * wb * 0.3f);
    }

    // A slack rope is left alone, while a rod also pushes. With a radius of 10, a length of 12,
    // strength 0.5 and equal shares, the error of 2 moves each body by 0.5, leaving 11.
    if (!((m_type & ROPE) && len <= m_radius)) {
        Vec2 c = d * (1 - m_radius / len);
        a->position() += c * (wa * m_strength * k);
        b->position() -= c * (wb * m_strength * k);
    }

    if ((b->m_meta & META_CLANK) && b->angular_velocity() > float(M_PI)) {
        if (clank)
            *clank = true;
        else
            play_chain_clank(b);
    }

    // A joint that turned nothing still adds the present angle, so it weighs in the sums against
    // the turns of other joints.
    a->m_angle_sum += angle_a;
    a->m_angle_count += 1;
    b->m_angle_sum += angle_b;
    b->m_angle_count += 1;

    if (m_softup && m_strength < 1) {
        // The count is put aside only while m_softup_necess is 0; saving it on later passes would
        // store the 1 set just below.
        if (m_softup_necess == 0) m_softup_necess = float(m_necess);
        m_necess = 1;
        // Going from strength 0.5 to 1 takes passes whose dt adds up to 1. The new strength first
        // counts in the next pass.
        m_strength += step.dt * 0.5f;
        if (m_strength >= 1) {
            m_strength = 1;
            m_necess = int(m_softup_necess);
            if (m_necess == 0) m_necess = 5;
            // Back to 0, so that a strength lowered again later starts a fresh ramp.
            m_softup_necess = 0;
        }
    }
    return true;
}

bool Joint::flat_form(FlatJoint& out) const {
    Body* a = body_a();
    Body* b = body_b();
    // Ageing and turning change from pass to pass, so such joints must go through update. The
    // default type 5 includes FACE and is refused too.
    if (!a || !b || m_life < FOREVER || (m_type & (AIM_B | FACE))) return false;
    if (m_softup && m_strength < 1) return false;
    for (Body* x : {a, b})
        if (as_body(x->m_host.get()) || as_body(x->m_master.get())) return false;
    bool static_a = is_static_body(a), static_b = is_static_body(b);
    out.necess = m_necess;
    out.shift_a = m_shift_a;
    out.shift_b = m_shift_b;
    out.radius = m_radius;
    out.rope = (m_type & ROPE) != 0;
    out.idle = static_a && static_b;
    float wa = 0, wb = 0;
    // An idle joint keeps pulls of 0, matching the early return of update for two static bodies.
    if (!out.idle) joint_shares(a, static_a, b, static_b, m_fake, wa, wb);
    out.pull_a = wa * m_strength;
    out.pull_b = wb * m_strength;
    // The passes leave angular speed as it is, so a clank is for every pass or none.
    out.clank = (b->m_meta & META_CLANK) && b->angular_velocity() > float(M_PI);
    return true;
}

void Joint::align(bool orient_b) {
    Body* a = body_a();
    Body* b = body_b();
    if (!a || !b) return;
    bool static_a = is_static_body(a), static_b = is_static_body(b);
    if (static_a && static_b) return;
    float wa, wb;
    joint_shares(a, static_a, b, static_b, m_fake, wa, wb);
    // Applied again because joint_shares lets stuck override static. With a stuck and b static,
    // the shares go from 0 and 1 to 1 and 0, so the static body stays put.
    static_shares(static_a, static_b, wa, wb);
    // The type is not looked at, so a slack rope is stretched to its full radius as well. The line
    // is not wrapped round the world.
    pull_to_length(a, b, anchor_line(a, m_shift_a, b, m_shift_b, false), m_radius, wa, wb, orient_b);
}

bool Joint::render() {
    Body* a = body_a();
    Body* b = body_b();
    if (!a || !b) return false;
    // Nothing is drawn, but true tells the caller that both bodies are still there.
    if (!a->is_active() || !b->is_active()) return true;
    b->m_ghost = a->m_ghost;
    // Ghost time evens out between the two: 4 on a and 0 on b become 2 each. Time on b alone does
    // not spread to a.
    if (a->m_ghost_time != 0) {
        float mean = (a->m_ghost_time + b->m_ghost_time) * 0.5f;
        a->m_ghost_time = mean;
        b->m_ghost_time = mean;
    }
    if (m_carry) a->m_draw_once.set(b);
    if (m_isoverlay) joint_draw_overlay(*this);
    if (m_type & FUSE) {
        // The fuse burns through when a's health drops below 10: a is destroyed, and b either goes
        // with it, if explosive, or takes a large amount of energy.
        if (a->health < 10) {
            a->destroy();
            if (b->m_explosive != 0) {
                b->destroy();
            } else {
                b->m_meta = 0x4000;
                b->m_energy += 10000;
                b->m_burn_capped = false;
            }
        }
    }
    joint_draw_line(*this);
    return true;
}

void pull_bodies(Body* a, Body* b, float length, const Vec2& shift_a, const Vec2& shift_b, bool orient_b,
                 bool turn) {
    if (!a || !b) return;
    bool static_a = is_static_body(a), static_b = is_static_body(b);
    if (static_a && static_b) return;
    float wa, wb;
    // Shares go by mass alone here, as there is no joint to supply a fake factor, and m_stuck
    // plays no part.
    mass_shares(a, b, wa, wb);
    static_shares(static_a, static_b, wa, wb);
    auto [d, u, len] = anchor_line(a, shift_a, b, shift_b, false);
    if (turn) {
        if (!static_a && !(shift_a.x == 0 && shift_a.y == 0)) {
            // Unlike in update, the turn is written at once, and to the old angle too so that it
            // adds no spin. One call turns a body by at most 0.02 radians here.
            float t = turn_toward(a, shift_a, u, wa * 0.3f);
            a->angle() -= t;
            a->old_angle() -= t;
            a->reset_rotation();
        }
        if (!static_b && !(shift_b.x == 0 && shift_b.y == 0)) {
            float t = turn_toward(b, shift_b, u * -1.0f, wb * 0.3f);
            b->angle() -= t;
            b->old_angle() -= t;
            b->reset_rotation();
        }
    }
    pull_to_length(a, b, AnchorLine{d, u, len}, length, wa, wb, orient_b);
}
