// The input task: reads the mice and the gamepad each frame and hands their motion to the players.
// This holds its place in the frame and the mouse capture hooks the frame loop calls.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/task.h"

#include <string>
#include <vector>

// The record of one pointing device (a mouse or the gamepad).
struct InputDevice {
    Link m_cursor;                    // the pointer body shown for this device
    std::string m_devname = "Undef."; // "Simple" for the fallback mouse, "GAMEPAD" for a gamepad
    int m_kind = 0;                   // 0 system-mouse record, 1 mouse, 2 gamepad
    int m_serial = 0;                 // tells the device under calibration
    bool m_is_active = false;
    bool m_absolute = true;
    Vec2 m_motion;
    float m_speed = 3.2f;
    // Leaves the game. Stand-in until the input task is built: leaves the active list.
    void deactivate();
};

// The system's pointer speed (1..20).
extern int g_system_mouse_speed;

// The devices that joined the game, in joining order.
extern std::vector<InputDevice*> g_active_devices;

class InputTask : public Task {
  public:
    InputTask();
    ~InputTask() override;
    int size() override { return int(sizeof(InputTask)); }
    // Puts the mouse at the screen centre.
    bool start() override;
    void update() override;

    // Reads the buffered raw mouse input (once per kernel frame).
    void getRI();
    // Keeps the pointer inside the window while the game has the focus, and lets it go.
    static void capture_mouse();
    static void release_mouse();

  private:
    int m_channel = -1;
};
