// The players of the running level: row 0 is the local player.
#pragma once

#include <vector>

class Node;

// One player row: the player's creature (held by link once links exist).
struct PlayerRow {
    Node* creature = nullptr;
};

extern std::vector<PlayerRow> g_players;

// Saves the first player's creature and every body joined to it to the file, positions relative
// to its root; false (nothing written) when there is no such player.
bool dump_first_player(const char* path);
