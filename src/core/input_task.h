// The input task: reads the mice and the gamepad each frame and hands their motion to the players.
// This holds its place in the frame and the mouse capture hooks the frame loop calls.
#pragma once

#include "core/link.h"
#include "core/task.h"

#include <vector>

// The record of one pointing device (a mouse or the gamepad).
struct InputDevice {
    Link m_cursor; // the pointer body shown for this device
};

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
