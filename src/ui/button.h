// Button: the clickable widget of the menus, with its three sprites, its font and its text.
#pragma once

#include "physics/body.h"

#include <string>

// Stand-in until the interface subsystem builds the widgets: setup keeps the values, nothing is drawn
// and a click does nothing.
class Button : public Body {
  public:
    static constexpr int CODE = BUTTON_CODE;
    Button();
    void declare_properties() override;

    void setup(float x, float y, float width, float height, const char* sprite, const char* focus_sprite,
               const char* click_sprite, int font, float font_scale, const char* name, const char* text);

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
