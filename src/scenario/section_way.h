// The section gauntlets' common steps: a section's enemies come from its two spawn points in turn, the
// section is cleared once all have come and none is left, and the way on leads past the old bound while
// an arrow at the screen's edge points there.
#pragma once

#include "core/link.h"

#include <cstddef>
#include <vector>

class Node;

// The index among the level's anchors of the section's next spawn point: `first` + 2 x section + turn,
// then the turn flips (0, 1, 0, ...), so the section's first point comes first.
size_t next_spawn_point(int& turn, int section, int first);
// Drops the enemies that are gone or on their way out; how many it dropped.
int drop_gone(std::vector<Link>& enemies);
// Whether the section is cleared: nothing left to come and nobody left.
bool section_cleared(int to_come, const std::vector<Link>& enemies);
// One frame of the way on toward `direction` (1 up, 2 left): the arrow shown; true once the player's
// machine exists and has crossed the old bound (its y, going up, or its x, going left, below it).
bool way_on_step(Node* player, int direction, float old_bound);
