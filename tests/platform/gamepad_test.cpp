// The gamepad through SDL's game controller, driven by SDL's virtual joystick: axes scaled to
// -1000..1000 with the dead zone, the four face buttons, and a pad pulled out and plugged in again.
#include "platform/gamepad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace gamepad_test {

// The dead zone is 1 % of the range: a stick pushed 5 % or 9 % of the way moves the pointer.
TEST(Gamepad, AxisValuesAreScaledAndTheDeadZoneIsZero) {
    const struct {
        int raw, value;
    } cases[] = {{0, 0},         {300, 0},      {-327, 0},      {328, 10},   {-328, -10},
                 {1639, 50},     {2950, 90},    {-2950, -90},   {3300, 100}, {16384, 500},
                 {-16384, -500}, {32767, 1000}, {-32768, -1000}};
    for (const auto& c : cases) EXPECT_EQ(pad_axis_value(c.raw), c.value) << c.raw;
}

TEST(Gamepad, AVirtualControllerDrivesTheStateAndIsFollowedWhenPulledOut) {
    Gamepad pad;
    std::string reason;
    ASSERT_TRUE(pad.open(reason)) << reason;
    EXPECT_FALSE(pad.update());
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    ASSERT_TRUE(pad.update());
    EXPECT_FALSE(pad.name().empty());

    SDL_JoystickSetVirtualAxis(joy, 0, 16384);
    SDL_JoystickSetVirtualAxis(joy, 1, -32768);
    SDL_JoystickSetVirtualAxis(joy, 2, 300); // inside the dead zone
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_Y, 1);
    ASSERT_TRUE(pad.update());
    PadState s = pad.read();
    EXPECT_EQ(s.axis[0], 500);
    EXPECT_EQ(s.axis[1], -1000);
    EXPECT_EQ(s.axis[2], 0);
    EXPECT_TRUE(s.button[0]);
    EXPECT_FALSE(s.button[1]);
    EXPECT_FALSE(s.button[2]);
    EXPECT_TRUE(s.button[3]);

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    EXPECT_FALSE(pad.update());
    EXPECT_EQ(pad.read().axis[0], 0);

    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    EXPECT_TRUE(pad.update());
    SDL_JoystickDetachVirtual(index);
    pad.close();
}

} // namespace gamepad_test
