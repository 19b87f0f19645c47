// The camera watch table: the objects the camera keeps in view (filled by the scenario), and the
// tracking that moves the camera toward them inside the arena bounds once per frame.
#pragma once

#include "core/link.h"

constexpr int CAMERA_WATCH_SIZE = 10;
extern Link (&g_camera_watch)[CAMERA_WATCH_SIZE];

// Empties the watch table.
void camera_clear_watch();
// One frame: the camera eases toward the mean of the watched bodies (5 % a frame), is kept inside
// the arena (unless the editor is on), truncated to whole units; translation and motion follow.
void camera_track();
