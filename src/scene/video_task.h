// The video task: draws each frame through the render targets, sky, scene, interface and
// post-processing.
#pragma once

#include "core/task.h"

class VideoTask : public Task {
  public:
    VideoTask();
    ~VideoTask() override;
    int size() override { return int(sizeof(VideoTask)); }
    // Sets up the camera.
    bool start() override;
    void update() override;
    // Hands the render targets' textures to their sprites again (the engine may have made new ones
    // while the window had no focus).
    void refresh_targets();

  private:
    int m_channel = -1;
};
