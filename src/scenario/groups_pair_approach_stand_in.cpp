/*
 * Prunes the fighter lists it is given and gives no orders: the functions that take no list ignore
 * their arguments and return true at once.
 */
#include "scenario/groups_pair_approach_stand_in.h"

#include "physics/body.h"

#include <algorithm>

namespace {
void prune(std::vector<Link>& list) {
    // A link whose object is gone or is no Body fails the cast and goes too.
    std::erase_if(list, [](const Link& l) {
        Body* body = dynamic_cast<Body*>(l.get());
        return !body || body->health <= 0;
    });
}
} // namespace

// Stand-ins until the orders and fighter groups land.
bool groups_pair_approach(std::vector<Link>& a, std::vector<Link>& b, float, float, const Vec2*) {
    prune(a);
    prune(b);
    return true;
}
bool fighter_rally_step(Link&, Link&, bool, float, bool) {
    return true;
}
bool duel_step(Link&, Link&, bool, float, bool) {
    return true;
}
bool prune_wave(std::vector<Link>& wave, Link&, bool, float, bool) {
    prune(wave);
    return !wave.empty();
}
bool prune_wave_all(std::vector<Link>& wave, std::vector<Link>& opponents, bool, float, bool) {
    prune(wave);
    // Both sides are pruned before the test, so one emptied side is enough for false.
    prune(opponents);
    return !wave.empty() && !opponents.empty();
}
bool attach_to_object(Node*, int, float, float) {
    return true;
}
