// Whether an object stands inside the arena of the current level: the rectangle of the bounds
// g_arena_bounds (kept with the stage), or the round arena while a scene has one.
#pragma once

#include "core/link.h"
#include "core/maths.h"

class Body;

// The round arena: while the link holds an object, the arena is the circle of ROUND_ARENA_RADIUS
// around g_round_arena_centre and the rectangle is not used. The scene that builds it sets both.
extern Link& g_round_arena;
extern Vec2& g_round_arena_centre;
constexpr float ROUND_ARENA_RADIUS = 280.0f;

// True when the body's circle (position and mesh radius) still touches the arena rectangle: hight_x
// and hight_y are its largest x and y, low_x and low_y its smallest, and a bound of 0 leaves that
// side open. With the margin a computer pilot's rectangle is 100 larger on each side. With a round
// arena: true when the body's position lies within its radius of the centre.
bool is_in_arena(const Body* body, bool npc_margin);
