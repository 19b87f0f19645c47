// The end of a game of several players: a caption, the announcer's introduction, the players' fight until
// one is left, the fight's announcement and a fade back to the main menu.
#pragma once

#include "core/link.h"

class Script_ID;

// One frame of the sequence on the record's step (0 caption, 1 introduction, 2 the fight, 3 the last
// line, 4 the fade); the speaker speaks the lines, or they show at (0, -100) without one. Ends by asking
// for "MENUE.seria".
void exit_to_menu_sequence(Script_ID& record, Link speaker);
