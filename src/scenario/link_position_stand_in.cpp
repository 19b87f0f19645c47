#include "scenario/link_position_stand_in.h"

#include "physics/body.h"

// Stand-in until the arena bounds land.
Vec2 link_position(const Link& link) {
    Body* body = as_body(link.get());
    return body ? body->position() : Vec2(0, 0);
}
