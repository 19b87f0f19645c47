#include "scenario/calm_crowd_stand_in.h"

// Stand-in until the crowd lands.
void calm_crowd(bool) {}
