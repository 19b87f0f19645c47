// The scenes' side of the menu actions until the profile slots, the script dialogs and the purse land:
// the few operations the menus call, at their final names.
#pragma once

#include <string>

class Dialog;
struct Vec2;

// Stand-in until the profile slots and game start land: they do nothing.
void start_game(int slot);
void show_new_game_slot(int slot);
void show_profile_slot(int slot, const char* name);
// Stand-in until the coins and loot land: pays the price from the front of the purse, the coin that
// reaches it included; false (nothing taken) for an empty purse or one worth less.
bool purse_pay(std::string& coins, float price);
