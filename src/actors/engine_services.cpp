/*
 * Passes debug lines to the engine and stacks scripted random sources through g_random_script, so
 * nested ones must be destroyed in reverse order.
 */
#include "actors/engine_services.h"

#include <algorithm>
#include <cmath>

void gfx_render_line(float x1, float y1, float x2, float y2, uint32_t color, float depth) {
    if (g_engine) g_engine->gfx_render_line(x1, y1, x2, y2, color, depth);
}

ScriptedDraws::ScriptedDraws() : m_previous(g_random_script) {
    g_random_script = this;
}

ScriptedDraws::~ScriptedDraws() {
    g_random_script = m_previous;
}

double ScriptedDraws::take(double lo, double hi) {
    ++m_draws;
    // std::clamp is undefined when its bounds are reversed.
    if (hi < lo) std::swap(lo, hi);
    if (m_values.empty()) return lo;
    double v = m_values.front();
    m_values.pop_front();
    return std::clamp(v, lo, hi);
}

int ScriptedDraws::next_int(int lo, int hi) {
    // Halves round away from zero: 2.5 drawn from 1..4 gives 3.
    return int(std::lround(take(lo, hi)));
}

float ScriptedDraws::next_float(float lo, float hi) {
    return float(take(lo, hi));
}
