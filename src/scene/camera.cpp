/*
 * Eases the view toward the mean position of the watched bodies, then derives the translation that
 * places the scene on screen and the camera's motion since the previous frame.
 */
#include "scene/camera.h"

#include "core/class_codes.h"
#include "core/node.h"
#include "scene/render_state.h"
#include "scene/scene_level.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <cmath>

Link (&g_camera_watch)[CAMERA_WATCH_SIZE] = g_scene_level.camera_watch;
float g_camera_follow = 0.05f;

void camera_clear_watch() {
    for (Link& l : g_camera_watch) l.set(nullptr);
}

void camera_track() {
    g_camera_prev = g_camera;
    Vec2 sum;
    int n = 0;
    for (Link& l : g_camera_watch) {
        Node* node = l.get();
        if (!is_a(node, BODY_CODE)) continue;
        Vec2 origin(0, 0);
        node->local_to_world(origin);
        sum += origin;
        ++n;
    }
    // With no watched body the camera holds its place. At a factor of 0.05, a mean 100 units away
    // pulls it 5 units.
    if (n >= 1) g_camera += (sum * (1.0f / float(n)) - g_camera) * g_camera_follow;
    if (!g_editor_on) camera_clamp(g_camera, LEVEL_HIGHT_X, LEVEL_HIGHT_Y, LEVEL_LOW_X, LEVEL_LOW_Y);
    g_camera.x = std::trunc(g_camera.x);
    g_camera.y = std::trunc(g_camera.y);
    g_camera_translation = g_view_center - g_camera + g_shake;
    g_camera_motion = g_camera_prev - g_camera;
}
