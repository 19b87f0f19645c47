#include "scenario/players.h"

std::vector<PlayerRow> g_players;

bool dump_first_player(const char* path) {
    if (g_players.empty() || !g_players.front().creature) return false;
    return false;
}
