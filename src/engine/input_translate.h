// How the window's input events become the game's: SDL key, text, button, motion and wheel events turn
// into events with Windows virtual-key codes, Windows-1251 characters and a pointer that moves by the
// relative motion from where the game last put it. The sdl-gl backend passes every window event
// through it, and the headless backend every event a test pushes, so both give the game the same events.
#pragma once

#include "engine/engine.h"

#include <array>
#include <deque>

union SDL_Event;

class InputTranslator {
  public:
    // Appends the game's events for one SDL event (none for an event the game does not use).
    void translate(const SDL_Event& ev, std::deque<InputEvent>& queue);
    // Where the game puts the pointer; the next motion moves from there.
    void set_mouse_pos(float x, float y) {
        m_mouse_x = x;
        m_mouse_y = y;
    }
    float mouse_x() const { return m_mouse_x; }
    float mouse_y() const { return m_mouse_y; }

  private:
    int flags(int sdl_mods, bool repeat) const;

    float m_mouse_x = 0, m_mouse_y = 0;
    int m_mods = 0; // the modifier keys of the last key event, for the mouse's events
    // The character each key typed when it went down, by scancode: its release carries it too, as a key
    // release does on Windows (the name box acts on the released Enter and Escape).
    std::array<int, 512> m_typed{};
    int m_last_down = -1; // the scancode of the last key pressed, whose text may follow it
};

// The SDL scancode of a virtual-key code (the main keyboard's before the keypad's), or 0.
int scancode_from_vk(int vk);
