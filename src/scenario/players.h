// The players of the running level: row 0 is the local player.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <vector>

// One player row: the player's creature.
struct PlayerRow {
    Link m_creature;
};

extern std::vector<PlayerRow> g_players;

// The sound listener: with exactly one player, the world position of its creature (false otherwise,
// and the camera listens).
bool player_listener(Vec2& position);
