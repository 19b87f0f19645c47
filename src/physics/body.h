// Body: the rigid body from which nearly every game object derives. Here only what the scene graph
// needs of it yet: its class name and code, so bodies can be told apart, buffered and joined.
#pragma once

#include "core/node.h"

class Body : public Node {
  public:
    static constexpr int CODE = 0x1f;

    Body();
    Body(const Body& other);
    Body& operator=(const Body& other) = default;
    ~Body() override;

    void declare_properties() override;
};
