// The crossroad: a screen between two levels where the player picks the next one. Called every frame on
// the crossroad counter (CROSSROAD_STEP): 0 fades to black and builds the title, the two choice pictures
// and their captions; 1 fades them in and plays a note when the pointer comes onto a choice; a click on
// a choice (a "CROSS" widget) sets NEXT_LEVEL and the counter to 99, where the screen closes.
#pragma once

#include <string>

// The choice set of the level file: 1 for MELKA's (the bazaar, the humid training), 2 for the hammerball,
// else 0.
int crossroad_set(const std::string& level_file);
// One frame of the crossroad between the two level files; true in the frame a choice has been carried
// out.
bool crossroad_step(const std::string& choice1, const std::string& choice2);
// Kills the title, the buttons and the captions.
void close_crossroad();
