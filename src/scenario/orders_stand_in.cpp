#include "scenario/orders_stand_in.h"

// Stand-in until the orders and fighter groups land: no order is given.
bool order_approach(const Link&, const Link&, float, float, const Vec2*) {
    return true;
}
