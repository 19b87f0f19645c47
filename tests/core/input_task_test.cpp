// The input task with its back-ends: mice read apart (fed through pipes) each drive their own
// record, a mouse pulled out leaves and one plugged in later gets a record; without readable mice
// the engine's mouse drives record 0 and one line says why; the gamepad (SDL's virtual joystick)
// drives its record; the engine's events reach device 0.
#include "input_support.h"
#include "platform/gamepad.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <linux/input.h>
#include <unistd.h>

namespace input_task_test {

using namespace input_test;

namespace {
struct PipeMouse {
    int fds[2] = {-1, -1};
    PipeMouse() { EXPECT_EQ(pipe(fds), 0); }
    ~PipeMouse() { unplug(); }
    void unplug() {
        if (fds[1] >= 0) ::close(fds[1]);
        fds[1] = -1;
    }
    void send(int type, int code, int value) {
        input_event ev{};
        ev.type = uint16_t(type);
        ev.code = uint16_t(code);
        ev.value = value;
        ASSERT_EQ(::write(fds[1], &ev, sizeof ev), ssize_t(sizeof ev));
    }
    void move(int dx, int dy) {
        if (dx) send(EV_REL, REL_X, dx);
        if (dy) send(EV_REL, REL_Y, dy);
        send(EV_SYN, SYN_REPORT, 0);
    }
    void button(int code, int value) {
        send(EV_KEY, code, value);
        send(EV_SYN, SYN_REPORT, 0);
    }
};

class InputTaskTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        char pattern[] = "/tmp/zarvoleth_input_XXXXXX";
        m_folder = mkdtemp(pattern);
        g_evdev_folder = m_folder;
        CORE_MOUSE_OVERALL = 1;
        g_join_locked = false;
        g_application_hooks.current_level = [] { return "MENUE.seria"; };
    }
    void TearDown() override {
        drop_task();
        InputTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }
    void make_task() {
        m_task = new InputTask();
        m_hold = m_task;
    }
    void drop_task() {
        m_hold = nullptr;
        ManagedObject::collect_garbage();
        m_task = nullptr;
    }

    std::string m_folder;
    InputTask* m_task = nullptr;
    ManagedPtr<Task> m_hold;
};
} // namespace

TEST_F(InputTaskTest, TwoMiceReadApartMoveAndJoinEachOnItsOwn) {
    PipeMouse a, b;
    g_evdev_mice.add(a.fds[0], "Mouse A");
    g_evdev_mice.add(b.fds[0], "Mouse B");
    make_task();
    ASSERT_TRUE(g_ri_ready);
    ASSERT_EQ(g_input_devices.size(), 2u);
    InputDevice& da = g_input_devices[0];
    InputDevice& db = g_input_devices[1];
    EXPECT_EQ(da.m_devname, "Mouse A");
    EXPECT_EQ(db.m_devname, "Mouse B");
    da.m_speed = db.m_speed = 1;

    // A fresh mouse's first packet is relative by its own flag: no jump by the screen centre.
    a.move(5, 2);
    a.move(1, 0);
    b.move(0, -7);
    b.button(BTN_LEFT, 1);
    m_task->getRI();
    EXPECT_EQ(da.m_pos, Vec2(6, 2));
    EXPECT_EQ(db.m_pos, Vec2(0, -7));
    EXPECT_FALSE(da.m_is_active);
    EXPECT_TRUE(db.m_is_active && db.m_left_down);
    EXPECT_EQ(g_active_devices, std::vector<InputDevice*>{&db});

    a.button(BTN_RIGHT, 1);
    b.button(BTN_LEFT, 0);
    m_task->getRI();
    EXPECT_TRUE(da.m_is_active && da.m_right_down);
    EXPECT_FALSE(db.m_left_down);
    EXPECT_EQ(g_active_devices, (std::vector<InputDevice*>{&db, &da}));

    // The engine's own mouse events come from the same mice: they are left out.
    engine_push_event(event(INPUT_MOUSEMOVE, 0, 900, 300));
    m_task->update();
    EXPECT_EQ(da.m_pos, Vec2(6, 2));
}

TEST_F(InputTaskTest, AMousePulledOutLeavesAndOnePluggedInLaterGetsARecord) {
    PipeMouse a, b;
    g_evdev_mice.add(a.fds[0], "Mouse A");
    g_evdev_mice.add(b.fds[0], "Mouse B");
    make_task();
    a.button(BTN_LEFT, 1);
    b.button(BTN_LEFT, 1);
    m_task->getRI();
    ASSERT_EQ(g_active_devices.size(), 2u);

    a.move(3, 0);
    a.unplug();
    m_task->getRI();
    EXPECT_EQ(g_input_devices[0].m_pos.x, 3 * g_input_devices[0].m_speed);
    EXPECT_FALSE(g_input_devices[0].m_is_active);
    EXPECT_EQ(g_active_devices, std::vector<InputDevice*>{&g_input_devices[1]});
    EXPECT_EQ(g_input_devices.size(), 2u);
    EXPECT_NE(m_dir.file_text("client.log").find("Mouse A unplugged."), std::string::npos);

    // Plugged in again: the old record comes back; a new mouse gets a new one.
    PipeMouse again, c;
    g_evdev_mice.add(again.fds[0], "Mouse A");
    g_evdev_mice.add(c.fds[0], "Mouse C");
    m_task->getRI();
    ASSERT_EQ(g_input_devices.size(), 3u);
    EXPECT_EQ(g_input_devices[2].m_devname, "Mouse C");
    again.button(BTN_LEFT, 1);
    c.move(4, 0);
    m_task->getRI();
    EXPECT_TRUE(g_input_devices[0].m_is_active);
    EXPECT_NE(g_input_devices[2].m_pos.x, 0);
    EXPECT_EQ(g_active_devices.size(), 2u);
}

TEST_F(InputTaskTest, WithoutReadableMiceTheEngineMouseIsRecordZeroAndOneLineSaysWhy) {
    const struct {
        bool init_ri;
        std::string folder;
        const char* reason;
    } cases[] = {
        {true, "/nonexistent/zarvoleth/input", "/nonexistent/zarvoleth/input: No such file or directory"},
        {true, "", "No mouse can be read in "},
        {false, "", "CORE_INIT_RI is off."},
    };
    for (const auto& c : cases) {
        CORE_INIT_RI = c.init_ri;
        g_evdev_folder = c.folder.empty() ? m_folder : c.folder;
        std::string before = m_dir.file_text("client.log");
        make_task();
        std::string log = m_dir.file_text("client.log").substr(before.size());
        EXPECT_EQ(level_count(log, "InputTask: not using RI."), 1) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        ASSERT_EQ(g_input_devices.size(), 1u);
        EXPECT_EQ(g_input_devices[0].m_devname, "Simple");
        EXPECT_FALSE(g_ri_ready);
        // Record 0 follows the engine's mouse: a click joins it in the main menu, motion moves it.
        engine_push_event(event(INPUT_MBUTTONDOWN, 1));
        engine_push_event(event(INPUT_MOUSEMOVE, 0, 410, 300));
        engine_push_event(event(INPUT_MBUTTONUP, 1));
        m_task->update();
        InputDevice& d = g_input_devices[0];
        EXPECT_TRUE(d.m_is_active);
        EXPECT_FALSE(d.m_left_down);
        EXPECT_FLOAT_EQ(d.m_pos.x, 10 * 3.2f);
        drop_task();
        EXPECT_TRUE(g_input_devices.empty());
    }
}

// A frame slower than the mouse takes several of its motions at once: each moves the pointer by its own
// step, not by the sum of the steps before it in the frame.
TEST_F(InputTaskTest, SeveralMotionsInOneFrameMoveByTheirSum) {
    CORE_INIT_RI = false;
    make_task();
    ASSERT_EQ(g_input_devices.size(), 1u);
    m_task->update(); // the engine's pointer is where the game puts it
    InputDevice& d = g_input_devices[0];
    const float before = d.m_pos.x;
    for (int i = 0; i < 4; ++i) engine_push_mouse_motion(5, 0);
    m_task->update();
    EXPECT_FLOAT_EQ(d.m_pos.x - before, 20 * 3.2f);
    engine_push_mouse_motion(-3, 0);
    m_task->update();
    EXPECT_FLOAT_EQ(d.m_pos.x - before, 17 * 3.2f);
}

TEST_F(InputTaskTest, TheGamepadDrivesItsRecordAndLeavesWhenPulledOut) {
    make_task();
    ASSERT_EQ(g_input_devices.size(), 1u);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    m_task->poll_gamepads();
    ASSERT_EQ(g_input_devices.size(), 2u);
    InputDevice& pad = g_input_devices[1];
    EXPECT_EQ(pad.m_devname, "GAMEPAD");
    EXPECT_EQ(pad.m_kind, InputDevice::GAMEPAD);
    pad.m_speed = 1;

    // Half deflection: 0.125 of the pad sensitivity; inside the dead zone: nothing.
    GAME_SENSITY_PAD = 15;
    SDL_JoystickSetVirtualAxis(joy, 0, 16384);
    SDL_JoystickSetVirtualAxis(joy, 1, 300);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    m_task->poll_gamepads();
    EXPECT_FLOAT_EQ(pad.m_pos.x, 1.875f);
    EXPECT_FLOAT_EQ(pad.m_pos.y, 0);
    EXPECT_TRUE(pad.m_is_active && pad.m_left_down);

    // The wheel buttons step once per press.
    m_pm->set_slot(0, new RecordingProfile(&calls));
    m_pm->activate_slot(0, &pad.m_slot);
    g_game_dt = 1.0f / 60;
    SDL_JoystickSetVirtualAxis(joy, 0, 0);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_Y, 1);
    m_task->poll_gamepads();
    m_task->poll_gamepads();
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_Y, 0);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_B, 1);
    m_task->poll_gamepads();
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_X, 1);
    m_task->poll_gamepads();
    EXPECT_EQ(calls, (std::vector<std::string>{"wheel(1)", "up(1)", "wheel(-1)", "down(3)"}));

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    m_task->poll_gamepads();
    EXPECT_FALSE(pad.m_is_active);
    EXPECT_TRUE(g_active_devices.empty());
    EXPECT_EQ(g_input_devices.size(), 2u);

    // Plugged in again, it drives the same record.
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    joy = SDL_JoystickOpen(index);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    m_task->poll_gamepads();
    EXPECT_EQ(g_input_devices.size(), 2u);
    EXPECT_TRUE(pad.m_is_active);
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
}

} // namespace input_task_test
