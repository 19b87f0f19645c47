#include "scenario/drop_loot_stand_in.h"

// Stand-in until the coins and loot land.
void drop_loot(const Vec2&, float, int, float, float, float) {}
