// The hammer-ball games: the altitude game of scene 52, where the player knocks stone balls as high as
// it can, and the team match of scene 53, where two teams drive one ball at a time past a goal line.
#pragma once

#include "core/maths.h"

class Body;
class Profile;
class Script_ID;

// The seconds the altitude game waits between its steps; a name for the scenario level state's
// `ball_timer`, so a level load puts it back to 0.
extern float& BALL_TIMER;

// Scene 52: the altitude game, in the campaign's form (GAME_MODE 0) or the hammer-ball mode's (4).
void scene_hammerball(Script_ID& record);
// Scene 53: the team match of the hammer-ball mode.
void scene_hammerball_team(Script_ID& record);

// The altitude game's record in the hammer-ball mode: a new best score is kept in the profile; a score
// above GAME_HAMMER_SCORE unlocks the weapon of bit 8 (or, when it is unlocked already, gives a random
// reward), one above three quarters of it earns a history entry.
void hammerball_record(Profile* profile, int score);
// A new stone ball at the point, drifting left and turning, in the world layer; null when it cannot be
// placed.
Body* hammerball_new_ball(const Vec2& at);
