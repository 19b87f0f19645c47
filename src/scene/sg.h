// The level's scene graph and environment.
#pragma once

#include "core/singleton.h"

class SG : public Singleton<SG> {
  public:
    SG();
    ~SG() override;
};
