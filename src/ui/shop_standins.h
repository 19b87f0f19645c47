// What the menu actions reach in parts of the interface not built yet: the weapon shop's purchase and
// the booster hint's dialog.
#pragma once

#include "core/maths.h"

#include <string>

class Body;

// Stand-in until the shop lands: buys nothing.
void shop_buy(int item);
// The dialog of the booster stand's hints.
constexpr int BOOSTER_HINT_DIALOG = 51;
