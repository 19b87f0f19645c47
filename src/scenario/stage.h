// The level-state variables of the running stage.
#pragma once

class STAGE {
  public:
    // Writes the stage variables at level 0, mask 3 (into a crash report).
    static void dump();
};
