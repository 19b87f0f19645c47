// The particle-effect channels.
#pragma once

#include "core/singleton.h"

class FX : public Singleton<FX> {
  public:
    FX();
    ~FX() override;
    // Steps and draws every effect channel; once per frame from the render pipeline.
    void update();
    // Frees the effects a level kept locked. Stand-in until the effect channels lock effects: nothing.
    static void unlock_all() {}
};
