/*
 * Supplies the frame-by-frame helpers of a fight held in sections: arena bounds, spawn points, the
 * test that a section is over, the way on and the ramp cannons. Apart from the arena bounds,
 * progress stays with the caller, which passes the turn, ramp, count and timer by reference and
 * must keep them between calls.
 */
#include "scenario/gauntlet.h"

#include "actors/polypod.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/announcer.h"
#include "scenario/arena.h"
#include "scenario/enemy_spawners.h"
#include "scenario/orders.h"
#include "scene/sg.h"

#include <cmath>

void gauntlet_set_bounds(const GauntletBounds& bounds) {
    // Same order as g_arena_bounds. The keep mark is a NaN, which compares unequal even to itself,
    // so only isnan can find it.
    const float sides[4] = {bounds.hight_x, bounds.hight_y, bounds.low_x, bounds.low_y};
    for (int i = 0; i < 4; ++i)
        if (!std::isnan(sides[i])) g_arena_bounds[i] = sides[i];
}

Link gauntlet_spawn_point(const std::vector<Link>& places, int section, int& turn, int first) {
    // With first 4, section 1 and turn 0 this is entry 6, and the next call gives 7; the turn must
    // start as 0 or 1 to stay within the pair.
    const int at = first + 2 * section + turn;
    turn = 1 - turn;
    return at >= 0 && size_t(at) < places.size() ? places[size_t(at)] : Link();
}

bool gauntlet_cleared(int to_spawn, const std::vector<Link>& enemies) {
    return to_spawn <= 0 && enemies.empty();
}

void gauntlet_drop_fallen(const std::vector<Link>& enemies, float lowest) {
    for (const Link& l : enemies)
        if (Body* b = as_body(l.get()); b && b->position().y > lowest) sg_kill(b);
}

bool gauntlet_way_on(int direction, float old_bound, Node* player) {
    transarrow(direction);
    Body* body = as_body(player);
    if (!body) return false;
    const Vec2 at = body->position();
    return direction == 2 ? at.x < old_bound : at.y < old_bound;
}

bool ramp_cannon_step(std::vector<Link>& cannons, const std::vector<Link>& ramps, int& made, int& ramp,
                      float& timer, Node* cannon_neighbour, Node* wheel_neighbour, const RampCannons& rule) {
    prune_group(cannons);
    if (made >= rule.all || timer > 0 || int(cannons.size()) >= rule.most_alive) return false;
    const Link top = ramp >= 0 && size_t(ramp) < ramps.size() ? ramps[size_t(ramp)] : Link();
    Polypod* cannon = build_canon_creature(link_position(top), 1, cannon_neighbour, wheel_neighbour);
    if (cannon) cannons.emplace_back(cannon);
    // A failed build still flips the ramp, counts toward rule.all and restarts the pause.
    ramp = 1 - ramp;
    made += 1;
    timer = rule.pause;
    return cannon != nullptr;
}
