#include "physics/body.h"

Body::Body() {
    Body::declare_properties();
}

Body::Body(const Body& other) : Body() {
    *this = other;
}

Body& Body::operator=(const Body& other) {
    if (this == &other) return *this;
    Graphics::operator=(other);
    m_meta = other.m_meta;
    return *this;
}

Body::~Body() = default;

void Body::declare_properties() {
    m_classname = "Body";
    m_code = CODE;
}
