// The players of the running level: row 0 is the local player.
#pragma once

#include "core/link.h"

#include <vector>

// One player row: the player's creature.
struct PlayerRow {
    Link m_creature;
};

extern std::vector<PlayerRow> g_players;
