#include "scenario/arena.h"

#include "physics/body.h"

ArenaBounds g_arena_bounds;

bool is_in_arena(const Body* body, float npc_margin) {
    if (!body) return false;
    const ArenaBounds& a = g_arena_bounds;
    float shrink = (npc_margin != 0 && is_a(body, NPC_CODE)) ? 100.0f : 0.0f;
    const Vec2& p = body->position();
    float r = body->mesh_radius();
    // hight_* is the upper-left corner and low_* the lower-right one (y grows downward).
    if (a.hight_x != 0 && p.x - r < a.hight_x + shrink) return false;
    if (a.low_x != 0 && p.x + r > a.low_x - shrink) return false;
    if (a.hight_y != 0 && p.y - r < a.hight_y + shrink) return false;
    if (a.low_y != 0 && p.y + r > a.low_y - shrink) return false;
    return true;
}
