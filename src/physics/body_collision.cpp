// The collision filter of a pair, the narrow phase and response, and the segment query of a body.
#include "physics/body.h"

#include "core/kernel.h"
#include "physics/collide.h"
#include "physics/contact.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "physics/body_sounds.h"
#include "physics/hooks.h"

#include <cmath>

namespace {

bool has_main_picture(const Body* b) {
    return b->m_sprite || b->m_animation;
}

} // namespace

// Runs the cheap tests first and the owner and joint lookups last; false means the pair is not to
// collide. It is not a pure test: an item within reach of a player's body is offered for pickup
// right here.
bool Body::collision_filter(Body* b, float dt) {
    Body* a = this;
    bool item_a = (a->m_meta & META_ITEM) != 0, item_b = (b->m_meta & META_ITEM) != 0;
    if (item_a && item_b) return false;
    Vec2 d = b->position() - a->position();
    float dist2 = d.x * d.x + d.y * d.y;
    // With a mesh radius of 40 the pickup reach is 50. Inside it the pair is refused whatever
    // try_pickup answers, so an item does not bump into the body that could take it.
    if (item_b && is_a(a->m_owner.get(), PC_CODE) && b->m_desowning_left == 0) {
        float reach = a->mesh_radius() + 10;
        if (std::sqrt(dist2) < reach) {
            b->try_pickup(a);
            return false;
        }
    }
    if (a->m_mass < STATIC_MASS && b->m_mass < STATIC_MASS) return false;
    // Layers are bit masks and one shared bit is enough: 11 (binary 1011) meets 2 (0010) but not 4
    // (0100).
    if ((a->m_layer & b->m_layer) == 0) return false;
    // Bounding circles with 5 units to spare, compared squared to save the root: radii 20 and 30
    // give a reach of 55, so a dist2 above 3025 is out.
    float reach = a->mesh_radius() + b->mesh_radius() + 5;
    if (dist2 > reach * reach) return false;
    // Counts the pairs that got through the range test, including those refused further down.
    ++g_collision_pairs;
    if (!a->accepts_collision(b) || !b->accepts_collision(a)) return false;

    // A body still counts as held during the first unit of its release: with a time of 10, 9.5
    // left is held and 8 left is not.
    auto held = [](const Body* x) {
        return x->m_desowning_left == 0 || x->m_desowning_time - x->m_desowning_left <= 1;
    };
    // At least one owner is required, since two bodies without owners would otherwise compare as
    // having the same one and pass through each other.
    if (held(a) && held(b) && (!a->m_owner.is_null() || !b->m_owner.is_null())) {
        int64_t ida = a->m_iId, idb = b->m_iId;
        int64_t oa = a->m_owner.id(), ob = b->m_owner.id();
        if (oa == idb || ob == ida || oa == ob) return false;
        Node* owner_a = a->m_owner.get();
        Node* owner_b = b->m_owner.get();
        // Looks one step further up, so a body does not hit the owner of its owner either.
        if (owner_a && owner_a->m_owner.id() == idb) return false;
        if (owner_b && owner_b->m_owner.id() == ida) return false;
    }
    if (a->has_joint_to(b->m_iId) || b->has_joint_to(a->m_iId)) return false;
    return true;
}

bool Body::find_contact(Body* b, float dt, Contact& out, bool* apart) {
    // Cleared before the early return, so a pair without meshes comes back as no contact and not
    // apart.
    if (apart) *apart = false;
    if (!m_mesh || !b->m_mesh) return false;
    const Vec2* va = m_mesh->m_vertices.data();
    const Vec2* vb = b->m_mesh->m_vertices.data();
    int na = m_mesh->m_size, nb = b->m_mesh->m_size;
    Vec2 normal;
    float t = dt;
    // Beyond the near margin by more than the two tests' rounding can tell apart (a few units in the
    // last place of the coordinates, taken a hundred times over).
    const Vec2 &at_a = position(), &at_b = b->position();
    const float scale = std::fabs(at_a.x) + std::fabs(at_a.y) + std::fabs(at_b.x) + std::fabs(at_b.y) +
                        m_mesh->m_radius + b->m_mesh->m_radius;
    // The allowance grows with the coordinates because float rounding does: bodies at (1000, 2000)
    // and (1100, 2000) with radii of 50 give a scale of 6200, which adds 0.062 to the margin and
    // the fixed 0.01.
    const float reach = NEAR_CONTACT_MARGIN + 0.01f + scale * 1e-5f;
    if (!collide_polygons(va, na, at_a, velocity(), m_rotation, vb, nb, at_b, b->velocity(), b->m_rotation,
                          normal, t, reach, apart))
        return false;
    Vec2 pa[2], pb[2];
    int count = 0;
    find_contacts(va, na, position(), velocity(), m_rotation, vb, nb, b->position(), b->velocity(),
                  b->m_rotation, normal, t, pa, pb, count);
    out = Contact(pa, pb, count, normal, t, this, b, dt);
    return true;
}

// Handles pairs that do not collide in this step but lie within NEAR_CONTACT_MARGIN. Both bodies
// are taken where they stand, with no velocity and at time 0, and the points go to
// g_contact_settling instead of being resolved. A pair in which neither body has a positive
// inverse mass is skipped.
void Body::find_near_contact(Body* b) {
    if (!m_mesh || !b->m_mesh || (m_inv_mass <= 0 && b->m_inv_mass <= 0)) return;
    Vec2 d = b->position() - position();
    float reach = mesh_radius() + b->mesh_radius() + NEAR_CONTACT_MARGIN;
    if (d.x * d.x + d.y * d.y > reach * reach) return;
    const Vec2* va = m_mesh->m_vertices.data();
    const Vec2* vb = b->m_mesh->m_vertices.data();
    int na = m_mesh->m_size, nb = b->m_mesh->m_size;
    Vec2 normal;
    float gap;
    if (!polygon_gap(va, na, position(), m_rotation, vb, nb, b->position(), b->m_rotation,
                     NEAR_CONTACT_MARGIN, normal, gap))
        return;
    Vec2 pa[2], pb[2];
    int count = 0;
    if (!find_contacts(va, na, position(), Vec2(), m_rotation, vb, nb, b->position(), Vec2(), b->m_rotation,
                       normal, 0, pa, pb, count))
        return;
    g_contact_settling.record_near(this, b, pa, pb, count, normal);
}

// Estimates the blow from the first contact pair alone, to rate its strength; nothing is applied
// to the bodies here, which is left to Contact::resolve.
Vec2 Body::contact_impulse(Body* b, const Contact& c, const StepContext& step) {
    Body* a = this;
    Vec2 n = c.m_normal * -1.0f;
    float h = step.dt > 0 ? step.dt : 0.0f;
    Vec2 pa = a->position() + a->velocity() * h;
    Vec2 pb = b->position() + b->velocity() * h;
    Vec2 ra = c.m_pairs[0][0] - pa;
    Vec2 rb = c.m_pairs[0][1] - pb;
    float wa = a->angular_velocity(), wb = b->angular_velocity();
    // The speed of the contact point itself: the body's velocity plus the part its spin adds at
    // that offset.
    Vec2 ua(a->velocity().x + wa * ra.y, a->velocity().y - wa * ra.x);
    Vec2 ub(b->velocity().x + wb * rb.y, b->velocity().y - wb * rb.x);
    Vec2 rel = ua - ub;
    float vn = rel.x * n.x + rel.y * n.y;
    Vec2 t = (rel - n * vn).unit();
    float ca = ra.x * n.y - ra.y * n.x;
    float cb = rb.x * n.y - rb.y * n.x;
    float k = a->m_inv_mass + b->m_inv_mass + ca * ca * a->m_inv_inertia + cb * cb * b->m_inv_inertia;
    float e = (a->m_cur_fCoR + b->m_cur_fCoR) * 0.5f;
    float mu = (a->m_cur_fCoF + b->m_cur_fCoF) * 0.5f;
    // With k 0.5 and vn 10, j is 20; an e of 0.5 makes the normal part -30 and a mu of 0.4 the
    // sliding part 8. If k is 0 nothing can be moved, and j stays 0 instead of dividing by it.
    float j = k != 0 ? vn / k : 0.0f;
    return n * (-(1 + e) * j) + t * (mu * j);
}

float Body::blade_factor(Body* other, const Contact* c, float strength) {
    if (!c) return 1;
    const Vec2& n = c->m_normal;
    float b = get_bladeable(&n);
    if (b == 0) return 1;
    const Vec2& v = velocity();
    float speed = v.length() + 1;
    // Near 0 for a blow straight along the normal and near 1 for one sliding across the surface.
    // The 1 added to speed keeps a resting body from dividing by zero.
    float cross = (v.x * n.y - v.y * n.x) / speed;
    float sharp = get_sharpness(&n);
    if (std::fabs(cross) <= 0.7f) return 1;
    // A speed of 400 and a b of 2 give 4. The result stays between 1 and 10, so a blade can
    // strengthen a blow but not weaken it.
    float factor = clamp(speed * b * 0.005f, 1, 10);
    float g = sharp * strength * 0.3f;
    if (g > 8) {
        play_blade_away(this, clamp(sharp * b * strength * 0.3f, 0, 100), clamp(speed * 0.002f, 0.75f, 3));
    }
    if (factor > 2 && !m_owner.is_null() && other->m_importent && g_feedback_hooks.react)
        g_feedback_hooks.react('n', m_owner.get(), other, factor, 0);
    return factor;
}

bool Body::collide(Body* b, const StepContext& step) {
    Body* a = this;
    // The contact lives on the stack: one per colliding pair and step, resolved at once.
    Contact contact;
    bool apart;
    if (!a->find_contact(b, step.step(), contact, &apart)) {
        // Near points are gathered only while settling is open, and a pair that collide_polygons
        // found to be apart is spared the second search.
        if (g_contact_settling.is_open() && !apart) a->find_near_contact(b);
        return false;
    }
    if (a->try_pickup(b) || b->try_pickup(a)) return false;
    // Measured before m_fury changes the velocities, so the choice of the body that shows the
    // effects rests on the real speeds. The impulse below does include the fury.
    float speed_a = a->velocity().length();
    float speed_b = b->velocity().length();
    if (a->m_fury != 1 && b->m_importent) a->velocity() = a->velocity() * a->m_fury;
    if (b->m_fury != 1 && a->m_importent) b->velocity() = b->velocity() * b->m_fury;
    Vec2 impulse = a->contact_impulse(b, contact, step);
    float s = impulse.length() * 0.00001f;
    a->m_contact_strength = b->m_contact_strength = s + 1;
    a->m_contact_timer = b->m_contact_timer = 0.5f;
    b->m_contact_normal = contact.m_normal;
    a->m_contact_normal = contact.m_normal * -1.0f;
    // on_hit multiplies damage by the attacker's m_blade_factor, so both factors are stored before
    // either on_impact runs.
    a->m_blade_factor = a->blade_factor(b, &contact, s);
    b->m_blade_factor = b->blade_factor(a, &contact, s);
    // At most one side gets the effects, the faster one, so a collision does not show them twice;
    // at equal speeds it is b.
    bool effects = has_main_picture(a) && has_main_picture(b);
    if (speed_a > speed_b) {
        a->on_impact(b, contact, s, effects);
        b->on_impact(a, contact, s, false);
    } else {
        a->on_impact(b, contact, s, false);
        b->on_impact(a, contact, s, effects);
    }
    contact.resolve();
    return true;
}

bool Body::raycast(const Vec2& from, const Vec2& to, float t_max, Vec2* normal_out, float* t_out, int) {
    if (!m_mesh || m_mesh->m_size < 3) return false;
    float t_enter = 0, t_leave = t_max;
    Vec2 n_enter, n_leave;
    if (!ray_polygon(m_mesh->m_vertices.data(), m_mesh->m_size, position(), velocity(), m_rotation, from, to,
                     t_enter, t_leave, n_enter, n_leave))
        return false;
    // What is reported is t_leave, not t_enter. It starts at t_max, so a segment that does not
    // leave the body before then counts as a miss, and the outputs stay untouched.
    if (!(t_leave < t_max)) return false;
    if (t_out) *t_out = t_leave;
    if (normal_out) *normal_out = n_leave;
    return true;
}

// The result is a fraction of the segment, and 1 means nothing was met on the way, which is also
// the answer for a body without a usable mesh.
float Body::ray_entry(const Vec2& from, const Vec2& to) {
    if (!m_mesh || m_mesh->m_size < 3) return 1;
    float t_enter = 0, t_leave = 1;
    Vec2 n_enter, n_leave;
    if (!ray_polygon(m_mesh->m_vertices.data(), m_mesh->m_size, position(), velocity(), m_rotation, from, to,
                     t_enter, t_leave, n_enter, n_leave))
        return 1;
    return t_enter;
}
