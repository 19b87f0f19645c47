// The physics task: the physics step of every frame (forces, integration, joints, collisions,
// framing), timed by its own channel and one channel per heavy phase.
#pragma once

#include "core/task.h"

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
