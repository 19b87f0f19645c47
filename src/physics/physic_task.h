// The physics task: the physics step of every frame (forces, integration, joints, collisions,
// framing), timed by its own channel and one channel per heavy phase.
#pragma once

#include "core/maths.h"
#include "core/task.h"
#include "physics/physics_world.h"

#include <cstdint>

class Body;

// Off: the collision phase walks every pair i < j of the body buffer and the anti-tunnelling rays look at
// every body; on (the default): a sort-and-sweep hands the narrow phase the same pairs in the same order,
// skipping the pairs that are far apart, and the rays look only at the bodies near them.
extern bool g_physics_broad_phase;

class PhysicTask : public Task {
  public:
    PhysicTask();
    ~PhysicTask() override;
    int size() override { return int(sizeof(PhysicTask)); }
    void update() override;

  private:
    int m_channel = -1;
    int m_collide_channel = -1;
    int m_joints_channel = -1;
    int m_update_channel = -1;
};

// One physics step of the game world at the game clock's step, without the task's channels.
void physics_step();

// When the segment from `from` to `to` passes right through other live bodies that share a collision
// layer with `body` (not the body itself, nor what it owns), moves `to` back to the earliest point where
// it leaves one of them. A body that the segment only enters does not stop it.
void cast_ray(Body* body, Vec2 from, Vec2& to);
