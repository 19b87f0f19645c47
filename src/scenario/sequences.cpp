#include "scenario/sequences.h"

// Stand-in until the cut-scenes and sequences land: no teleport ring is ever shown.
bool teleport_ring_step() {
    return true;
}
