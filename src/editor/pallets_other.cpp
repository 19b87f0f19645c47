#include "editor/pallets.h"

// Stand-ins until the BUILDS, ROCKS, CONSTR, ITEMS and BONUSES palettes are built.
void build_pallet_bonuses(Node&) {}
void build_pallet_rocks(Node&) {}
void build_pallet_items(Node&) {}
void build_pallet_constr(Node&) {}
void build_pallet_builds(Node&) {}
