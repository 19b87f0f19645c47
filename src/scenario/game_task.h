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

// The game task's burning phase: drops from the burn list the bodies gone or no longer burning, and
// feeds one burning body a frame, in turn, the fire of all of them, so every burning body gets the same
// fire per second however many burn. Returns true.
bool update_burn(float dt);
