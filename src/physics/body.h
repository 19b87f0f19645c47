// Body: the rigid body from which nearly every game object derives. Here only what the scene graph
// needs of it yet: a drawable with its class name and code, the material bits that pick the window
// onto the level backgrounds, and the flag that draws it over everything.
#pragma once

#include "scene/graphics.h"

class Body : public Graphics {
  public:
    static constexpr int CODE = 0x1f;

    Body();
    Body(const Body& other);
    Body& operator=(const Body& other);
    ~Body() override;

    void declare_properties() override;

    int m_meta = 1;          // material and behaviour bits
    bool m_superlay = false; // drawn after everything else of the frame; not saved
};
