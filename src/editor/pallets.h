// The palette builders: each appends one category's prototypes at the back of the palette node's
// children, never loaded and never part of the level.
#pragma once

class Node;

// The palettes' lengths.
constexpr int LEVEL_PALLET_SIZE = 147;
constexpr int BUILDS_PALLET_SIZE = 137;
constexpr int ROCKS_PALLET_SIZE = 62; // 17 from sprites, then the rock files
constexpr int CONSTR_PALLET_SIZE = 14;
constexpr int ITEMS_PALLET_SIZE = 2;
constexpr int BONUSES_PALLET_SIZE = 8;

// The object files of the ROCKS and CONSTR palettes, in palette order (name + ".seria" in the folder).
constexpr const char* ROCK_FOLDER = "Objects/Rocks/";
constexpr const char* ROCK_FILES[] = {
    "rock1",       "rock2",   "rock3",   "rock4",   "rock5",   "rock6",   "rock10",  "rock11",  "rock12",
    "rock13",      "rock14",  "rock15",  "urchin1", "floor1",  "floor2",  "floor4",  "floor5",  "floor6",
    "floor7",      "floor8",  "column1", "column2", "column3", "top1",    "top2",    "top3",    "road_stone1",
    "road_stone2", "stone1",  "stone2",  "stone3",  "stone4",  "stone5",  "stone6",  "stone7",  "stone8",
    "stone9",      "stone10", "stone11", "stone12", "stone13", "stone14", "stone15", "stone16", "stone17",
};
constexpr const char* CONSTRUCTION_FOLDER = "Objects/Construction/";
constexpr const char* CONSTRUCTION_FILES[] = {
    "balka1",    "balka2",    "balka3",  "balka4", "balka5", "balka6", "perecroy1",
    "perecroy2", "perecroy3", "perila1", "roof1",  "roof2",  "wall1",  "wall2",
};

void build_pallet_level(Node& pallet);
void build_pallet_bonuses(Node& pallet);
void build_pallet_rocks(Node& pallet);
void build_pallet_items(Node& pallet);
void build_pallet_constr(Node& pallet);
void build_pallet_builds(Node& pallet);
