// The cut-scenes' release of the players and the victory sequence, at their final names.
#pragma once

// Stand-in until the cut-scenes land: the players were never held.
void release_players(bool close_panel);
// Stand-in until the cut-scenes land: the victory sequence is over at once.
bool victory_step();
