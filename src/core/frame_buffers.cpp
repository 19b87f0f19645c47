#include "core/frame_buffers.h"

Body* g_physics_bodies[PHYSICS_BODY_CAPACITY] = {};
int g_physics_body_count = 0;
Joint* g_physics_joints[PHYSICS_JOINT_CAPACITY] = {};
int g_physics_joint_count = 0;

std::vector<Body*> g_bright_bodies;
std::vector<Body*> g_target_candidates;

Vec2 g_sim_centre;
Vec2 g_sim_centre_wrapped;
Vec2 g_camera_wrapped;

bool physics_buffer_append(Body* body) {
    if (!body || g_physics_body_count >= PHYSICS_BODY_CAPACITY) return false;
    g_physics_bodies[g_physics_body_count++] = body;
    return true;
}
