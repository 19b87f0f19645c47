// The level-state variables of the running stage.
#pragma once

// The arena bounds hight_x, hight_y, low_x, low_y copied from the level; 0 leaves a side open.
extern float g_arena_bounds[4];

class STAGE {
  public:
    // Writes the stage variables at level 0, mask 3 (into a crash report).
    static void dump();
};
