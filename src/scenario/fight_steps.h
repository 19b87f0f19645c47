// The steps the level script runs every frame on its fighter lists during a fight: dropping the beaten
// and the fled, healing, keeping the fighters inside the arena and bringing strays back.
#pragma once

#include "core/link.h"
#include "scenario/arena.h"

#include <vector>

class Body;
class Node;

// The fighters the steps have dropped from their lists in this level.
extern int& STAGE_DROPPED;

// Drops at most one fighter a call: one that is gone (silently), beaten (critically shocked or at zero
// health: the 'p' reaction) or fled (attack phase 7 outside the arena with the pilot's margin: the 'o'
// reaction, and it is killed with what it holds). With `kill_outside` a fighter outside the arena is
// killed, to be dropped in a later call; with `confine` the others are kept inside. Machines with the
// creature type bit 0x100 leave no reaction. False when the list has fewer than two fighters.
bool drop_defeated(std::vector<Link>& fighters, bool confine, bool kill_outside);
// Heals every fighter by 2 x the game frame time x rate x what it lacks of its full health.
void regen_fighters(std::vector<Link>& fighters, float rate);
// Keeps every fighter inside the arena (with the pilots' margin when asked).
void confine_fighters(std::vector<Link>& fighters, bool margin);
// Sends every fighter that left the arena back to the nearest anchor.
void return_strays(std::vector<Link>& fighters, std::vector<Link>& anchors, int value);

// The faction of the players' machines. An ally of the players fights in it: the default relations set
// every clan's faction against the players' and only lukewarm toward the other clans, so an ally left in a
// clan's faction would take the player's machine for a foe and pass over the enemies beside it.
constexpr int PLAYERS_FACTION = 7;
// Puts the fighter, when it is a body, on the players' side; the body, or null.
Body* stand_with_players(Node* fighter);
