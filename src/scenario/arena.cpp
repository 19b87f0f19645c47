/*
 * Measures bodies against the current arena and puts them back when they leave it. g_arena_bounds
 * holds the largest x and y, then the smallest x and y; a non-null g_round_arena replaces that
 * rectangle with a circle. confine_fighter sets a creature's arena_flag the first time is_in_arena
 * accepts it, and return_stray acts only on creatures with that flag. The remaining functions are
 * small measures, ramps and the camera's watch slots, which the scenes call on their own.
 */
#include "scenario/arena.h"

#include "actors/creature.h"
#include "actors/human.h"
#include "core/pm.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scene/camera.h"
#include "scenario/stage.h"
#include "ui/ui_level.h"

#include <cmath>

// The interface's camera iris builds the round arena and keeps it with its other overlays.
Link& g_round_arena = g_ui_level.overlays.round_arena;
Vec2& g_round_arena_centre = g_ui_level.overlays.round_centre;

namespace {

bool fled_npc(const Creature* c) {
    // Attack phase 7 marks a computer pilot as fled; both confinement and return then let it go.
    return is_a(c, NPC_CODE) && c->attack_phase == 7;
}

void set_still(Body* b, const Vec2& p) {
    // Both positions are written, because a gap between them would act as speed.
    b->position() = p;
    b->old_position() = p;
}

} // namespace

bool is_in_arena(const Body* body, bool npc_margin) {
    if (!body) return false;
    const Vec2& p = body->position();
    if (!g_round_arena.is_null()) {
        const float dx = p.x - g_round_arena_centre.x, dy = p.y - g_round_arena_centre.y;
        // Squares are compared to spare a square root. The mesh radius and the computer pilot's
        // margin play no part in the round arena.
        return dx * dx + dy * dy <= ROUND_ARENA_RADIUS * ROUND_ARENA_RADIUS;
    }
    const float hight_x = g_arena_bounds[0], hight_y = g_arena_bounds[1];
    const float low_x = g_arena_bounds[2], low_y = g_arena_bounds[3];
    const float widen = (npc_margin && is_a(body, NPC_CODE)) ? NPC_ARENA_MARGIN : 0.0f;
    // The radius widens the test so that a body counts as inside until its whole circle is past
    // the edge: with a bound of 500, a margin of 100 and a radius of 20 it is outside beyond 620.
    const float r = body->mesh_radius();
    if (hight_x != 0 && p.x > hight_x + widen + r) return false;
    if (hight_y != 0 && p.y > hight_y + widen + r) return false;
    if (low_x != 0 && p.x < low_x - widen - r) return false;
    if (low_y != 0 && p.y < low_y - widen - r) return false;
    return true;
}

void confine_fighter(Node* creature, bool margin) {
    Creature* c = as_creature(creature);
    if (!c || fled_npc(c)) return;
    if (!c->arena_flag) {
        // Entry is judged by the body's edge but the clamp below by its centre. With a bound of
        // 500 and a radius of 20, a creature at 515 counts as entered and is set to 500 in the
        // same call.
        if (!is_in_arena(c, margin)) return;
        c->arena_flag = true;
    }
    Vec2& p = c->position();
    Vec2& q = c->old_position();
    if (!g_round_arena.is_null()) {
        const Vec2 d = p - g_round_arena_centre;
        const float len = d.length();
        // Scales the offset back onto the circle: at distance 350 the factor is 280 / 350 = 0.8.
        // The length is above 280 here, so it can't be zero.
        if (len > ROUND_ARENA_RADIUS) set_still(c, g_round_arena_centre + d.scaled(ROUND_ARENA_RADIUS / len));
        return;
    }
    const float widen = (margin && is_a(c, NPC_CODE)) ? NPC_ARENA_MARGIN : 0.0f;
    const float hight_x = g_arena_bounds[0], hight_y = g_arena_bounds[1];
    const float low_x = g_arena_bounds[2], low_y = g_arena_bounds[3];
    // Only the axis that crossed its bound is written, so a fighter keeps its movement along the
    // wall.
    if (hight_x != 0 && p.x > hight_x + widen) p.x = q.x = hight_x + widen;
    if (hight_y != 0 && p.y > hight_y + widen) p.y = q.y = hight_y + widen;
    if (low_x != 0 && p.x < low_x - widen) p.x = q.x = low_x - widen;
    if (low_y != 0 && p.y < low_y - widen) p.y = q.y = low_y - widen;
}

void return_stray(Node* creature, std::vector<Link>& anchors, int) {
    Creature* c = as_creature(creature);
    if (!c || !c->arena_flag || is_in_arena(c, false) || fled_npc(c)) return;
    if (c->health <= c->health_low || c->m_shock < 0.3f) return;
    c->m_shock = 0.2f;
    Body* nearest = nullptr;
    float best = 0;
    for (const Link& l : anchors) {
        Body* a = as_body(l.get());
        if (!a) continue;
        const float d = (a->position() - c->position()).length();
        if (!nearest || d < best) {
            nearest = a;
            best = d;
        }
    }
    if (!nearest) return;
    // One offset serves the fighter and the things it owns, so they keep their places relative to
    // each other. Previous position and angle are then set equal to the current ones, so the jump
    // adds no speed or spin.
    const Vec2 offset = nearest->position() - c->position();
    std::vector<Node*> owned;
    if (g_sg) g_sg->take_owned(c->m_iId, owned);
    // Records whether the owned list included the creature itself, so that it is moved exactly
    // once.
    bool moved_self = false;
    for (Node* n : owned) {
        Body* b = as_body(n);
        if (!b) continue;
        moved_self = moved_self || b == c;
        b->position() = b->position() + offset;
        b->old_position() = b->position();
        b->old_angle() = b->angle();
    }
    // A creature outside the scene graph (or not its own owner) still goes back itself.
    if (!moved_self) {
        c->position() = c->position() + offset;
        c->old_position() = c->position();
        c->old_angle() = c->angle();
    }
}

void set_arena_square(Node* creature, float size) {
    Body* b = as_body(creature);
    if (!b) return;
    const Vec2 p = b->position();
    // A size of 400 around (1000, 800) gives x from 800 to 1200 and y from 600 to 1000.
    g_arena_bounds[0] = p.x + size / 2;
    g_arena_bounds[1] = p.y + size / 2;
    g_arena_bounds[2] = p.x - size / 2;
    g_arena_bounds[3] = p.y - size / 2;
}

void reset_arena_bounds() {
    g_arena_bounds[0] = LEVEL_HIGHT_X;
    g_arena_bounds[1] = LEVEL_HIGHT_Y;
    g_arena_bounds[2] = LEVEL_LOW_X;
    g_arena_bounds[3] = LEVEL_LOW_Y;
}

float creature_distance(Node* a, Node* b) {
    Body* p = as_body(a);
    Body* q = as_body(b);
    // The huge value makes a missing body read as far away, so callers testing for nearness need
    // no null check of their own.
    if (!p || !q) return 999999.0f;
    return (p->position() - q->position()).length() + 1.0f;
}

Vec2 link_position(const Link& link) {
    Node* n = link.get();
    return n ? world_origin(n) : Vec2(0, 0);
}

void approach_up(float& variable, float target, float rate, float dt) {
    // The minimum stops an overshoot: 0.9 rising to 1 at rate 2 for 0.1 s would reach 1.1 and is
    // held at 1.
    if (variable < target) variable = std::min(variable + rate * dt, target);
}

void approach_down(float& variable, float target, float rate, float dt) {
    if (variable > target) variable = std::max(variable - rate * dt, target);
}

void camera_watch(Node* body) {
    if (!as_body(body)) return;
    // There is no check whether the body is already watched, so a second call takes another slot;
    // camera_unwatch clears them together.
    for (Link& l : g_camera_watch)
        if (l.is_null()) {
            l.set(body);
            return;
        }
    g_camera_watch[0].set(body);
}

void camera_unwatch(Node* body) {
    if (!body) return;
    for (Link& l : g_camera_watch)
        if (!l.is_null() && l.get()->m_iId == body->m_iId) l.set(nullptr);
}

void set_character_on(Node* object, int character_id) {
    // The code check is what makes the static_cast below valid, and it also turns away a null
    // object.
    if (!is_a(object, HUMAN_CODE)) return;
    PM* pm = PM::instance();
    if (!pm) return;
    if (Character* ch = pm->find_character(character_id)) static_cast<Human*>(object)->set_character(ch);
}
