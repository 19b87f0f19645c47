// The frame's buffers, rebuilt by the pre-physics task at the start of every frame and walked by the
// physics step, the AI and the drawing: the bodies of the world layer and their joints (at most 6000
// each), the bright bodies and the creatures' target candidates, and the simulation centre.
#pragma once

#include "core/maths.h"

#include <vector>

class Body;
class Joint;

constexpr int PHYSICS_BODY_CAPACITY = 6000;
constexpr int PHYSICS_JOINT_CAPACITY = 6000;

extern Body* g_physics_bodies[PHYSICS_BODY_CAPACITY];
extern int g_physics_body_count;
extern Joint* g_physics_joints[PHYSICS_JOINT_CAPACITY];
extern int g_physics_joint_count;

extern std::vector<Body*> g_bright_bodies;
extern std::vector<Body*> g_target_candidates;

extern Vec2 g_sim_centre;
extern Vec2 g_sim_centre_wrapped;
extern Vec2 g_camera_wrapped;

// Appends a body made during the frame while there is room; false when the buffer is full.
bool physics_buffer_append(Body* body);
