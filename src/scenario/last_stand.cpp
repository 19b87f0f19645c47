/*
 * Turns the time of day into an enemy cap and checks the body table for room, both at
 * BODIES_PER_ENEMY bodies an enemy.
 */
#include "scenario/last_stand.h"

#include "core/node.h"
#include "physics/physics_world.h"

#include <algorithm>
#include <cmath>

int last_stand_cap(float day_time) {
    constexpr int MOST = PHYSICS_BUFFER_SIZE / BODIES_PER_ENEMY;
    // Written as a negation so that NaN lands here too, as well as negative times.
    if (!(day_time >= 0)) return 3;
    const float cap = std::min(float(MOST), (day_time + 1) * 3);
    // Part hours round up: 5.5 gives 19.5, so 20, unless MOST is lower.
    return int(std::ceil(cap));
}

bool room_for_enemy(int bodies_in_use) {
    return bodies_in_use + BODIES_PER_ENEMY <= PHYSICS_BUFFER_SIZE;
}

bool room_for_enemy() {
    return room_for_enemy(g_physics_body_count);
}
