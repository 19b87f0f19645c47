// The arena crowd: its loop swells with every beat, its drums keep the bar and its music follows its
// mood. The scenes start it when a fight begins and drive it with the excitement every frame.
#pragma once

extern int CROWD_STARTED;
extern float CROWD_BEAT;  // seconds per beat
extern float CROWD_PHASE; // 0..10 within the beat
extern float CROWD_LAST_PHASE;
extern float CROWD_VOLUME; // level slot of the crowd loop
extern int CROWD_BAR;      // 1..4
extern int CROWD_MOOD;     // 0..2
extern float REMARK_FACTOR;
extern float g_excitement;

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
