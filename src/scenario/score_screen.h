// The score screen after a won fight or campaign level: it darkens the scene, credits the stage's fame,
// coins and weapons to the first profile once, then shows the stage's tallies an icon at a time (kills, a
// caption, the stage's new history entries, fame, coins, a rating) and counts the profile's fame up. A
// key moves it on. A state machine on STATE, timed by SCORE_TIMEOUT; called every frame.
#pragma once

#include <string>

// The board's head room: 240 plus 26 per line of kill icons, 22 per line of fame icons and 14 per line of
// coin icons.
float score_panel_height(int kills, int fame, int gold, int silver, int copper);
// The rating of the stage's coins: 1 copper, 2 silver, 3 gold, 0 for too few coins.
int score_rating(int gold, int silver, int copper);
// One frame of the screen; true once a continue (STATE 99) or an exit (999) has been carried out, or for
// a STATE that is none of the screen's. The level file (may be null) is where a continue leads.
bool score_it(const char* level_file, float fade_seconds);
