// The drawing of bodies as the scene walk calls it once per frame: switches read by it, and the
// pictures of joints (overlay sprite, line or rope) that a joint's per-frame render draws.
#pragma once

#include "scene/render_state.h"

class Joint;

// Debug outlines, boxes, radii, layers and routes of bodies; nothing in the game sets it.
extern bool g_creature_debug;

// The joint's overlay sprite drawn over B in B's colours and pose.
void joint_draw_overlay(Joint& joint);
// The joint's line (m_renderable below 0.2) or rope sprite between the two anchors.
void joint_draw_line(Joint& joint);
