// Destruction of a body, as far as the physics step needs it: the body is marked dying and leaves the
// scene. Debris, explosions and remains arrive with the destruction work.
#include "physics/body.h"

#include "physics/scene_access.h"

void Body::destroy() {
    m_fx_host_state = 2;
    sg_kill(this);
}
