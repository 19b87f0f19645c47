// The first task of every frame: performs a pending level change or exit, plays recorded motion back,
// removes bodies that fell out of the world, sweeps killed nodes and rebuilds the frame's buffers.
#pragma once

#include "core/frame_buffers.h"
#include "core/task.h"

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
