// Frame: a compound body that holds other bodies in its own frame and collides them as one.
#pragma once

#include "physics/body.h"

class Frame : public Body {
  public:
    Frame();
    Frame(const Frame& other) : Body(other) { declare_class(this); }
    void declare_properties() override;

    // Once per physics step, after the collisions: keeps the held bodies in the frame.
    void framing();
};
