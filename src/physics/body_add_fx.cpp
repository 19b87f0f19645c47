// Stand-in until the status effects are built (they replace this file): a body attaches no effect yet.
#include "physics/body.h"

bool Body::add_fx(const char*, const char*, const Vec2&, int, float, float*, Body*, float, uint32_t, float,
                  float, float, float, float, float, float, float, bool) {
    return false;
}
