// The bazaar's weapon of the day, until the bazaar hub lands.
#pragma once

#include <string>

class Body;

// Stand-in until the bazaar hub lands: draws the weapon of the day into INT2 (INT10 := 1 when the first
// profile cannot buy it now) and writes its offer text (name and price); builds no icon weapon (null).
Body* make_weapon_of_the_day(std::string& offer_text);
