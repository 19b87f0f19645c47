// Button: the widget body that takes the pointer's focus, clicks and drags, and the keys of its
// edit box.
#pragma once

#include "physics/body.h"

struct InputEvent;

// Stand-in until the widgets are built: a body of the widget class that does nothing yet.
class Button : public Body {
  public:
    Button();
    void declare_properties() override;
    // Applies the widget's value from the pointer position (sliders are dragged so).
    virtual void apply_value(const Vec2& position, InputDevice* device) {}
    // The edit box's handling of a key-down and a key-up event.
    virtual void edit_char(const InputEvent& event) {}
    virtual void edit_key(const InputEvent& event) {}
};

// The button whose edit box has the keyboard.
extern Link g_edit_focus;
