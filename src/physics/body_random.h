// The engine's seeded generator as the bodies use it; without an engine (tools) the low end is given.
#pragma once

#include "engine/engine.h"

inline float random_float(float lo, float hi) {
    return g_engine ? g_engine->random_float(lo, hi) : lo;
}
inline int random_int(int lo, int hi) {
    return g_engine ? g_engine->random_int(lo, hi) : lo;
}
