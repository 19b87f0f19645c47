#include "scenario/freeze_players.h"

// Stand-in until the scenario frame's player freezing lands: the players stay free.
void freeze_players(int, float, bool) {}
