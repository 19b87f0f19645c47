#include "scenario/arena.h"

#include "physics/body.h"
#include "scenario/stage.h"
#include "ui/ui_level.h"

// The interface's camera iris builds the round arena and keeps it with its other overlays.
Link& g_round_arena = g_ui_level.overlays.round_arena;
Vec2& g_round_arena_centre = g_ui_level.overlays.round_centre;

bool is_in_arena(const Body* body, bool npc_margin) {
    if (!body) return false;
    const Vec2& p = body->position();
    if (!g_round_arena.is_null()) {
        const float dx = p.x - g_round_arena_centre.x, dy = p.y - g_round_arena_centre.y;
        return dx * dx + dy * dy <= ROUND_ARENA_RADIUS * ROUND_ARENA_RADIUS;
    }
    const float hight_x = g_arena_bounds[0], hight_y = g_arena_bounds[1];
    const float low_x = g_arena_bounds[2], low_y = g_arena_bounds[3];
    const float widen = (npc_margin && is_a(body, NPC_CODE)) ? 100.0f : 0.0f;
    const float r = body->mesh_radius();
    if (hight_x != 0 && p.x > hight_x + widen + r) return false;
    if (hight_y != 0 && p.y > hight_y + widen + r) return false;
    if (low_x != 0 && p.x < low_x - widen - r) return false;
    if (low_y != 0 && p.y < low_y - widen - r) return false;
    return true;
}
