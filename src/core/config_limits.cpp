#include "core/config_limits.h"

#include "core/config.h"
#include "core/log.h"

#include <cmath>

namespace {

// The most bodies the physics world holds: no count of bodies needs more.
constexpr int MOST_BODIES = 6000;

void clamp_key(const char* key, float& value, float low, float high, float fallback) {
    float fixed = value;
    if (std::isnan(value))
        fixed = fallback;
    else if (value < low)
        fixed = low;
    else if (value > high)
        fixed = high;
    if (fixed == value) return;
    Log::write(0, 3, "ERROR: %s = %g is out of range %g..%g, %g is used.", key, double(value), double(low),
               double(high), double(fixed));
    value = fixed;
}

void clamp_key(const char* key, int& value, int low, int high) {
    const int fixed = value < low ? low : (value > high ? high : value);
    if (fixed == value) return;
    Log::write(0, 3, "ERROR: %s = %d is out of range %d..%d, %d is used.", key, value, low, high, fixed);
    value = fixed;
}

} // namespace

void config_clamp() {
    clamp_key("GFX_FRAMERATE", GFX_FRAMERATE, 10.0f, 500.0f, 40.0f);
    clamp_key("CORE_TIMEWRAP", CORE_TIMEWRAP, 0.0f, 10.0f, 1.0f);
    // Counts and sizes.
    clamp_key("CORE_CONSTRUCT_TRASHHOLD", CORE_CONSTRUCT_TRASHHOLD, 0, MOST_BODIES);
    clamp_key("CORE_MOUSE_LAST", CORE_MOUSE_LAST, 0, 4); // one of the five mouse key pairs
    clamp_key("DBG_ENEMY_NUM", DBG_ENEMY_NUM, 0, MOST_BODIES);
    clamp_key("PH_JOINT_ITTERATIONS", PH_JOINT_ITTERATIONS, 0, 1000);
    clamp_key("GFX_MAXBURN", GFX_MAXBURN, 0, MOST_BODIES);
    clamp_key("GFX_MAXMOVABLE", GFX_MAXMOVABLE, 0, MOST_BODIES);
    clamp_key("GFX_SCREENBPP", GFX_SCREENBPP, 8, 32);
    clamp_key("GFX_DSCREEN_WIDTH", GFX_DSCREEN_WIDTH, 0, 512); // the distortion mesh takes at least 2
    clamp_key("GFX_DSCREEN_HEIGHT", GFX_DSCREEN_HEIGHT, 0, 512);
    clamp_key("GFX_SCREEN_WIDTH", GFX_SCREEN_WIDTH, 1, 16384);
    clamp_key("GFX_SCREEN_HEIGHT", GFX_SCREEN_HEIGHT, 1, 16384);
}
