#include "scene/render_state.h"

float g_slowmo_timer = 0;
float g_stun_gauge = 0;
Link g_meter_target;
float g_meter_flash = 0;
DistortionMesh* g_meter_mesh = nullptr;
bool g_editor_on = false;
bool g_offscreen_markers = true;
