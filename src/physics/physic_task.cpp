#include "physics/physic_task.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/frame_buffers.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/broad_phase.h"
#include "physics/frame.h"
#include "scene/sg.h"

#include <algorithm>
#include <climits>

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
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || b->m_layer == 0 || !b->m_mesh) continue;
        float limit = clamp(2 * b->m_mesh->m_radius, 22, 999);
        Vec2 step = b->velocity() * dt;
        if (step.x * step.x + step.y * step.y > limit * limit) cast_ray(b, b->old_position(), b->position());
    }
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
    for (int i = 0; i < g_physics_body_count; ++i) {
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
        if (g_physics_broad_phase)
            collide_broad_phase(dt);
        else
            collide_all_pairs(dt);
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
    // (Put where the path leaves, it would be pushed out on the far side: through the wall.)
    float best = 1.0f;
    Body* hit = nullptr;
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || !is_body(b)) continue;
        if (b->m_iId == body->m_iId || b->m_owner.id() == body->m_iId) continue;
        if ((body->m_layer & b->m_layer) == 0) continue;
        Vec2 normal;
        float leave = 0;
        if (!b->raycast(from, to, 1.0f, &normal, &leave, 1)) continue;
        float enter = b->ray_entry(from, to);
        if (enter < best) {
            best = enter;
            hit = b;
        }
    }
    if (hit) to = from + (to - from) * best;
}
