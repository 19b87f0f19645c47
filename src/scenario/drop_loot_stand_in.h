// A prize shower of coins, at its final name.
#pragma once

struct Vec2;

// Stand-in until the coins and loot land: nothing falls.
void drop_loot(const Vec2& point, float speed, int amount, float position_spread, float speed_spread,
               float randomness);
