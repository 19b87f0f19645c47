// Slider: the settings bar whose filled length shows a value between a minimum and a maximum, its label
// to the left and the value printed on it. Dragging with a button held sets the value from the pointer
// and applies it through the menu actions (ui/menu_actions.h).
#pragma once

#include "ui/button.h"

#include <string>

class Sprite;

class Slider : public Button {
  public:
    static constexpr int CODE = SLIDER_CODE;

    Slider();
    // A default slider with the button part copied as Button's copy does and the five saved fields; the
    // bar sprite is resolved again by the next load.
    Slider(const Slider& other);
    void declare_properties() override;

    // The bar sprite, then the button's load (an unknown bar sprite is logged and not drawn).
    bool load() override;
    void unload() override;
    // The menu's value, the body, the bar filled to the value, the label left of it and the value on it.
    // Always true.
    bool render() override;
    // The pressed look and the action with the old value, the value from the pointer snapped to its
    // ends, then the action with the new value.
    void apply_value(const Vec2& point, InputDevice* device) override;

    // m_value from a pointer at `point` (a world point, as the devices keep it), clamped to the ends.
    void set_from_pointer(const Vec2& point);
    // The bar's filled fraction, 0..1; 0 for a slider whose ends are equal.
    float fraction() const;

    float m_value = 0;
    float m_min = 0;
    float m_max = 0;
    // The value taken when dragged into the top of the range.
    float m_overmax = 0;
    std::string m_spritename_slider;
    Sprite* m_sprite_slider = nullptr;
};

// The slider's value as printed on it: a tenth-rounded value with 2, 3 or 4 significant digits in fixed
// notation, trailing zeros dropped and the point kept ("50.", "7.5", "1000.").
std::string slider_value_text(float value);
