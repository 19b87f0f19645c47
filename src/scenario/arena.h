// The arena of the current level: its bounds, copied from the level, and the test whether an object
// stands inside them.
#pragma once

class Body;

// hight_x, hight_y, low_x, low_y; a bound of 0 is an open side.
struct ArenaBounds {
    float hight_x = 0, hight_y = 0, low_x = 0, low_y = 0;
};
extern ArenaBounds g_arena_bounds;

// True when the body's position and radius lie within the arena bounds; with the margin a computer
// pilot's bounds shrink by 100 on each side.
bool is_in_arena(const Body* body, float npc_margin);
