// Button: the clickable widget of the menus, with its three sprites, its font and its text; it takes
// the pointer's focus, clicks and drags, and the keys of its edit box.
#pragma once

#include "physics/body.h"

#include <string>

struct InputEvent;

// Stand-in until the interface subsystem builds the widgets: setup keeps the values, nothing is drawn
// and a click, a drag or a key does nothing.
class Button : public Body {
  public:
    static constexpr int CODE = BUTTON_CODE;
    Button();
    void declare_properties() override;

    void setup(float x, float y, float width, float height, const char* sprite, const char* focus_sprite,
               const char* click_sprite, int font, float font_scale, const char* name, const char* text);
    // Applies the widget's value from the pointer position (sliders are dragged so).
    virtual void apply_value(const Vec2& position, InputDevice* device) {}
    // The edit box's handling of a key-down and a key-up event.
    virtual void edit_char(const InputEvent& event) {}
    virtual void edit_key(const InputEvent& event) {}

    std::string m_name;
    std::string m_text;
    std::string m_focus_sprite;
    std::string m_click_sprite;
    int m_font = 0;
    float m_font_scale = 1.0f;
    float m_width = 0, m_height = 0;
    int m_action = 0;
    int m_maxlength = 0;
    bool m_clickable = false;
};

// The button whose edit box has the keyboard.
extern Link& g_edit_focus;
