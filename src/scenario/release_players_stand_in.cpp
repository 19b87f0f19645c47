#include "scenario/release_players_stand_in.h"

// Stand-ins until the cut-scenes land.
void release_players(bool) {}
bool victory_step() {
    return true;
}
