// The first task of every frame: performs a pending level change or exit before anything else
// looks at the level. (Replay, fallen bodies and the body and joint buffers come with the level.)
#pragma once

#include "core/task.h"

class Node;
class Joint;

// The frame's buffers of bodies and joints of the world layer, rebuilt at the start of every frame
// (at most PHYSICS_BUFFER_SIZE entries each); the physics step, the AI and the drawing walk them.
extern Node* g_physics_bodies[];
extern int g_physics_body_count;
extern Joint* g_physics_joints[];
extern int g_physics_joint_count;

class PreTask : public Task {
  public:
    PreTask();
    ~PreTask() override;
    int size() override { return int(sizeof(PreTask)); }
    void update() override;
    void stop() override;

  private:
    int m_channel = -1;
};
