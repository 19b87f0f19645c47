#include "physics/physics_world.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/frame.h"
#include "physics/joint.h"
#include "physics/physic_task.h"

#include <algorithm>
#include <climits>
#include <cmath>

PhysicsWorld g_physics_world;

Body* (&g_physics_bodies)[PHYSICS_BUFFER_SIZE] = g_physics_world.m_bodies;
int& g_physics_body_count = g_physics_world.m_body_count;
Joint* (&g_physics_joints)[PHYSICS_BUFFER_SIZE] = g_physics_world.m_joints;
int& g_physics_joint_count = g_physics_world.m_joint_count;
uint32_t& g_collision_pairs = g_physics_world.m_collision_pairs;
PhysicsStepStats& g_physics_stats = g_physics_world.m_stats;
ContactSettling& g_contact_settling = g_physics_world.m_settling;
int& g_awake_count = g_physics_world.m_awake_count;

StepContext StepContext::of_game_clock() {
    return StepContext(g_game_dt, g_prev_game_dt);
}

bool physics_buffer_append(Body* body) {
    return g_physics_world.append_body(body);
}

// ---- the ray index ----

void RayIndex::build(Body* const* bodies, int count, bool every_body) {
    narrow.clear();
    wide.clear();
    max_width = 0;
    for (int i = 0; i < count; ++i) {
        Body* b = bodies[i];
        if (!b || (b->m_layer == 0 && !every_body)) continue;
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

void RayIndex::query(float lo, float hi, float lo_y, float hi_y, std::vector<int>& out) const {
    out.assign(wide.begin(), wide.end());
    auto first = std::lower_bound(narrow.begin(), narrow.end(), lo - max_width,
                                  [](const Entry& e, float v) { return e.lo < v; });
    for (auto it = first; it != narrow.end() && it->lo <= hi; ++it)
        if (it->hi >= lo && it->hi_y >= lo_y && it->lo_y <= hi_y) out.push_back(it->index);
}

void RayIndex::clear() {
    narrow.clear();
    wide.clear();
    max_width = 0;
    in_use = false;
    ready = false;
}

// ---- the world ----

void PhysicsWorld::clear() {
    std::fill(std::begin(m_bodies), std::end(m_bodies), nullptr);
    std::fill(std::begin(m_joints), std::end(m_joints), nullptr);
    m_body_count = 0;
    m_joint_count = 0;
    m_broad_phase.clear();
    m_ray_index.clear();
    m_place_index.clear();
    m_settling.clear();
    m_collision_pairs = 0;
    m_stats = PhysicsStepStats();
    m_awake_count = 0;
    // The nodes the world named may be gone and their ids taken by others.
    Node::mark_index_stale();
}

bool PhysicsWorld::append_body(Body* body) {
    if (!body || m_body_count >= PHYSICS_BUFFER_SIZE) return false;
    m_bodies[m_body_count++] = body;
    m_place_index.ready = false;
    return true;
}

void PhysicsWorld::bodies_in_box(float lo_x, float hi_x, float lo_y, float hi_y, std::vector<int>& out) {
    // A buffer emptied or refilled behind the world's back is caught by its count.
    if (!m_place_index.ready || m_place_count != m_body_count) {
        m_place_index.build(m_bodies, m_body_count, true);
        m_place_index.ready = true;
        m_place_count = m_body_count;
    }
    m_place_index.query(lo_x, hi_x, lo_y, hi_y, out);
    std::sort(out.begin(), out.end());
}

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

} // namespace

void PhysicsWorld::phase_forces(const StepContext& step) {
    for (int i = 0; i < m_body_count; ++i) {
        Body* b = m_bodies[i];
        if (b && b->is_active() && is_body(b)) b->apply_forces(step);
    }
}

void PhysicsWorld::phase_integrate(const StepContext& step) {
    float dt = step.step(), dt_prev = step.previous_step();
    for (int i = 0; i < m_body_count; ++i) {
        Body* b = m_bodies[i];
        if (b && b->is_active()) b->integrate(dt, dt_prev);
    }
}

void PhysicsWorld::joint_pass(int pass, const StepContext& step) {
    for (int i = 0; i < m_joint_count; ++i) {
        Joint* joint = m_joints[i];
        if (!joint || joint->m_necess < pass) continue;
        ++m_stats.joint_updates;
        if (!joint->update(step)) {
            if (Node* owner = joint->m_a.get())
                owner->drop_joint(joint);
            else
                joint->m_state = -1;
            m_joints[i] = nullptr;
        }
    }
    for (int i = 0; i < m_body_count; ++i) {
        Body* body = m_bodies[i];
        if (body && body->is_active()) body->apply_accumulated();
    }
}

void PhysicsWorld::phase_joints(const StepContext& step) {
    float dt = step.step();
    for (int pass = 0; pass < PH_JOINT_ITTERATIONS; ++pass) joint_pass(pass, step);
    for (int i = 0; i < m_body_count; ++i) {
        Body* b = m_bodies[i];
        if (b && b->is_active() && is_body(b)) b->update_velocity(dt);
    }
    // A body so fast that it would pass right through a thin wall in one step is put back where its
    // path leaves the wall, so that this step's collision phase finds the blow.
    m_ray_index.ready = false;
    m_ray_index.in_use = g_physics_broad_phase && m_body_count > 64;
    for (int i = 0; i < m_body_count; ++i) {
        Body* b = m_bodies[i];
        if (!b || !b->is_active() || b->m_layer == 0 || !b->m_mesh) continue;
        float limit = clamp(2 * b->m_mesh->m_radius, 22, 999);
        Vec2 moved = b->velocity() * dt;
        if (moved.x * moved.x + moved.y * moved.y > limit * limit) {
            Vec2 before = b->position();
            cast_ray(b, b->old_position(), b->position());
            if (m_ray_index.ready && !(b->position() == before)) m_ray_index.wide.push_back(i);
        }
    }
    m_ray_index.in_use = false;
    m_ray_index.ready = false;
}

// One pair of the collision phase, as the all-pairs loop hands it over: false when body a is no longer
// active, which ends its row.
inline bool PhysicsWorld::collide_pair(Body* a, int j, const StepContext& step) {
    if (!a->is_active()) return false;
    Body* b = m_bodies[j];
    if (!b || !b->is_active() || b->m_layer == 0) return true;
    ++m_stats.pairs_considered;
    float dt = step.step();
    if (!a->collision_filter(b, dt)) return true;
    bool hit;
    if (uint32_t(a->m_code) > uint32_t(b->m_code))
        hit = a->collide(b, step);
    else
        hit = b->collide(a, step);
    if (hit) ++m_stats.contacts;
    return true;
}

void PhysicsWorld::collide_all_pairs(const StepContext& step) {
    for (int i = 0; i < m_body_count; ++i) {
        Body* a = m_bodies[i];
        if (!a || !a->is_active() || a->m_layer == 0) continue;
        for (int j = i + 1; j < m_body_count; ++j)
            if (!collide_pair(a, j, step)) break;
    }
}

void PhysicsWorld::collide_broad_phase(const StepContext& step) {
    BroadPhase& bp = m_broad_phase;
    bp.build(m_bodies, m_body_count);
    int built_at = 0;
    for (int i = 0; i < m_body_count; ++i) {
        // Bodies pushed far by earlier contacts are tested against every later body; when many are,
        // the pairs are made again from where the bodies are now (rows already done stay done), at
        // most once per eighth of the rows.
        int loose = int(bp.loose().size()) + (m_body_count - bp.built_count());
        if (loose > 32 && loose * 16 > m_body_count && (i - built_at) * 8 > m_body_count) {
            bp.build(m_bodies, m_body_count);
            built_at = i;
        }
        Body* a = m_bodies[i];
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
            if (next >= m_body_count) break;
            j = next;
            row_open = collide_pair(a, j, step);
            bp.check_moved(i);
            bp.check_moved(j);
            if (!full && bp.is_loose(i)) full = true;
        }
    }
}

void PhysicsWorld::phase_framing() {
    for (int i = 0; i < m_body_count; ++i) {
        Body* b = m_bodies[i];
        if (b && is_a(b, FRAME_CODE)) static_cast<Frame*>(b)->framing();
    }
    for (int i = 0; i < m_body_count; ++i) {
        Body* b = m_bodies[i];
        if (b && is_body(b)) b->update_motion_blur();
    }
}

void PhysicsWorld::step(const StepContext& step, int update_channel, int joints_channel,
                        int collide_channel) {
    if (m_body_count == 0) return;
    m_stats = PhysicsStepStats();
    {
        ChannelScope update(update_channel);
        Log::write(3, 2, "\t1.Common forces");
        phase_forces(step);
        Log::write(3, 2, "\t2.Integrate");
        phase_integrate(step);
    }
    Log::write(3, 2, "\t3.Update joints");
    {
        ChannelScope joints(joints_channel);
        phase_joints(step);
    }
    m_collision_pairs = 0;
    Log::write(3, 2, "\t4.Collisions");
    {
        ChannelScope collide(collide_channel);
        if (m_settle) m_settling.open();
        if (g_physics_broad_phase)
            collide_broad_phase(step);
        else
            collide_all_pairs(step);
        m_settling.close();
        if (m_settle) m_settling.settle(kContactSettlePasses, step);
    }
    Log::write(3, 2, "\t5.Framing");
    phase_framing();
    m_place_index.ready = false;
}
