// Stand-in until the orders and fighter groups land (scenario/orders.h): the one order the menu and
// the first fight give, at its final name.
#pragma once

#include "core/link.h"
#include "core/maths.h"

// Sends the creature toward the target when it is farther than the range; true. The stand-in gives no
// order.
bool order_approach(const Link& creature, const Link& target, float range, float weight, const Vec2* point);
