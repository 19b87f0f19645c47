// The AI task: lets every live creature think once per frame.
#pragma once

#include "core/task.h"

class AITask : public Task {
  public:
    AITask();
    ~AITask() override;
    int size() override { return int(sizeof(AITask)); }
    void update() override;

  private:
    int m_channel = -1;
};
