#include "physics/body.h"

Body::Body() {
    Body::declare_properties();
}

Body::Body(const Body& other) : Body() {
    Node::operator=(other);
}

Body::~Body() = default;

void Body::declare_properties() {
    m_classname = "Body";
    m_code = CODE;
}
