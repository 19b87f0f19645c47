/*
 * Grows curling vines out of child bodies while the decor is drawn. Setup plants the stems, and
 * from then on render drops finished or dying tips, lets the remaining tips swell or lay one more
 * segment, enlarges the sprouts and hands over to the base class to draw. A vine is a link to its
 * tip plus a curl and a size at the same index of two fixed arrays, so the three must move
 * together.
 */
#include "physics/spa_decor.h"

#include "core/kernel.h"
#include "physics/body_random.h"
#include "physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {
constexpr float PI_F = 3.14159265358979f;
}

SpaDecor::SpaDecor() {
    m_layer = 0;
    m_ambient = 0;
}

namespace {
// A plain piece that nothing names any more: a body of the base class without children, joints, effects,
// emblem or twin, not counted among the moving bodies, and that no link points at.
bool free_later(const Node* n) {
    // An exact type match: a class derived from Body is refused too.
    if (typeid(*n) != typeid(Body)) return false;
    const Body* b = static_cast<const Body*>(n);
    return b->m_children.empty() && b->m_decoyes.empty() && b->m_links.empty() &&
           b->m_joints.nodes().empty() && b->m_fx.empty() && b->m_smile.is_null() && b->m_twin.is_null() &&
           !b->m_awake_counted;
}
} // namespace

SpaDecor::~SpaDecor() {
    // The decor's own links go first, because free_later refuses a piece that still has links and
    // would hold back tips and sprouts.
    m_vines.clear();
    m_sprouts.clear();
    // Hundreds of pieces grown over seconds would all be freed in the frame the decor dies: the world
    // frees them a few a frame.
    if (!g_physics_world.keeps_fallen()) return;
    for (auto it = m_children.begin(); it != m_children.end();) {
        // The iterator moves on before the piece is removed from the list it walks.
        Node* piece = *it++;
        if (free_later(piece) && Node::remove(piece)) g_physics_world.add_fallen(piece);
    }
}

// Corner a holds the upper limits and b the lower ones. max_vines does not cut the number of
// stems; it limits later branching.
void SpaDecor::setup(int stems, int max_vines, float opacity, const Vec2& position, const Vec2& a,
                     const Vec2& b) {
    set_shape(position.x, position.y, a.x - b.x, a.y - b.y, 0, 0, -1);
    m_vines.clear();
    m_opacity = opacity;
    m_max_vines = max_vines;
    m_bound_max = a;
    m_bound_min = b;
    for (int i = 0; i < stems && i < MAX_VINES; ++i) {
        Body* stem = new Body();
        stem->set_shape(position.x, position.y, 29, 9, 0, 0, -1);
        add(stem, 0);
        stem->m_ambient = 1;
        stem->m_layer = 0;
        stem->m_spritename = "spa";
        // Matches the 1 - size rule of later segments, for a stem of size 1.
        stem->m_opacity = 0;
        stem->m_scale_x = stem->m_scale_y = 0;
        stem->load();
        stem->angle() = stem->old_angle() = random_float(-PI_F, PI_F);
        stem->update_rotation();
        m_vines.emplace_back(stem);
        const int k = int(m_vines.size()) - 1;
        m_vine_curl[k] = random_float(50, 200);
        m_vine_size[k] = 1;
    }
}

// A point exactly on a limit is inside. Since 0 means no limit, a limit cannot lie at 0 itself.
bool SpaDecor::in_bounds(const Vec2& p) const {
    if (m_bound_max.x != 0 && p.x > m_bound_max.x) return false;
    if (m_bound_max.y != 0 && p.y > m_bound_max.y) return false;
    if (m_bound_min.x != 0 && p.x < m_bound_min.x) return false;
    if (m_bound_min.y != 0 && p.y < m_bound_min.y) return false;
    return true;
}

// Packs the vines in place: with vine 1 of 0, 1, 2 gone, vine 2 moves to index 1 along with its
// curl and size. A vine that grow_vine ended has a null link and is dropped here on the next
// frame.
void SpaDecor::prune() {
    auto gone = [](const Link& l) {
        Body* b = as_body(l.get());
        return !b || b->m_fx_host_state != 0;
    };
    size_t kept = 0;
    for (size_t k = 0; k < m_vines.size(); ++k) {
        if (gone(m_vines[k])) continue;
        if (kept != k) {
            m_vines[kept] = std::move(m_vines[k]);
            m_vine_curl[kept] = m_vine_curl[k];
            m_vine_size[kept] = m_vine_size[k];
        }
        ++kept;
    }
    m_vines.resize(kept);
    m_sprouts.erase(std::remove_if(m_sprouts.begin(), m_sprouts.end(), gone), m_sprouts.end());
}

// Leaves load() to the caller, which sets angle, ambient and opacity first. The zero scale is
// raised later by grow_vine or render.
Body* SpaDecor::piece(const Vec2& at, float width, float height, int where, const char* sprite,
                      const char* fade) {
    Body* p = new Body();
    p->set_shape(at.x, at.y, width, height, 0, 0, -1);
    add(p, where);
    p->m_layer = 0;
    p->m_spritename = sprite;
    p->m_spritename_fade = fade;
    p->m_scale_x = p->m_scale_y = 0;
    p->m_color_fade = m_color_fade;
    return p;
}

void SpaDecor::sprout(const Vec2& at, float angle, float ambient, float opacity, bool flower) {
    Vec2 p = at;
    if (flower) p += Vec2(random_float(-10, 10), random_float(-10, 10));
    Body* s =
        piece(p, 20, 20, 0, flower ? "spa_flower" : "spa_leaf", flower ? "spa_flower_fade" : "spa_leaf_fade");
    s->m_ambient = ambient;
    s->m_opacity = opacity;
    s->m_recoil_time = random_float(0.2f, 1); // the scale it grows to
    s->angle() = s->old_angle() = angle;
    s->update_rotation();
    s->load();
    m_sprouts.emplace_back(s);
}

// One call does one thing: ends the vine, enlarges its tip, or lays the next segment. Ending
// clears just the link; the segments stay as children.
void SpaDecor::grow_vine(int k) {
    Body* tip = as_body(m_vines[k].get());
    if (!tip) return;
    const float size = m_vine_size[k];
    if (size < 0.1f) {
        m_vines[k].set(nullptr);
        return;
    }
    // With g_real_dt at 0.02, a tip of size 0.5 goes 0.2, 0.4, then 0.6 cut back to 0.5; the next
    // segment follows a frame later.
    if (tip->m_scale_x < size) {
        tip->m_scale_x += g_real_dt * 10;
        tip->m_scale_y += g_real_dt * 10;
        if (tip->m_scale_x >= size) tip->m_scale_x = tip->m_scale_y = size;
        return;
    }
    const float L = 29 * size;
    const Mat22& m = tip->m_rotation;
    const Vec2 v = Vec2(m.m0, m.m2) * (L / 2);
    // The next centre lies a whole segment length ahead of the tip's centre, converted to world
    // space for the bounds test and for piece.
    Vec2 far = tip->position() + v * 2;
    local_to_world(far);
    if (!in_bounds(far)) {
        m_vines[k].set(nullptr);
        return;
    }
    const float curl = m_vine_curl[k];
    // A curl tighter than half a segment cannot bend the chord: the segment then turns fully round.
    float r = std::sqrt(std::max(curl * curl - (L / 2) * (L / 2), 0.0f));
    if (curl < 0) r = -r;
    // The angle a chord of length L spans on a circle of radius curl. Size 1 and curl 100 give r
    // of about 98.9 and a turn of about 0.29 rad; a negative r gives a full turn less 0.29, the
    // same bend the other way.
    const float delta = PI_F - 2 * std::atan2(r, L / 2);
    const float tip_angle = tip->angle();

    auto segment = [&](int where) {
        Body* s = piece(far, L, 9 * size, where, "spa", "spa_fade");
        s->set_active(2);
        s->angle() = s->old_angle() = tip_angle - delta;
        s->update_rotation();
        s->m_ambient = 1;
        s->m_opacity = 1 - size;
        s->load();
        return s;
    };
    Body* next = segment(0);
    // The segment just laid already used delta, so a flip bends the one after it. Storing r, which
    // is shorter than curl, tightens the spiral step by step.
    if (random_float(0, 1) > 0.95f) r = -r;
    m_vines[k].set(next);
    m_vine_curl[k] = r;
    m_vine_size[k] = size * random_float(0.95f, 0.98f);

    // The second test keeps the new index within the fixed arrays, whatever m_max_vines says.
    if (int(m_vines.size()) < m_max_vines && int(m_vines.size()) < MAX_VINES && random_float(0, 1) > 0.75f) {
        Body* branch = segment(1);
        float c = curl * random_float(0.92f, 0.98f);
        if (random_float(0, 1) > 0.6f) c = -c;
        m_vines.emplace_back(branch);
        const int b = int(m_vines.size()) - 1;
        m_vine_curl[b] = c;
        m_vine_size[b] = size;
    }
    // One time in ten a cluster of five, each a flower four times in five, at angles unrelated to
    // the tip's; otherwise, one time in four, a single leaf close to the tip's direction.
    if (random_float(0, 1) > 0.9f) {
        for (int j = 0; j < 5; ++j) {
            const bool flower = random_float(0, 1) > 0.2f;
            const float a = flower ? random_float(-0.75f, 0.75f) : random_float(-1.75f, 1.75f);
            sprout(far, a, 0.5f + 0.1f * float(j), 1 - size, flower);
        }
    } else if (random_float(0, 1) > 0.75f) {
        sprout(far, tip_angle + random_float(-0.4f, 0.4f), 0.8f, 1 - size, false);
    }
}

bool SpaDecor::render() {
    prune();
    // Counted before the loop because grow_vine can append a branch, which then starts growing on
    // the next frame.
    const int n = std::min(int(m_vines.size()), int(MAX_VINES));
    for (int k = 0; k < n; ++k)
        if (!m_vines[k].is_null()) grow_vine(k);
    for (Link& l : m_sprouts) {
        Body* s = as_body(l.get());
        if (s && s->m_scale_x < s->m_recoil_time) {
            s->m_scale_x += g_real_dt * 0.3f;
            s->m_scale_y += g_real_dt * 0.3f;
        }
    }
    return Body::render();
}
