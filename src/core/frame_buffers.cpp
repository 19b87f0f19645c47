/*
 * Defines global body lists, empty at start, and shared position vectors.
 */
#include "core/frame_buffers.h"

std::vector<Body*> g_bright_bodies;
std::vector<Body*> g_target_candidates;

Vec2 g_sim_centre;
Vec2 g_sim_centre_wrapped;
Vec2 g_camera_wrapped;
