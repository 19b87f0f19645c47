#include "scenario/link_position_stand_in.h"

#include "physics/body.h"

// Stand-in until the arena bounds and camera watch land.
Vec2 link_position(const Link& link) {
    Body* body = dynamic_cast<Body*>(link.get());
    if (!body) return Vec2(0, 0);
    Vec2 p(0, 0);
    body->local_to_world(p);
    return p;
}
