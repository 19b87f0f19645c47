#include "ui/button.h"

Link g_edit_focus;

Button::Button() {
    m_savable = false;
    Button::declare_properties();
}

void Button::declare_properties() {
    m_classname = "Button";
    m_code = BUTTON_CODE;
}
