// The sound manager.
#pragma once

#include "core/singleton.h"

class SX : public Singleton<SX> {
  public:
    SX();
    ~SX() override;

    // Silences every channel and the music (when the window loses the focus).
    void mute_all();
};
