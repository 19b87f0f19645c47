/*
 * Provides the menu's game and slot calls as empty bodies, and a purse that pays coin by coin.
 */
#include "scenario/menu_scene_standins.h"

#include "core/maths.h"
#include "scenario/stage.h"
#include "ui/dm.h"

void start_game(int) {}
void show_new_game_slot(int) {}
void show_profile_slot(int, const char*) {}

// Each character is one coin. With coins worth 1, 2 and 5, a price of 2 takes the first two, and
// the surplus 1 is not given back.
bool purse_pay(std::string& coins, float price) {
    float sum = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
        sum += purse_value(coins.substr(i, 1));
        if (sum >= price) {
            coins.erase(0, i + 1);
            return true;
        }
    }
    return false;
}
