// The first task of every frame: performs a pending level change or exit before anything else
// looks at the level. (Replay, fallen bodies and the body and joint buffers come with the level.)
#pragma once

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
