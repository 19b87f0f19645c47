// Lable: a floating one-line text that fades out over its decay time (real time), may rise at a constant
// speed (game time) and removes itself when its time is up. The options page's hint and the fight's
// number popups use it.
#pragma once

#include "ui/button.h"

#include <cstdint>

class Lable : public Button {
  public:
    static constexpr int CODE = LABLE_CODE;

    Lable();
    // A default label with the button part copied, the decay, shift and alignment; the time left keeps
    // its default.
    Lable(const Lable& other);
    void declare_properties() override;

    // A one-point shape of size 5 at (x, y) with both densities 1, the font, text, colour (the alpha comes
    // from the fade), decay and rise; a label that rises is made static.
    virtual void setup(float x, float y, int font_id, float font_scale, const char* text, float decay,
                       uint32_t color, float shift);
    // Counts down on real time (gone below 0), fades, rises on game time and draws only its text; false
    // when the font is missing.
    bool render() override;

    float m_decay = 99999;
    float m_time_left = 99999;
    float m_shift = 0;
    // 0 left, 1 right, 2 centre.
    int m_render_align = 2;

  private:
    using Button::setup;
};
