#include "physics/physic_task.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/frame_buffers.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/broad_phase.h"
#include "physics/contact.h"
#include "physics/frame.h"
#include "scene/sg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

uint32_t g_collision_pairs = 0;
PhysicsStepStats g_physics_stats;
bool g_physics_broad_phase = true;

namespace {

class ChannelScope {
  public:
    explicit ChannelScope(int id) : m_channel(id >= 0 ? Profiler::find_channel(id) : nullptr) {
        if (m_channel) m_channel->start();
    }
    ~ChannelScope() { stop(); }
    void stop() {
        if (m_channel) m_channel->stop();
        m_channel = nullptr;
    }

  private:
    Profiler_Channel* m_channel;
};

bool is_body(Body* b) {
    return b && is_a(b, BODY_CODE);
}

void phase_forces() {
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (b && b->is_active() && is_body(b)) b->apply_forces();
    }
}

void phase_integrate(float dt, float dt_prev) {
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (b && b->is_active()) b->integrate(dt, dt_prev);
    }
}

// The bodies that rays can hit this step, sorted by the left end of their reach along x, so that a ray
// looks only at the bodies near it. Very wide bodies (floors, long walls) are always looked at.
struct RayIndex {
    struct Entry {
        float lo, hi, lo_y, hi_y;
        int index;
    };
    std::vector<Entry> narrow;
    std::vector<int> wide;
    float max_width = 0;

    void build() {
        narrow.clear();
        wide.clear();
        max_width = 0;
        for (int i = 0; i < g_physics_body_count; ++i) {
            Body* b = g_physics_bodies[i];
            if (!b || b->m_layer == 0) continue;
            float r = b->mesh_radius() + 1;
            float x = b->position().x, y = b->position().y;
            if (!(r < 500) || !std::isfinite(x) || !std::isfinite(y)) {
                wide.push_back(i);
                continue;
            }
            narrow.push_back({x - r, x + r, y - r, y + r, i});
            max_width = std::max(max_width, 2 * r);
        }
        std::sort(narrow.begin(), narrow.end(), [](const Entry& a, const Entry& b) { return a.lo < b.lo; });
    }
    // The indices of the bodies whose reach overlaps the box lo..hi, lo_y..hi_y (and the wide ones).
    void query(float lo, float hi, float lo_y, float hi_y, std::vector<int>& out) const {
        out.assign(wide.begin(), wide.end());
        auto first = std::lower_bound(narrow.begin(), narrow.end(), lo - max_width,
                                      [](const Entry& e, float v) { return e.lo < v; });
        for (auto it = first; it != narrow.end() && it->lo <= hi; ++it)
            if (it->hi >= lo && it->hi_y >= lo_y && it->lo_y <= hi_y) out.push_back(it->index);
    }
};

RayIndex g_ray_index;
// The index is used only by the anti-tunnelling pass, which builds it once; a body that pass moves is
// looked at by every later ray.
bool g_ray_index_in_use = false;
bool g_ray_index_ready = false;

void phase_joints(float dt) {
    for (int pass = 0; pass < PH_JOINT_ITTERATIONS; ++pass) {
        if (g_sg) g_sg->update_joints(pass);
    }
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (b && b->is_active() && is_body(b)) b->update_velocity(dt);
    }
    // A body so fast that it would pass right through a thin wall in one step is put back where its
    // path leaves the wall, so that this step's collision phase finds the blow.
    g_ray_index_ready = false;
    g_ray_index_in_use = g_physics_broad_phase && g_physics_body_count > 64;
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || b->m_layer == 0 || !b->m_mesh) continue;
        float limit = clamp(2 * b->m_mesh->m_radius, 22, 999);
        Vec2 step = b->velocity() * dt;
        if (step.x * step.x + step.y * step.y > limit * limit) {
            Vec2 before = b->position();
            cast_ray(b, b->old_position(), b->position());
            if (g_ray_index_ready && !(b->position() == before)) g_ray_index.wide.push_back(i);
        }
    }
    g_ray_index_in_use = false;
    g_ray_index_ready = false;
}

// One pair of the collision phase, as the all-pairs loop hands it over: false when body i is no longer
// active, which ends its row.
inline bool collide_pair(Body* a, int j, float dt) {
    if (!a->is_active()) return false;
    Body* b = g_physics_bodies[j];
    if (!b || !b->is_active() || b->m_layer == 0) return true;
    ++g_physics_stats.pairs_considered;
    if (!a->collision_filter(b, dt)) return true;
    bool hit;
    if (uint32_t(a->m_code) > uint32_t(b->m_code))
        hit = a->collide(b, dt);
    else
        hit = b->collide(a, dt);
    if (hit) ++g_physics_stats.contacts;
    return true;
}

void collide_all_pairs(float dt) {
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* a = g_physics_bodies[i];
        if (!a || !a->is_active() || a->m_layer == 0) continue;
        for (int j = i + 1; j < g_physics_body_count; ++j)
            if (!collide_pair(a, j, dt)) break;
    }
}

BroadPhase g_broad_phase;

void collide_broad_phase(float dt) {
    BroadPhase& bp = g_broad_phase;
    bp.build(g_physics_bodies, g_physics_body_count);
    int built_at = 0;
    for (int i = 0; i < g_physics_body_count; ++i) {
        // Bodies pushed far by earlier contacts are tested against every later body; when many are,
        // the pairs are made again from where the bodies are now (rows already done stay done), at
        // most once per eighth of the rows.
        int loose = int(bp.loose().size()) + (g_physics_body_count - bp.built_count());
        if (loose > 32 && loose * 16 > g_physics_body_count && (i - built_at) * 8 > g_physics_body_count) {
            bp.build(g_physics_bodies, g_physics_body_count);
            built_at = i;
        }
        Body* a = g_physics_bodies[i];
        if (!a || !a->is_active() || a->m_layer == 0) continue;
        int j = i;
        bool full = bp.is_loose(i);
        const int* c = full ? nullptr : bp.row_begin(i);
        const int* ce = full ? nullptr : bp.row_end(i);
        bool row_open = true;
        while (row_open) {
            int next;
            if (full) {
                next = j + 1;
            } else {
                while (c < ce && *c <= j) ++c;
                next = c < ce ? *c : INT_MAX;
                const std::vector<int>& loose = bp.loose();
                auto l = std::upper_bound(loose.begin(), loose.end(), j);
                if (l != loose.end()) next = std::min(next, *l);
                next = std::min(next, std::max(j + 1, bp.built_count()));
            }
            if (next >= g_physics_body_count) break;
            j = next;
            row_open = collide_pair(a, j, dt);
            bp.check_moved(i);
            bp.check_moved(j);
            if (!full && bp.is_loose(i)) full = true;
        }
    }
}

void phase_framing() {
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (b && is_a(b, FRAME_CODE)) static_cast<Frame*>(b)->framing();
    }
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (b && is_body(b)) b->update_motion_blur();
    }
}

float step_or_default(float dt) {
    return dt == 0 ? 0.02f : dt;
}

void run_step(int update_channel, int joints_channel, int collide_channel) {
    if (g_physics_body_count == 0) return;
    float dt = step_or_default(g_game_dt);
    float dt_prev = step_or_default(g_prev_game_dt);
    g_physics_stats = PhysicsStepStats();
    {
        ChannelScope update(update_channel);
        Log::write(3, 2, "\t1.Common forces");
        phase_forces();
        Log::write(3, 2, "\t2.Integrate");
        phase_integrate(dt, dt_prev);
    }
    Log::write(3, 2, "\t3.Update joints");
    {
        ChannelScope joints(joints_channel);
        phase_joints(dt);
    }
    g_collision_pairs = 0;
    Log::write(3, 2, "\t4.Collisions");
    {
        ChannelScope collide(collide_channel);
        g_contact_settling.open();
        if (g_physics_broad_phase)
            collide_broad_phase(dt);
        else
            collide_all_pairs(dt);
        g_contact_settling.close();
        g_contact_settling.settle(kContactSettlePasses);
    }
    Log::write(3, 2, "\t5.Framing");
    phase_framing();
}

} // namespace

PhysicTask::PhysicTask() {
    m_classname = "CPhysicTask";
    m_channel = Profiler::register_channel("PhysicTask");
    m_collide_channel = Profiler::register_channel("collide");
    m_joints_channel = Profiler::register_channel("update_joints");
    m_update_channel = Profiler::register_channel("update");
    Log::write(1, 2, "PhysicTask created successful.");
}

PhysicTask::~PhysicTask() = default;

void PhysicTask::update() {
    TaskUpdateScope scope(this, m_channel);
    run_step(m_update_channel, m_joints_channel, m_collide_channel);
}

void physics_step() {
    run_step(-1, -1, -1);
}

void cast_ray(Body* body, Vec2 from, Vec2& to) {
    // Among the bodies that the path passes right through, the one it enters first stops it: the body
    // is put where its path enters that body, so the collision phase finds the blow on the near side.
    // (Put where the path leaves, it would be pushed out on the far side: through the wall.) Of two
    // bodies entered at the same point, the earlier in the buffer stops it.
    float best = 1.0f;
    Body* hit = nullptr;
    float lo_x = std::min(from.x, to.x), hi_x = std::max(from.x, to.x);
    float lo_y = std::min(from.y, to.y), hi_y = std::max(from.y, to.y);
    auto consider = [&](Body* b) {
        if (!b || !b->is_active() || !is_body(b)) return;
        if (b->m_iId == body->m_iId || b->m_owner.id() == body->m_iId) return;
        if ((body->m_layer & b->m_layer) == 0) return;
        // A body whose circle lies off the segment's box cannot be passed through.
        const Vec2& p = b->position();
        float r = b->mesh_radius() + 1;
        if (p.x + r < lo_x || p.x - r > hi_x || p.y + r < lo_y || p.y - r > hi_y) return;
        Vec2 normal;
        float leave = 0;
        if (!b->raycast(from, to, 1.0f, &normal, &leave, 1)) return;
        float enter = b->ray_entry(from, to);
        if (enter < best) {
            best = enter;
            hit = b;
        }
    };
    if (g_ray_index_in_use) {
        // Many bodies: only those near the ray, in buffer order.
        if (!g_ray_index_ready) {
            g_ray_index.build();
            g_ray_index_ready = true;
        }
        static std::vector<int> near;
        g_ray_index.query(lo_x, hi_x, lo_y, hi_y, near);
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (int i : near) consider(g_physics_bodies[i]);
    } else {
        for (int i = 0; i < g_physics_body_count; ++i) consider(g_physics_bodies[i]);
    }
    if (hit) to = from + (to - from) * best;
}
