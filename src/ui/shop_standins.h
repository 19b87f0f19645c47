// What the menu actions reach in parts of the interface not built yet: the booster hint's dialog.
#pragma once

#include "core/maths.h"

#include <string>

class Body;

// The dialog of the booster stand's hints.
constexpr int BOOSTER_HINT_DIALOG = 51;
