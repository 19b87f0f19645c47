#include "scenario/arena.h"

#include "physics/body.h"
#include "scenario/stage.h"

bool is_in_arena(const Body* body, float npc_margin) {
    if (!body) return false;
    float hight_x = g_arena_bounds[0], hight_y = g_arena_bounds[1];
    float low_x = g_arena_bounds[2], low_y = g_arena_bounds[3];
    float shrink = (npc_margin != 0 && is_a(body, NPC_CODE)) ? 100.0f : 0.0f;
    const Vec2& p = body->position();
    float r = body->mesh_radius();
    // hight_* is the upper-left corner and low_* the lower-right one (y grows downward).
    if (hight_x != 0 && p.x - r < hight_x + shrink) return false;
    if (low_x != 0 && p.x + r > low_x - shrink) return false;
    if (hight_y != 0 && p.y - r < hight_y + shrink) return false;
    if (low_y != 0 && p.y + r > low_y - shrink) return false;
    return true;
}
