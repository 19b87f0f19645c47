// What the menu actions reach in parts of the interface not built yet: the coin purse, the weapon
// shop's purchase, the stage's dialog and the booster hint's dialog.
#pragma once

#include "core/maths.h"

#include <string>

class Body;
class Dialog;

// Stand-in until the dialog panel and coin purse land: shows no purse (null).
Body* show_coin_purse(const Vec2& point, float width, const std::string& coins);
// Stand-in until the shop lands: buys nothing.
void shop_buy(int item);
// Stand-in until the stage vocabulary lands with STAGE_DIALOG: the scenes' own dialog object (null
// until the shop makes it).
Dialog*& stage_dialog();
// The dialog of the booster stand's hints.
constexpr int BOOSTER_HINT_DIALOG = 51;
