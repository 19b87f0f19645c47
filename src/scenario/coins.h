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

// A coin of the coin pit's rain: the letter it adds to the stage's coins, its picture, and the stage
// purse counter it raises (0 gold, 1 silver, 2 copper; -1 none) by how much.
struct PitCoin {
    char letter = 'A';
    std::string sprite;
    int counter = -1;
    int value = 0;
};
// The coin of the band drawn (0, 1 gold; 2, 3 silver; 4, 5 copper, the last one raising no counter) and
// its number n (gold 1..10, silver 12..21, copper 22..30): the letter 'A' + n and the picture of the
// family's n-th coin ("au_07", "ar_01", "ae_09"). A band outside 0..5 is taken as the nearest one.
PitCoin pit_coin(int band, int n);
