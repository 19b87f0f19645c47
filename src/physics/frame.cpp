/*
 * Gathers static bodies under one body and answers collisions and ray queries in two stages. The
 * convex hull, kept as the body's own mesh, rejects misses cheaply; what passes is carried into
 * the frame's coordinates and handed to the children. The framing step moves bodies out of the
 * scene graph into the child list, and reframe then recentres them and wraps a new hull around
 * their vertices. Collisions end in reframe too, so the hull follows changes in the child count.
 */
#include "physics/frame.h"

#include "core/config.h"
#include "core/log.h"
#include "physics/contact.h"
#include "physics/physics_world.h"
#include "physics/scene_access.h"

#include <cmath>

Frame::Frame() {
    declare_class(this);
}

Frame::Frame(const Frame& other) : Body(other) {
    declare_class(this);
    // Without the count, reframe would take the copy for one never built and rebuild at once.
    m_framed_count = other.m_framed_count;
}

void Frame::declare_properties() {
    m_classname = "Frame";
    m_code = FRAME_CODE;
}

void Frame::body_children(std::vector<Body*>& out) {
    out.clear();
    for (Node* c : m_children)
        if (is_a(c, BODY_CODE)) out.push_back(static_cast<Body*>(c));
}

bool Frame::reframe() {
    const int threshold = CORE_CONSTRUCT_TRASHHOLD;
    // A count of 0 forces a build. Otherwise small changes keep the old hull: were the threshold
    // 3, going from 10 children to 8 would change nothing, going to 7 would rebuild.
    if (m_framed_count != 0 && std::abs(int(m_children.size()) - m_framed_count) < threshold) return true;
    std::vector<Body*> kids;
    body_children(kids);
    if (kids.empty()) {
        sg_kill(this);
        return false;
    }
    float min_x = 9999, min_y = 9999, max_x = -9999, max_y = -9999;
    for (Body* b : kids) {
        const Vec2& p = b->position();
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    // Centre of the box around the children's positions. Children at x = 2 and 6 give 4: they move
    // to -2 and 2 while the frame moves by +4. Previous positions shift equally, so recentring
    // does not look like motion.
    const Vec2 c((min_x + max_x) / 2, (min_y + max_y) / 2);
    for (Body* b : kids) {
        b->position() -= c;
        b->old_position() -= c;
    }
    position() += c;
    old_position() += c;

    m_fDensity = m_fDensity2 = 0;
    for (Body* b : kids) {
        // The density is saved before it is zeroed; skipping zeros keeps a later rebuild from
        // overwriting the saved value with 0.
        if (b->m_fDensity != 0) {
            b->m_fDensity2 = b->m_fDensity;
            b->set_density(0);
        }
        if (is_a(b, HUMAN_CODE)) b->m_fDensity2 = 0;
    }

    std::vector<Vec2> points;
    for (Body* b : kids) {
        if (!b->m_mesh) continue;
        const Mat22& m = b->m_rotation;
        for (int i = 0; i < b->m_mesh->m_size; ++i) {
            const Vec2& v = b->m_mesh->m_vertices[i];
            // Turned by the child's rotation, then offset by its recentred position: a vertex in
            // the frame's coordinates.
            points.push_back(Vec2(m.m0 * v.x + m.m1 * v.y, m.m2 * v.x + m.m3 * v.y) + b->position());
        }
    }
    // Gift wrapping from the vertex farthest from the origin.
    std::vector<Vec2> hull;
    if (!points.empty()) {
        size_t start = 0;
        float far = -1;
        for (size_t i = 0; i < points.size(); ++i) {
            float d = std::sqrt(points[i].x * points[i].x + points[i].y * points[i].y);
            if (d > far) {
                far = d;
                start = i;
            }
        }
        size_t h = start;
        for (size_t steps = 0; steps < points.size(); ++steps) {
            hull.push_back(points[h]);
            const Vec2 hv = points[h];
            float best = 999;
            size_t next = points.size();
            for (size_t i = 0; i < points.size(); ++i) {
                Vec2 d = points[i] - hv;
                // Angle from the outward direction of hv to the candidate; the smallest positive
                // one is the next corner. From (2, 0), the point (0, 2) gives 135 degrees and (-2,
                // 0) gives 180, so (0, 2) wins. The current point itself gives 0 and is passed
                // over.
                float a = std::atan2(d.y * hv.x - d.x * hv.y, d.x * hv.x + d.y * hv.y);
                if (a > 0 && a < best) {
                    best = a;
                    next = i;
                }
            }
            if (next == points.size() || next == start) break;
            h = next;
        }
    }
    if (!m_mesh) m_mesh = new Mesh();
    m_mesh->m_vertices = hull;
    m_mesh->m_size = int(hull.size());
    m_framed_count = int(kids.size());
    m_mesh->update_bounds(false);
    post_load();
    return true;
}

bool Frame::collide(Body* other, const StepContext& step) {
    Contact hull;
    // The hull contact only gates the test and supplies the normals below; it is not resolved
    // itself.
    if (!find_contact(other, step.step(), hull)) return false;
    std::vector<Body*> kids;
    body_children(kids);
    to_local_frame(other);
    other->m_host.set(this);
    // The children's contacts are found and resolved in the frame's coordinates, where the settling
    // stage cannot follow them: they are not recorded for its later passes.
    const bool recording = g_contact_settling.is_open();
    if (recording) g_contact_settling.close();
    for (Body* b : kids) b->collide(other, step);
    if (recording) g_contact_settling.resume();
    // Must precede reframe, which may move the frame's origin: the way back needs the pose used on
    // the way in.
    to_world_frame(other);
    other->m_host.set(nullptr);
    reframe();
    // Set last, in world coordinates, replacing whatever the children's tests left there. The
    // normal points towards the frame, which ran the test, hence the opposite sign for its own.
    other->m_contact_normal = hull.m_normal;
    m_contact_normal = hull.m_normal * -1.0f;
    return true;
}

bool Frame::raycast(const Vec2& from, const Vec2& to, float t_max, Vec2* normal_out, float* t_out, int flag) {
    if (!Body::raycast(from, to, t_max, normal_out, t_out, flag)) return false;
    if (!flag) return true;
    Vec2 a = from, b = to;
    world_to_local(a);
    world_to_local(b);
    std::vector<Body*> kids;
    body_children(kids);
    // Children are tried in list order, so the hit reported need not be the nearest; ray_entry
    // compares them all.
    for (Body* c : kids) {
        if (!c->raycast(a, b, t_max, normal_out, t_out, flag)) continue;
        // The segment's fraction is the same in both frames; the normal turns back to the world.
        if (normal_out) {
            const Mat22& m = m_rotation;
            Vec2 n = *normal_out;
            *normal_out = Vec2(m.m0 * n.x + m.m1 * n.y, m.m2 * n.x + m.m3 * n.y);
        }
        return true;
    }
    return false;
}

float Frame::ray_entry(const Vec2& from, const Vec2& to) {
    // 1 stands for no entry, so a missed hull spares the children.
    if (Body::ray_entry(from, to) >= 1) return 1;
    Vec2 a = from, b = to;
    world_to_local(a);
    world_to_local(b);
    float best = 1;
    for (Node* n : m_children)
        if (is_a(n, BODY_CODE)) best = std::min(best, static_cast<Body*>(n)->ray_entry(a, b));
    return best;
}

bool Frame::framing() {
    if (!DBG_FRAMING || g_physics_body_count == 0) return false;
    const float reach = mesh_radius();
    std::vector<Body*> found;
    for (int i = 0; i < g_physics_body_count && found.size() < 10; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || b == this || is_a(b, FRAME_CODE) || !b->is_static()) continue;
        if (!b->m_mesh || b->m_mesh->m_size <= 0 || b->m_layer == 0 || b->m_brightness != 0) continue;
        Vec2 d = b->position() - position();
        if (!(std::sqrt(d.x * d.x + d.y * d.y) < reach)) continue;
        found.push_back(b);
    }
    // Bodies are collected before the graph is touched, so too small a group leaves the scene as
    // it was.
    if (int(found.size()) < CORE_CONSTRUCT_TRASHHOLD + 1) return false;
    for (Body* b : found) {
        if (!g_sg || !g_sg->remove(b, false)) {
            Log::write(0, 3, "ERROR: Frame::framing operand displacement failed with %s, m_iId = %i",
                       b->m_classname.c_str(), int(b->m_iId));
            return false;
        }
        add(b, 0);
    }
    reframe();
    return true;
}
