// The frame's lists beside the physics world's buffers, rebuilt by the pre-physics task at the start of
// every frame: the bright bodies and the creatures' target candidates, and the simulation centre.
#pragma once

#include "core/maths.h"

#include <vector>

class Body;

extern std::vector<Body*> g_bright_bodies;
extern std::vector<Body*> g_target_candidates;

extern Vec2 g_sim_centre;
extern Vec2 g_sim_centre_wrapped;
extern Vec2 g_camera_wrapped;
