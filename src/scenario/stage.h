// The level-state variables of the running stage.
#pragma once

#include "core/link.h"

class Node;

// The arena bounds hight_x, hight_y, low_x, low_y copied from the level; 0 leaves a side open.
extern float g_arena_bounds[4];

// The body that rally orders head for while it is set; the level script points it.
extern Link RALLY_TARGET;
// Its target, or null (what the creatures' thinking asks for).
Node* rally_target();

class STAGE {
  public:
    // Writes the stage variables at level 0, mask 3 (into a crash report).
    static void dump();
};
