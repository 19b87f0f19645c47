/*
 * Null or empty shop actions, and one shared dialog pointer callers may reassign.
 */
#include "ui/shop_standins.h"

Body* show_coin_purse(const Vec2&, float, const std::string&) {
    return nullptr;
}

void shop_buy(int) {}

Dialog*& stage_dialog() {
    static Dialog* dialog = nullptr;
    return dialog;
}
