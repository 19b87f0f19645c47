// Money in two forms: the purse, a string of coin letters in the profile that the shop and the menus
// spend, and coin objects on the field that fly out of hit machines and prize showers.
#pragma once

#include "core/maths.h"

#include <string>

// The most coins one prize shower scatters (the body table is finite).
constexpr int LOOT_COIN_CAP = 200;
// The most coins one drop scatters.
constexpr int DROP_COIN_CAP = 30;

// Pays the price from the front of the purse: the coins counted until their worth reaches it (that one
// included) are removed. False, nothing taken, for an empty purse or one worth less; a price of 0 or
// less is paid with nothing.
bool purse_pay(std::string& coins, float price);
// Scatters coins worth about the amount (up to 1 + randomness times it) around the point, flying along
// the direction: mode 0 random coins, 1 copper, 2 silver, 3 gold (the largest that fits the budget left).
// At most 30 coins; the value dropped (also added to STAGE_GOLD). Another mode drops nothing.
int drop_coins(const Vec2& point, const Vec2& direction, float amount, float spread, float angle_spread,
               float speed_spread, float randomness, bool pop_out, int mode);
// A shower of random coins popping up at the speed, with a bang and a cheer; at most LOOT_COIN_CAP coins.
void drop_loot(const Vec2& point, float speed, int amount, float spread, float speed_spread,
               float randomness);
