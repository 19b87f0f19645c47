// One player's saved state.
#pragma once

#include "core/maths.h"

#include <string>

class Profile {
  public:
    virtual ~Profile() = default;
    std::string m_name;
    // The level file the campaign continues with.
    std::string m_level_file;

    // Stand-in input operations until the profile services are built: they do nothing yet.
    // The device's motion this frame (kind: the device kind).
    virtual void steer(const Vec2& motion, int kind) {}
    // Buttons: 1 left, 3 right pressed and held; released 1 / 2 short / long left, 3 / 4 right.
    virtual void button_down(int kind) {}
    virtual void button_held(int kind) {}
    virtual void button_up(int kind) {}
    virtual void wheel(float delta) {}
    virtual void key_down(int key) {}
    virtual void key_up(int key) {}
};
