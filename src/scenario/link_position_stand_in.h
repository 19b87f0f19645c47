// Stand-in until the arena bounds land (scenario/arena.h): the world position of a link's object.
#pragma once

#include "core/link.h"
#include "core/maths.h"

// The world position of the link's object; (0, 0) without one.
Vec2 link_position(const Link& link);
