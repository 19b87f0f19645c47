// Keeps the level-environment numbers a level file sets inside the ranges the game can work with:
// a huge world radius, gravity of the arena or wind would make the step's numbers overflow.
#pragma once

// Brings each level-environment float into its range (see level_limits.cpp): a value outside it takes
// the nearest bound, with one "ERROR: " line. Ids, colours and switches are left as they are, and the
// cloud counts are bounded by the sky.
void sg_clamp_level_keys();
