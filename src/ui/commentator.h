// The arena's commentator: a round booth hanging from two garlands above the fight, with a picture
// behind its window and doors over it, and the random lines the fight reactions make him call out.
#pragma once

#include "core/link.h"

#include <string>

extern Link& g_commentator_booth;
extern Link& g_booth_anchor;
extern Link& g_booth_backdrop;
extern Link& g_booth_doors;
extern int& g_booth_portray;
extern int& g_booth_background;
extern bool& g_booth_doors_open;
extern Link& g_commentator_line;

// Builds the booth's missing pieces above the screen, sets the picture behind the window and the
// portrait (number and background frame) of the commentator's boxes.
void show_commentator_booth(const std::string& backdrop, int portrait, int background);
// One random line of the phrase group (189..198; another group gives its line 0) as the commentator's
// speech; nothing without a booth, while a line is still shown, for group 0 or a missing line.
void commentator_say(int group);
// The last line of the group that commentator_say may pick (0 for a group outside the ten).
int commentator_last_line(int group);
