// Weapon firing: the projectiles of each weapon kind arrive with the weapons; until then a body fires
// nothing.
#include "physics/body.h"

void Body::fire(const Vec2&, float, float) {}
