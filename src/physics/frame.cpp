#include "physics/frame.h"

Frame::Frame() {
    declare_class(this);
}

void Frame::declare_properties() {
    m_classname = "Frame";
    m_code = FRAME_CODE;
}

void Frame::framing() {}
