/*
 * Satisfies callers of release_players with an empty body; the flag is ignored.
 */
#include "scenario/release_players_stand_in.h"

void release_players(int) {}
