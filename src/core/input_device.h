// The record of one pointing device (a mouse read apart, the engine-fed mouse or the gamepad): its
// bound profile slot, pointer body, motion and buttons, and what it does with them.
#pragma once

#include "core/class_codes.h"
#include "core/link.h"
#include "core/maths.h"

#include <deque>
#include <string>
#include <vector>

class Node;
struct InputEvent;

struct InputDevice {
    enum Kind : int { SYSTEM = 0, MOUSE = 1, GAMEPAD = 2 };

    // The system-mouse record: "Undef.", kind 0, handle 0.
    InputDevice();
    // A name longer than 26 characters keeps its first 25.
    InputDevice(uint32_t handle, const std::string& name, int kind);

    int m_slot = -1; // index into PM's profile list of the profile this device drives
    Link m_cursor;   // the pointer body
    Link m_hover;    // the object under the pointer
    uint32_t m_handle = 0;
    std::string m_devname = "Undef.";
    int m_kind = SYSTEM;
    int m_serial = 0; // drawn when the record is made; tells the device under calibration
    bool m_is_active = false;
    bool m_absolute = true; // engine mouse events carry positions about the screen centre
    bool m_pad = false;     // the record is driven by the gamepad
    Vec2 m_motion;
    Vec2 m_pos;
    float m_wheel = 0;
    bool m_left_down = false, m_right_down = false;
    float m_speed = 3.2f;
    float m_left_pressed_at = 0, m_right_pressed_at = 0;
    bool m_pad_wheel_up = false, m_pad_wheel_down = false;

    // Pointer motion, with m_motion set by the caller.
    void move();
    // Button 1 left, 2 right.
    void button_down(int button);
    void button_up(int button);
    // Wheel, with m_wheel set by the caller.
    void scroll();
    // Joins the game (main menu only, not while calibrating or locked). For the editor the mouse joins
    // over any level, whatever the lock, at the speed it has: no calibration page opens.
    void activate(bool for_editor = false);
    // Leaves the game: out of the active list, no profile, no pointer.
    void deactivate();
    void unbind_slot();
};

// Every device record; record 0 receives the engine's mouse events. A deque, so records added when a
// mouse is plugged in leave the others where they are.
extern std::deque<InputDevice> g_input_devices;
// The devices that joined, in joining order.
extern std::vector<InputDevice*> g_active_devices;
// While set no device can join: set at program start, cleared once the start-up splash has been built.
extern bool g_join_locked;
// Pointers push the camera; loading a level sets it again.
extern bool& g_cursor_scroll;
// The system pointer speed (1..20) the engine-fed mouse is scaled by; the game reads no desktop
// setting, so it stays at the middle.
extern int g_system_mouse_speed;

// Keeps a pointer inside the arena.
void clamp_pointer(InputDevice* device);
// The camera push of the active pointers.
void scroll_view_by_cursors();
// Seconds of the system millisecond timer, the time stamp of button presses.
float input_time();

// The editor is on.
bool input_editor_on();
// The screen centre the engine's mouse is put back to every frame.
Vec2 input_screen_center();
