#include "core/config_limits.h"

#include "core/config.h"
#include "core/log.h"

#include <cmath>
#include <cstring>

namespace {

// The most bodies the physics world holds: no count of bodies needs more.
constexpr double MOST_BODIES = 6000;

// The range of every number key, from what the key means: a factor, a speed or a force of the game
// is never negative and stays far below what would overflow once it is multiplied through a step;
// a count never exceeds what the game can hold.
constexpr ConfigRange kRanges[] = {
    {"CORE_FX", 0, 10},             // amount of visual effects, 1 in full
    {"CORE_IRATE", 0, 1e7},         // hit power that wakes a sleeping body
    {"CORE_DRATE", 0, 1e4},         // rest threshold, a squared distance
    {"CORE_TIMEWRAP", 0, 10},       // time scale of the step
    {"CORE_SIM_TRASHHOLD", 1, 1e5}, // grid of the simulated area, in pixels
    {"CORE_CONSTRUCT_TRASHHOLD", 0, MOST_BODIES},
    {"CORE_SUBTEXT_TIMEOUT", 0, 100},  // reading-time factor
    {"CORE_MOUSE_OVERALL", -100, 100}, // mouse sensitivity; below 0 turns the mouse round
    {"CORE_MOUSE_WHEEL", -100, 100},
    {"CORE_MOUSE_SPEED0", 0, 1000}, // calibrated mouse speeds
    {"CORE_MOUSE_SPEED1", 0, 1000},
    {"CORE_MOUSE_SPEED2", 0, 1000},
    {"CORE_MOUSE_SPEED3", 0, 1000},
    {"CORE_MOUSE_SPEED4", 0, 1000},
    {"CORE_MOUSE_LAST", 0, 4}, // one of the five mouse key pairs
    {"GAME_MODE", 0, 100},
    {"GAME_HAMMER_SCORE", 0, 1e9},
    {"GAME_SPEEDCLIP_MOUSE", 0, 1e5}, // speed caps, pixels per second
    {"GAME_SPEEDCLIP_PAD", 0, 1e5},
    {"GAME_SENSITY_PAD", 0, 1e4},
    {"DBG_LOG_DEPTH", 0, 100}, // below 0 nothing but errors would be written
    {"DBG_DENSITY_HAMMER", 0, 1e4},
    {"DBG_DENSITY_SWORD", 0, 1e4},
    {"DBG_DENSITY_CHAIN", 0, 1e4},
    {"DBG_DENSITY_MACE", 0, 1e4},
    {"DBG_LENGTH_HAMMER", 0, 1e4},
    {"DBG_ENEMY_NUM", 0, MOST_BODIES},
    {"DBG_HEALTH", 0, 1e9},
    {"AI_ESCAPE_RADIUS", 0, 1e5},
    {"AI_ATTACK_RADIUS", 0, 1e5},
    {"AI_AVOID_END", 0, 1e4},
    {"AI_AVOID_START", 0, 1e4},
    {"PH_G", -1e4, 1e4}, // gravity; below 0 things fall up
    {"PH_THRUST_PC", 0, 1e9},
    {"PH_THRUST_NPC", 0, 1e9},
    {"PH_THRUST_HUMAN", 0, 1e9},
    {"PH_RESIST_NPC", 0, 1e5}, // drag, times the speed squared
    {"PH_RESIST_PC", 0, 1e5},
    {"PH_FAKEFORCE", 0, 1e9},
    {"PH_JOINT_TRASHHOLD", 0, 1e4},
    {"PH_JOINT_ITTERATIONS", 0, 1000}, // relaxation passes per step
    {"PH_JOINT_STRENGTH", 0, 1e4},
    {"SFX_VOLUME", 0, 1},
    {"SFX_VOLUME_MUSIC", 0, 1},
    {"GFX_MAXBURN", 0, MOST_BODIES},
    {"GFX_MAXMOVABLE", 0, MOST_BODIES},
    {"GFX_SCREENBPP", 8, 32},
    {"GFX_DSCREEN_WIDTH", 0, 512}, // the distortion mesh takes at least 2
    {"GFX_DSCREEN_HEIGHT", 0, 512},
    {"GFX_BLOOM_OPACITY", 0, 1},
    {"GFX_FRAMERATE", 10, 500}, // the step cap and the performance factor divide by it and by it - 4
    {"GFX_SCREEN_WIDTH", 1, 16384},
    {"GFX_SCREEN_HEIGHT", 1, 16384},
};

// The built-in value of a float key, for a value that is no number at all.
float built_in_float(const char* key) {
    static const struct {
        const char* key;
        float value;
    } kBuiltIn[] = {
#define CONFIG_NUMBER_ONLY(kind, name, value) CONFIG_NUMBER_ONLY_##kind(name, value)
#define CONFIG_NUMBER_ONLY_Float(name, value) {#name, value},
#define CONFIG_NUMBER_ONLY_Int(name, value)
#define CONFIG_NUMBER_ONLY_Bool(name, value)
#define CONFIG_NUMBER_ONLY_String(name, value)
        CONFIG_KEYS(CONFIG_NUMBER_ONLY)
#undef CONFIG_NUMBER_ONLY_String
#undef CONFIG_NUMBER_ONLY_Bool
#undef CONFIG_NUMBER_ONLY_Int
#undef CONFIG_NUMBER_ONLY_Float
#undef CONFIG_NUMBER_ONLY
    };
    for (const auto& b : kBuiltIn)
        if (std::strcmp(b.key, key) == 0) return b.value;
    return 0.0f;
}

void clamp_float(const ConfigRange& r, float& value) {
    const float low = float(r.low), high = float(r.high);
    float fixed = value;
    if (!std::isfinite(value))
        fixed = built_in_float(r.key);
    else if (value < low)
        fixed = low;
    else if (value > high)
        fixed = high;
    if (fixed == value) return;
    Log::write(0, 3, "ERROR: %s = %g is out of range %g..%g, %g is used.", r.key, double(value), double(low),
               double(high), double(fixed));
    value = fixed;
}

void clamp_int(const ConfigRange& r, int& value) {
    const int low = int(r.low), high = int(r.high);
    const int fixed = value < low ? low : (value > high ? high : value);
    if (fixed == value) return;
    Log::write(0, 3, "ERROR: %s = %d is out of range %d..%d, %d is used.", r.key, value, low, high, fixed);
    value = fixed;
}

} // namespace

const ConfigRange* config_range(const char* key) {
    for (const ConfigRange& r : kRanges)
        if (std::strcmp(r.key, key) == 0) return &r;
    return nullptr;
}

void config_clamp() {
    for (int i = 0; i < g_config_key_count; ++i) {
        const ConfigKey& k = g_config_keys[i];
        if (k.kind != ConfigKind::Int && k.kind != ConfigKind::Float) continue;
        const ConfigRange* r = config_range(k.key);
        if (!r) continue; // every number key has a range; a test holds the table to that
        if (k.kind == ConfigKind::Int)
            clamp_int(*r, *static_cast<int*>(k.value));
        else
            clamp_float(*r, *static_cast<float*>(k.value));
    }
}
