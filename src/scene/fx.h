// The particle-effect channels.
#pragma once

#include "core/singleton.h"

class FX : public Singleton<FX> {
  public:
    FX();
    ~FX() override;
};
