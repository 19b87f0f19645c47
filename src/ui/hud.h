// The in-fight HUD: the values of the HUD meter that the drawing of objects reads.
#pragma once

#include "core/link.h"

class DistortionMesh;

// The object the meter belongs to, its flash value (lowered each frame until 0) and its current mesh.
extern Link g_meter_target;
extern float g_meter_flash;
extern DistortionMesh* g_meter_mesh;
