// The faction relation table that bodies read: row = this body's faction, column = the other's, 8 × 8.
#pragma once

// The relation between two factions (each 0..7) in the current profile's table; 0 without a table.
float faction_relation(int row, int column);

// The table the relations are read from: the current profile's, handed over through the profiles'
// hook g_body_hooks.relations_changed, which the physics installs; null leaves every relation 0.
extern float (*g_faction_table)[8];
