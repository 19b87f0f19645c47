#include "scene/level_limits.h"

#include "core/log.h"
#include "scene/sg.h"

#include <cmath>

namespace {

void clamp_key(const char* key, float& value, float low, float high) {
    float fixed = value;
    if (!std::isfinite(value))
        fixed = std::fmax(low, std::fmin(high, 0.0f));
    else if (value < low)
        fixed = low;
    else if (value > high)
        fixed = high;
    if (fixed == value) return;
    Log::write(0, 3, "ERROR: level key %s = %g is out of range %g..%g, %g is used.", key, double(value),
               double(low), double(high), double(fixed));
    value = fixed;
}

} // namespace

void sg_clamp_level_keys() {
    // Lengths and positions in pixels: the largest level is a few thousand pixels across.
    constexpr float FAR = 1e7f;
    clamp_key("SIM_HEIGHT", SIM_HEIGHT, 0, FAR);
    clamp_key("SIM_WIDTH", SIM_WIDTH, 0, FAR);
    clamp_key("DAY_TIME", DAY_TIME, -1e4f, 1e4f); // hours, folded into a day where it is used
    clamp_key("CLOUDS_ATITUDE", CLOUDS_ATITUDE, -1e4f, 1e4f);
    clamp_key("CLOUDS_SPRED", CLOUDS_SPRED, 0, FAR);
    clamp_key("CLOUDS_ALPHA", CLOUDS_ALPHA, -1e4f, 1e4f);
    clamp_key("WORLD_RADIUS", WORLD_RADIUS, 1, FAR); // the world wraps at it: never 0
    clamp_key("LOW_ATITUDE", LOW_ATITUDE, -FAR, FAR);
    clamp_key("WIND_FORCE", WIND_FORCE, -FAR, FAR);
    clamp_key("AMBIENT_LIGHT", AMBIENT_LIGHT, -100, 100);
    clamp_key("DAY_SPEED", DAY_SPEED, -1e4f, 1e4f);
    clamp_key("CRITICAL_SHOCK", CRITICAL_SHOCK, 0, 1e9f);
    clamp_key("FAME_EFFECT", FAME_EFFECT, -1e4f, 1e4f);
    clamp_key("CROWD_REACT", CROWD_REACT, -1e4f, 1e4f);
    clamp_key("hight_x", LEVEL_HIGHT_X, -FAR, FAR);
    clamp_key("hight_y", LEVEL_HIGHT_Y, -FAR, FAR);
    clamp_key("low_x", LEVEL_LOW_X, -FAR, FAR);
    clamp_key("low_y", LEVEL_LOW_Y, -FAR, FAR);
    clamp_key("CROWD_BPM", CROWD_BPM, 1, 1e4f); // the crowd's beat lasts 60 / CROWD_BPM seconds
}
