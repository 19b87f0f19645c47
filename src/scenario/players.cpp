#include "scenario/players.h"

std::vector<PlayerRow> g_players;
