// Values the folders above the scene set and the frame's drawing reads: they live here so the drawing
// reads them without reaching up.
#pragma once

#include "core/link.h"

class DistortionMesh;

// Seconds of slow motion left: set by the fight reactions, read by the motion blur and the
// slow-motion highlight of bodies; a level load sets it to 0.
extern float& g_slowmo_timer;

// A level script's own blur of the whole picture (0..1): the frame's post-processing blends in at most
// 0.7 of it; a level load sets it to 0.
extern float& g_blur_level;

// The local pilot's stun gauge (0..1): set by the player pilot's forces step, shown by the HUD and
// by the stun overlay of the frame pipeline.
extern float& g_stun_gauge;

// The in-fight HUD meter that the drawing of objects reads: the object the meter belongs to, its flash
// value (lowered each frame until 0) and its current mesh.
extern Link& g_meter_target;
extern float& g_meter_flash;
extern DistortionMesh* g_meter_mesh;

// The editor mode: the level editor is drawn and fed with input only while it is set, and the camera
// and the cursors leave the level to it. Nothing in the game sets it yet.
extern bool g_editor_on;

// Arrows at the screen edge toward marked bodies off screen (on by default; a level load sets it,
// the scenario may clear it).
extern bool& g_offscreen_markers;
