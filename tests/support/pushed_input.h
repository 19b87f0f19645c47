// The hand's keyboard and mouse as the window gives them: every key, character, button and motion goes
// through the engine's window events (SDL's in a drawn run, the same translation headless), so a test
// sees what a player's keyboard and mouse give the game.
#pragma once

#include "engine/engine_backend.h"

#include <cctype>
#include <cmath>
#include <string>

namespace test_support {

// A key pressed and let go (virtual-key code), typing nothing.
inline void press_key(int vk) {
    engine_push_key(vk, true);
    engine_push_key(vk, false);
}

// Latin letters, digits and spaces typed key by key: each key goes down, types its character and comes up.
inline void type_text(const std::string& text) {
    for (char c : text) {
        const int vk =
            std::isalpha(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c)) : c;
        engine_push_key(vk, true);
        engine_push_text(std::string(1, c).c_str());
        engine_push_key(vk, false);
    }
}

// The fractions of a count asked for and not sent yet; a run starts without any.
struct MouseCountRest {
    float x = 0, y = 0;
};
inline MouseCountRest& mouse_count_rest() {
    static MouseCountRest rest;
    return rest;
}

// Mouse motion in whole counts, as a mouse sends it; the fractions a test asks for are kept and sent
// with a later motion, so that a run of small motions adds up to what was asked.
inline void push_mouse_counts(float dx, float dy) {
    float& rest_x = mouse_count_rest().x;
    float& rest_y = mouse_count_rest().y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    rest_x += dx;
    rest_y += dy;
    const float x = std::round(rest_x), y = std::round(rest_y);
    rest_x -= x;
    rest_y -= y;
    if (x != 0 || y != 0) engine_push_mouse_motion(int(x), int(y));
}

// A mouse button (1 left, 2 right) pressed or let go: the left one held down holds the machine's grip
// open.
inline void push_mouse_button(int button, bool down) {
    engine_push_mouse_button(button, down);
}

// A click of a mouse button (1 left, 2 right).
inline void push_click(int button = 1) {
    engine_push_mouse_button(button, true);
    engine_push_mouse_button(button, false);
}

} // namespace test_support
