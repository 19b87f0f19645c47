// The camera watch table: the objects the camera keeps in view (filled by the scenario), and the
// tracking that moves the camera toward them inside the arena bounds once per frame.
#pragma once

#include "core/link.h"

constexpr int CAMERA_WATCH_SIZE = 10;
extern Link (&g_camera_watch)[CAMERA_WATCH_SIZE];

// Empties the watch table.
void camera_clear_watch();
// The share of the way to the watched bodies the camera covers each frame; kept for the rest of the run
// (0.05 at start; the intro cut-scene raises it).
extern float g_camera_follow;
// One frame: the camera eases toward the mean of the watched bodies (g_camera_follow a frame), is kept inside
// the arena (unless the editor is on), truncated to whole units; translation and motion follow.
void camera_track();
