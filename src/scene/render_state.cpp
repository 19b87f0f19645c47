/*
 * Gives fields of g_scene_level global names, so writing either changes the same value; the mesh
 * pointer and editor flag stand alone.
 */
#include "scene/render_state.h"

#include "scene/scene_level.h"

float& g_slowmo_timer = g_scene_level.slowmo_timer;
float& g_blur_level = g_scene_level.blur_level;
float& g_stun_gauge = g_scene_level.stun_gauge;
Link& g_meter_target = g_scene_level.meter_target;
float& g_meter_flash = g_scene_level.meter_flash;
DistortionMesh* g_meter_mesh = nullptr;
bool g_editor_on = false;
bool& g_offscreen_markers = g_scene_level.offscreen_markers;
