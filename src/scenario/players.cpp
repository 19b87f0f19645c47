#include "scenario/players.h"

std::vector<PlayerRow> g_players;

bool dump_first_player(const char* path) {
    if (g_players.empty() || g_players.front().m_creature.is_null()) return false;
    // Saving the creature with its joined bodies comes with the assembly files.
    return false;
}
