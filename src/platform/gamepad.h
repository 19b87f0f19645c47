// The gamepad through SDL's game controller: the first attached controller, its six axes scaled to
// -1000..1000 with a dead zone of 1 % of the range, and its four face buttons. Controllers plugged in
// or pulled out while the game runs are followed.
#pragma once

#include <string>

struct PadState {
    // x, y, z, rotation x, rotation y, rotation z: left stick, right stick, the two triggers.
    int axis[6] = {};
    // Buttons 0..3 as the game numbers them: the south, east, west and north face buttons.
    bool button[4] = {};
};

class Gamepad {
  public:
    Gamepad() = default;
    ~Gamepad() { close(); }
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Starts SDL's game-controller support; false with the reason when it cannot.
    bool open(std::string& reason);
    // Lets the controller go and stops the support this object started.
    void close();
    // Takes the first attached controller when none is held, drops one that was pulled out.
    // True while one is held.
    bool update();
    bool attached() const { return m_pad != nullptr; }
    std::string name() const;
    // The held controller's state; all zero without one.
    PadState read() const;

  private:
    void* m_pad = nullptr; // SDL_GameController
    bool m_started = false;
};

constexpr int PAD_AXIS_RANGE = 1000;
// 1 % of the axis range on either side of the centre (a dead zone of 100 in ten-thousandths).
constexpr int PAD_DEAD_ZONE = 10;

// An SDL axis value (-32768..32767) in -1000..1000, 0 inside the dead zone.
int pad_axis_value(int raw);
