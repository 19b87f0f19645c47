#include "ui/button.h"

#include "ui/ui_level.h"

Link& g_edit_focus = g_ui_level.edit_focus;

Button::Button() {
    m_savable = false;
    Button::declare_properties();
}

void Button::declare_properties() {
    m_classname = "Button";
    m_code = CODE;
}

void Button::setup(float x, float y, float width, float height, const char* sprite, const char* focus_sprite,
                   const char* click_sprite, int font, float font_scale, const char* name, const char* text) {
    position() = Vec2(x, y);
    old_position() = Vec2(x, y);
    m_width = width;
    m_height = height;
    m_spritename = sprite ? sprite : "";
    m_focus_sprite = focus_sprite ? focus_sprite : "";
    m_click_sprite = click_sprite ? click_sprite : "";
    m_font = font;
    m_font_scale = font_scale;
    m_name = name ? name : "";
    m_text = text ? text : "";
    m_gui = true;
}
