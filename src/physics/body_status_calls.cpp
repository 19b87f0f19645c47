// Stand-in until the status effects and blasts are built (they replace this file): a body attaches
// no effect yet and a blast pushes nothing.
#include "physics/body.h"

bool Body::add_fx(const char*, const char*, const Vec2&, int, float, float*, Body*, float, uint32_t, float,
                  float, float, float, float, float, float, float, bool) {
    return false;
}

bool Body::blast(float, bool) {
    return true;
}
