// Whether an object stands inside the arena of the current level (the bounds g_arena_bounds are
// kept with the stage).
#pragma once

class Body;

// True when the body's position and radius lie within the arena bounds (a bound of 0 is an open side);
// with the margin a computer pilot's bounds shrink by 100 on each side.
bool is_in_arena(const Body* body, float npc_margin);
