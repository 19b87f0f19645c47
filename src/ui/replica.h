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
    // Stand-in until dialogs are built: runs no dialog result yet, only removes the box.
    void close(bool result);
    // Stand-in until the rich-text box is built: a speech bubble is a dark panel with its text in plain
    // letters above its speaker; a box without a speaker draws nothing yet.
    bool render() override;

    std::string m_text;
    int m_font = 0;
    float m_lifetime = 0;
    int m_maxlength = 0;
    bool m_close_on_click = false;
    // "CLICK_AND_CLOSE": a click removes the box.
    std::string m_name;
    bool m_centered = false;
    int m_portray = 0;
    int m_background = 0;
};

// The speech bubble being shown; while it holds one every mouse-button release goes to it.
extern Link& g_speech_bubble;
