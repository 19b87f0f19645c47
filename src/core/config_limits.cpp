#include "core/config_limits.h"

#include "core/config.h"
#include "core/log.h"

#include <cmath>

namespace {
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
} // namespace

void config_clamp() {
    clamp_key("GFX_FRAMERATE", GFX_FRAMERATE, 10.0f, 500.0f, 40.0f);
    clamp_key("CORE_TIMEWRAP", CORE_TIMEWRAP, 0.0f, 10.0f, 1.0f);
}
