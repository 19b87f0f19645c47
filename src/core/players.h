// The players of the running level: row 0 is the local player. The scenario fills the rows, the level
// load empties them and the game task prunes them; the actors and the drawing read them.
#pragma once

#include "core/link.h"

#include <vector>

// One player row: the player's creature.
struct PlayerRow {
    Link m_creature;
};

extern std::vector<PlayerRow>& g_players;

// The creature of row 0 (the local player), or null.
Node* player_creature();
// Removes the row whose creature has that id (a machine wrecked is no longer a player).
void remove_player(int64_t creature_id);
