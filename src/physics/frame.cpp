#include "physics/frame.h"

Frame::Frame() {
    Frame::declare_properties();
}

void Frame::declare_properties() {
    m_classname = "Frame";
    m_code = FRAME_CODE;
}

void Frame::framing() {}
