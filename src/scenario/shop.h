// The two ways to spend the first profile's coins: the shop screen, a framed window with the shopkeeper
// and four offers that the scenes step frame by frame on STATE (the menu actions "MINI_SHOP" and
// "MINI_EXIT" buy and leave), and the merchant's weapon of the day bought from the BUY box.
#pragma once

#include <array>

// Weapon prices in coins for the ids 199 + i.
extern const std::array<int, 47> g_shop_prices;
// The rank a player needs for weapon 199 + i (ids 199 to 244; the last weapon, 245, has no entry).
extern const std::array<int, 46> g_weapon_min_rank;
// The weapons the weapon of the day is drawn from.
extern const std::array<int, 34> g_offer_pool;
// The items the shop screen draws its offers from.
extern const std::array<int, 15> g_shop_stock;
// Shop item prices, by id - 24 up to id 53 and by id - 154 from id 184 on.
extern const std::array<int, 46> g_item_prices;
// The item of each slot of the shop screen; 0 is the chest.
extern int (&g_shop_offers)[4];

// The price of a shop item; -1 when the item has none (it is not offered).
int shop_item_price(int id);
// The rank weapon 199 + i needs: 0 without an entry.
int weapon_min_rank(int i);
// Draws the four offers: item 44 first, two (or three) from the stock without repeats, or the chest last.
void draw_shop_offers(int (&offers)[4]);

// One step of the shop screen by STATE; true in the frame it has closed and cleaned up. With the fade
// flag the close waits for the screen to turn black.
bool shop_screen(bool fade);
// Buys weapon 199 + i of the merchant: built on its shelf, then paid; true when bought.
bool shop_buy(int i);
