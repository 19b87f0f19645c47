// Slider: the widget that sets a value by dragging.
#pragma once

#include "ui/button.h"

// Stand-in until the interface subsystem builds the widgets: the value only.
class Slider : public Button {
  public:
    static constexpr int CODE = 0x12001f;
    Slider() {
        m_classname = "Slider";
        m_code = CODE;
    }
    float m_value = 0;
};
