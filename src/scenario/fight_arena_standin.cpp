#include "scenario/fight_steps.h"

// Stand-ins until the arena's fighter keeping (confine_fighter, return_stray) lands: fighters go free.
void confine_fighter(Node*, bool) {}
void return_stray(Node*, std::vector<Link>&, int) {}
