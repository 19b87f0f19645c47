// A random script whose every draw gives the top of its range.
#pragma once

#include "physics/body_random.h"

namespace test_support {

class TopDraws : public RandomScript {
  public:
    int next_int(int, int hi) override { return hi; }
    float next_float(float, float hi) override { return hi; }
};

} // namespace test_support
