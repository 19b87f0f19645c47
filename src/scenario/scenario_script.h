// The scenario script: the scene of each scenario record of the running level, run once a frame by the
// game task. A scene builds its level on its first frame (while LEVEL_INIT is clear) and then runs as a
// step machine until it leaves the level.
#pragma once

#include "core/stage.h"

class PC;
class SG;
class Script_ID;

// LEVEL_INIT (core/stage.h) is set once the level's scene has built the level; every level load clears it.

// One frame of the scene the record's ID names (scenario/scene_table.h); an ID without a scene does nothing.
// The scenes reach the scene graph through its instance: the second argument is not read.
void scenario_script(Script_ID* record, SG* sg);

// The machines a level brings with it take up the weapons and plates they own, and the level's first
// player machine becomes the first profile's pilot: it joins the players, released to its player's
// input, the camera keeps it in view, and every input device not yet bound to a player flies it.
// Returns that machine, or null when the level holds none (or there is no profile).
PC* play_level_machines();
