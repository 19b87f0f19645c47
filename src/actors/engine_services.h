// What the actors ask of the engine: random draws (random_int, both ends included; random_float) and the
// lines of the creature debug view. ScriptedDraws lets a test decide every draw.
#pragma once

#include "physics/body_random.h"

#include <cstdint>
#include <deque>

// Draws a line in screen coordinates in the current frame; nothing without an engine.
void gfx_render_line(float x1, float y1, float x2, float y2, uint32_t color, float depth);

// Installed for its lifetime: each draw takes the next scripted value, clamped into the asked range;
// once the script runs out, the low end of the range is given.
class ScriptedDraws : public RandomScript {
  public:
    ScriptedDraws();
    ~ScriptedDraws() override;
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    void push(double value) { m_values.push_back(value); }
    int next_int(int lo, int hi) override;
    float next_float(float lo, float hi) override;
    int draws() const { return m_draws; }

  private:
    double take(double lo, double hi);

    RandomScript* m_previous = nullptr;
    std::deque<double> m_values;
    int m_draws = 0;
};
