// Replica: the text box of speech bubbles, dialog boxes and tooltips, attached to the body that speaks.
#pragma once

#include "physics/body.h"

#include <string>

class Replica : public Body {
  public:
    Replica();
    void declare_properties() override;

    // Attaches the bubble to the speaker with a font, a text and a lifetime in seconds.
    void attach(Body* speaker, int font, const char* text, float lifetime);

    std::string m_text;
    int m_font = 0;
    float m_lifetime = 0;
    int m_maxlength = 0;
    bool m_close_on_click = false;
    // "CLICK_AND_CLOSE": a click removes the box.
    std::string m_name;
};
