#include "scenario/digit_roll_stand_in.h"

// Stand-in until the announcer and digit roll land.
void digit_roll(int, std::vector<Link>&, bool) {}
