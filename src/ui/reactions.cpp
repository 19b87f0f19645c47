#include "ui/reactions.h"

// No reaction has an effect yet: score, voices and commentator arrive with the fight interface.
void react(int, Node*, Node*, float, float) {}
