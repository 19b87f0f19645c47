// Letting the players go after a screen held them, until the cut-scenes land.
#pragma once

// Stand-in until the cut-scenes land: does nothing (the shop lets its player's machine go itself).
void release_players(int flag);
