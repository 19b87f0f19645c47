// The sound manager.
#pragma once

#include "core/singleton.h"

class Node;

class SX : public Singleton<SX> {
  public:
    SX();
    ~SX() override;

    // Silences every channel and the music (when the window loses the focus).
    void mute_all();
    // Frees the sounds a level kept locked. Stand-in until the sound manager locks sounds: nothing.
    static void unlock_all() {}

    // Plays a sound by name from a source object in a category: volume 0..100 times the volume scale,
    // pitch times the pitch scale when one is given; a looping sound follows the level slot. The result
    // is -1 when nothing was played, else the level slot's value or 1.
    float play_at(int category, const char* name, Node* source, float volume, float pitch, float* level,
                  float* pitch_scale, float volume_scale, bool loop, bool force);
};
