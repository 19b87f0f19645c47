/*
 * Binds the global camera, shake and wind names to fields of g_scene_level, and defines the screen
 * centre, ambient colour and sky state itself.
 */
#include "scene/sky.h"

#include "scene/scene_level.h"

Vec2& g_camera = g_scene_level.camera;
Vec2& g_camera_prev = g_scene_level.camera_prev;
Vec2& g_camera_motion = g_scene_level.camera_motion;
Vec2& g_camera_translation = g_scene_level.camera_translation;
Vec2& g_shake = g_scene_level.shake;
Vec2 g_screen_center(400, 300);
Vec2& g_view_center = g_scene_level.view_center;

Color4 g_ambient_color{0, 0, 0, 0};
float& g_wind = g_scene_level.wind;

SkyState g_sky;
