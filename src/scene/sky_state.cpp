#include "scene/sky.h"

Vec2 g_camera;
Vec2 g_camera_prev;
Vec2 g_camera_motion;
Vec2 g_camera_translation;
Vec2 g_shake;
Vec2 g_screen_center(400, 300);
Vec2 g_view_center(400, 300);

Color4 g_ambient_color{0, 0, 0, 0};
float g_wind = 0;

SkyState g_sky;
