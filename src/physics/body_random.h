// The engine's seeded generator as the bodies and actors use it; without an engine (tools) the low end
// is given. Tests can script the draws by installing a RandomScript.
#pragma once

#include "engine/engine.h"

// A source of draws in place of the engine's generator, installed by tests; null in the game.
class RandomScript {
  public:
    virtual ~RandomScript() = default;
    virtual int next_int(int lo, int hi) = 0;
    virtual float next_float(float lo, float hi) = 0;
};
extern RandomScript* g_random_script;

inline float random_float(float lo, float hi) {
    if (g_random_script) return g_random_script->next_float(lo, hi);
    return g_engine ? g_engine->random_float(lo, hi) : lo;
}
inline int random_int(int lo, int hi) {
    if (g_random_script) return g_random_script->next_int(lo, hi);
    return g_engine ? g_engine->random_int(lo, hi) : lo;
}
