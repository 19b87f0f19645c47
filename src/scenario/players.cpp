#include "scenario/players.h"

#include "app/assembly.h"

std::vector<PlayerRow> g_players;

bool dump_first_player(const char* path) {
    if (g_players.empty() || g_players.front().m_creature.is_null()) return false;
    return save_assembly(g_players.front().m_creature.get(), path, true);
}
