/*
 * Defines the player list and offers a listening position only while exactly one row has a
 * creature; otherwise the argument stays untouched.
 */
#include "scenario/players.h"

#include "core/node.h"

std::vector<PlayerRow> g_players;

bool player_listener(Vec2& position) {
    if (g_players.size() != 1 || g_players.front().m_creature.is_null()) return false;
    Vec2 p;
    g_players.front().m_creature->local_to_world(p);
    position = p;
    return true;
}
