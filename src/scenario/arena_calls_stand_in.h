// The arena's operations the script sequences call, at their final names, until the orders, the
// cut-scenes and the crowd land on this branch.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <vector>

// Stand-in until the orders and fighter groups land: no order is given.
bool groups_pair_approach(std::vector<Link>& a, std::vector<Link>& b, float range, float weight,
                          const Vec2* point);
// Stand-in until the orders and fighter groups land: drops one gone or critically shocked member a call
// (true), gives no orders, and is false once the wave is empty.
bool prune_wave(std::vector<Link>& wave, Link opponent, bool confine, float weight, bool remove_outside);
// Stand-in until the cut-scenes land: the players are not held, so there is nothing to release.
void release_players(bool close_panel);
// Stand-in until the crowd lands: the cheer goes through the interface's crowd hook.
void crowd_cheer(float strength);
// Stand-in until the cut-scenes land: the victory is over at once.
bool victory_step();
