// Where a linked object stands, at its final name.
#pragma once

#include "core/link.h"
#include "core/maths.h"

// Stand-in until the arena bounds and camera watch land: the world position of the Link's body; (0, 0)
// without one.
Vec2 link_position(const Link& link);
