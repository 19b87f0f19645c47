#include "physics/physic_task.h"

#include "core/log.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/physics_world.h"

#include <algorithm>
#include <vector>

bool g_physics_broad_phase = true;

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
    g_physics_world.step(StepContext::of_game_clock(), m_update_channel, m_joints_channel, m_collide_channel);
}

void physics_step() {
    g_physics_world.step(StepContext::of_game_clock());
}

void cast_ray(Body* body, Vec2 from, Vec2& to) {
    // Among the bodies that the path passes right through, the one it leaves first stops it: the body
    // is put where its path leaves that body, on its far face, so that the collision phase of this
    // step finds the two touching and resolves the blow (a hard projectile then flies on). Of two
    // bodies left at the same point, the earlier in the buffer stops it.
    float best = 1.0f;
    Body* hit = nullptr;
    float lo_x = std::min(from.x, to.x), hi_x = std::max(from.x, to.x);
    float lo_y = std::min(from.y, to.y), hi_y = std::max(from.y, to.y);
    auto consider = [&](Body* b) {
        if (!b || !b->is_active() || !is_a(b, BODY_CODE)) return;
        if (b->m_iId == body->m_iId || b->m_owner.id() == body->m_iId) return;
        if ((body->m_layer & b->m_layer) == 0) return;
        // A body whose circle lies off the segment's box cannot be passed through.
        const Vec2& p = b->position();
        float r = b->mesh_radius() + 1;
        if (p.x + r < lo_x || p.x - r > hi_x || p.y + r < lo_y || p.y - r > hi_y) return;
        Vec2 normal;
        float leave = 0;
        if (!b->raycast(from, to, best, &normal, &leave, 1)) return;
        best = leave;
        hit = b;
    };
    RayIndex& index = g_physics_world.m_ray_index;
    static std::vector<int> near;
    // (A box with an undefined end holds nothing the index can find: every body is looked at.)
    if (!index.in_use && g_physics_broad_phase && g_physics_body_count > 64 && lo_x <= hi_x && lo_y <= hi_y) {
        // Outside the anti-tunnelling pass (a pilot's look ahead in its forces, thinking): the world's
        // place index, in buffer order.
        g_physics_world.bodies_in_box(lo_x, hi_x, lo_y, hi_y, near);
        for (int i : near) consider(g_physics_bodies[i]);
    } else if (index.in_use) {
        // Many bodies: only those near the ray, in buffer order.
        if (!index.ready) {
            index.build(g_physics_bodies, g_physics_body_count);
            index.ready = true;
        }
        index.query(lo_x, hi_x, lo_y, hi_y, near);
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (int i : near) consider(g_physics_bodies[i]);
    } else {
        for (int i = 0; i < g_physics_body_count; ++i) consider(g_physics_bodies[i]);
    }
    if (hit) to = from + (to - from) * best;
}
