// The input task: once a frame it reads the mice, the gamepad and the engine's events, moves every
// device's pointer and hands motion, clicks, held buttons, the wheel and the keys to the widgets, the
// profiles and the editor.
#pragma once

#include "core/input_device.h"
#include "core/task.h"

#include <string>

struct InputEvent;
class Gamepad;

// Key state kept by the keyboard handlers. Enter, Escape and Space are held states; the arrow flags
// mark the last key released and stay set until the next release.
// A level starts with all of them clear but Space, which stays as the key is.
extern bool &g_key_shift, &g_key_ctrl, &g_key_alt, &g_key_enter, &g_key_escape, g_key_space;
extern bool &g_key_left, &g_key_up, &g_key_right, &g_key_down;

// The mice read apart are in use (their records start at record 0; the engine's own mouse events
// are then left out, as they come from the same mice).
extern bool g_ri_ready;
// Mice counted at start-up.
extern int g_ri_mouse_count;

class InputTask : public Task {
  public:
    InputTask();
    ~InputTask() override;
    int size() override { return int(sizeof(InputTask)); }
    // Puts the mouse at the screen centre.
    bool start() override;
    void update() override;

    // Finds the mice that can be read apart and makes their records; false (with nothing added)
    // when none can be read, with the reason.
    bool initRI(bool include_system, bool include_rdp, bool include_individual, std::string& reason);
    // Reads the waiting mouse packets; also run at the end of every kernel frame.
    void getRI();
    // Follows the gamepad and hands its stick and buttons to its record.
    void poll_gamepads();
    // Keeps the pointer inside the window while the game has the focus, and lets it go.
    static void capture_mouse();
    static void release_mouse();

    // The keyboard handlers of the engine's key events.
    static void key_down(const InputEvent& event);
    static void key_up(const InputEvent& event);

  private:
    void dispatch(const InputEvent& event);
    void attach_new_mice();

    int m_channel = -1;
    bool m_include_individual = true;
    Gamepad* m_pad = nullptr;
};
