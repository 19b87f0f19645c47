// The scoreboards' digit wheels, at their final name.
#pragma once

#include "core/link.h"

#include <vector>

// Stand-in until the announcer and digit roll land: the wheels stay as they are.
void digit_roll(int value, std::vector<Link>& wheels, bool forward);
