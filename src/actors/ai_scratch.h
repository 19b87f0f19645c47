// What think prepares for the behaviour it calls, valid only until that behaviour returns; and the
// hooks through which thinking reads the stage of the running level.
#pragma once

#include "core/maths.h"
#include "core/link.h"
#include "physics/hooks.h"

#include <vector>

class Body;
class Node;
struct Order;

struct AIScratch {
    Vec2 to_goal;
    float goal_distance = 1;
    Body* target = nullptr;
    Body* weapon = nullptr;
    Vec2 weapon_velocity;
    float weapon_speed = 0;
    Vec2 to_weapon;
    float weapon_distance = 0;
};
extern AIScratch g_ai_scratch;

// Orders every creature gives itself in the coming think; emptied by the AI task each frame.
extern std::vector<Order> g_ai_events;

// The stage's rally target, hover target and enemy fighters are RALLY_TARGET, HOVER_TARGET and
// FighterList (core/stage.h).

// The weapon mounted last on a machine, or null (also for a body that is no machine).
Body* mounted_weapon(Body* machine);
// The arena test lives with the bodies' hooks (g_arena_hooks.in_arena, physics/hooks.h).
