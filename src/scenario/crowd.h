// The arena crowd: its loop swells with every beat, its drums keep the bar and its music follows its
// mood. The scenes start it when a fight begins and drive it with the excitement every frame.
#pragma once

// The crowd's variables (CROWD_STARTED .. REMARK_FACTOR) are the stage's, and the excitement
// g_excitement is the level state's.
#include "core/level_state.h"
#include "core/stage.h"

// Starts the crowd loop once per stage; true.
bool start_crowd(int quiet);
// Once per frame with the excitement: mood, loop volume, beat and drums.
void crowd_rhythm(float excitement);
void drum_beat();
// The crowd music, once a bar, while none plays.
void crowd_drum_cue();
// Forgets the crowd of the last stage.
void clear_crowd();

// Stand-in for the scenes, which start the crowd when a fight begins and raise the excitement: until
// they run, the game task starts the crowd with each level that has one and holds a steady cheer.
void crowd_stand_in();
