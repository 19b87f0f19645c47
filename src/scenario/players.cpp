#include "scenario/players.h"

#include "app/assembly.h"
#include "core/node.h"

std::vector<PlayerRow> g_players;

bool dump_first_player(const char* path) {
    if (g_players.empty() || g_players.front().m_creature.is_null()) return false;
    return save_assembly(g_players.front().m_creature.get(), path, true);
}

bool player_listener(Vec2& position) {
    if (g_players.size() != 1 || g_players.front().m_creature.is_null()) return false;
    Vec2 p;
    g_players.front().m_creature->local_to_world(p);
    position = p;
    return true;
}
