/*
 * Bounds-checked lookup in a borrowed table; out-of-range indices read as 0.
 */
#include "physics/faction.h"

float (*g_faction_table)[8] = nullptr;

float faction_relation(int row, int column) {
    if (!g_faction_table || row < 0 || row > 7 || column < 0 || column > 7) return 0;
    return g_faction_table[row][column];
}
