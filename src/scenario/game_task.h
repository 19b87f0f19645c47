// The game task: runs the active scenario scripts and the player-death sequence once per frame.
#pragma once

#include "core/task.h"

class GameTask : public Task {
  public:
    GameTask();
    ~GameTask() override;
    int size() override { return int(sizeof(GameTask)); }
    void update() override;

  private:
    int m_channel = -1;
};
