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
// The crowd cheers with the strength (1 a full cheer): the winning roar at a random pitch, and the
// excitement rises by it.
void crowd_cheer(float amount);
// The crowd's remarks grow quieter by a hundredth; with the flag its mood falls to 0.
void calm_crowd(bool reset_mood);
// Once a frame: the highlight text fades out once its glare has run, and goes; true in that frame.
bool update_hilable();
// Forgets the crowd of the last stage.
void clear_crowd();
