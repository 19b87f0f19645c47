// The sound task: updates the playing sounds' volume, pan and pitch, fades the music, and lowers
// every effect and music volume for a while after explosions.
#pragma once

#include "core/task.h"

class SoundTask : public Task {
  public:
    SoundTask();
    ~SoundTask() override;
    int size() override { return int(sizeof(SoundTask)); }
    void update() override;

  private:
    int m_channel = -1;
};

// Runs the blast time down by the game step and sets the blast level, the ringing level and the
// working effect and music volumes from it; once per frame after the sounds' update.
void update_blast();
