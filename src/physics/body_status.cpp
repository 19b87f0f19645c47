// The status simulation of a body as far as the physics step needs it: the attached-effect list, the
// permanent effects and the help bubble arrive with the status effects.
#include "physics/body.h"

void Body::update_effects() {}

void Body::update_status() {}

void Body::init_effects() {}

void Body::release_effects() {
    m_fx.clear();
}

void Body::expire_effects() {}

void Body::show_help(int, bool) {}

void Body::spark(float, int) {}
