#include "ui/hud.h"

Link g_meter_target;
float g_meter_flash = 0;
DistortionMesh* g_meter_mesh = nullptr;
