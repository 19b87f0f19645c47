// The palette builders: each appends one category's prototypes at the back of the palette node's
// children, never loaded and never part of the level.
#pragma once

class Node;

// The default palette's entries.
constexpr int LEVEL_PALLET_SIZE = 147;

void build_pallet_level(Node& pallet);
// Stand-ins until the BUILDS, ROCKS, CONSTR, ITEMS and BONUSES palettes are built: they append nothing.
void build_pallet_bonuses(Node& pallet);
void build_pallet_rocks(Node& pallet);
void build_pallet_items(Node& pallet);
void build_pallet_constr(Node& pallet);
void build_pallet_builds(Node& pallet);
