// The sound task: updates the playing sounds' volume, pan and pitch and fades the music.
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
