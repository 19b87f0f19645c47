// The particle-effect channels.
#pragma once

#include "core/singleton.h"

class FX : public Singleton<FX> {
  public:
    FX();
    ~FX() override;
    // Steps and draws every effect channel; once per frame from the render pipeline.
    void update();
};
