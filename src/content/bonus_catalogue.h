// The bonus catalogue: the small items of the game built by their item id (gems with their rays, the
// key-stone, consumables and throwing weapons, coin signs, lamps and baskets).
#pragma once

#include "core/maths.h"

class Body;

// The first and last id the bonus catalogue answers; inside that range some ids build nothing.
constexpr int FIRST_BONUS_ID = 24;
constexpr int LAST_BONUS_ID = 183;

// Builds the bonus of the id at the position: a Bonus for the items, a plain Body for the lamps (67,
// 177..179) and baskets (182, 183). The object is shaped and loaded but not in the scene: the caller
// places it, hands it to a machine or deletes it. Null for an id that builds nothing.
Body* create_bonus(const Vec2& position, int id);
