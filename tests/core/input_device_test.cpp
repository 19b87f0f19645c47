// One input device: how motion is scaled and reaches the pointer and the profile, the long and short
// click, where clicks go while a speech bubble is up, focus changes under the pointer, the arena
// clamp, the camera push, and joining and leaving by identity.
#include "input_support.h"

namespace input_device_test {

using namespace input_test;

namespace {
// Adds nothing to InputTest; it only gives these tests a suite name of their own.
class InputDeviceTest : public InputTest {};
} // namespace

// With a speed of 2, the absolute x of 410 is 10 right of the centre at 400 and moves the pointer
// by 20. A pointer body reduces that to 0.3 of it, which is 6. Relative motion skips the
// subtraction, so (10, -5) becomes (20, -10).
TEST_F(InputDeviceTest, MotionIsScaledByTheDeviceAndSlowedUnderAPointerBody) {
    CORE_MOUSE_OVERALL = 1;
    const struct {
        bool pointer;
        bool absolute;
        Vec2 given, moved;
    } cases[] = {
        {false, true, Vec2(410, 300), Vec2(20, 0)}, // engine events are about the screen centre
        {true, true, Vec2(410, 300), Vec2(6, 0)},
        {false, false, Vec2(10, -5), Vec2(20, -10)},
    };
    for (const auto& c : cases) {
        Node pointer;
        InputDevice d(0, "Simple", InputDevice::MOUSE);
        d.m_speed = 2;
        d.m_absolute = c.absolute;
        if (c.pointer) d.m_cursor.set(&pointer);
        d.m_pos = Vec2(100, 100);
        d.m_motion = c.given;
        d.move();
        EXPECT_FLOAT_EQ(d.m_pos.x - 100, c.moved.x);
        EXPECT_FLOAT_EQ(d.m_pos.y - 100, c.moved.y);
    }
}

// A left release reports 1 when short and 2 when long, a right release 3 and 4. The limit lies
// somewhere between the tested 0.29 and 0.5.
TEST_F(InputDeviceTest, AShortClickIsOneAndALongClickTwoForEitherButton) {
    g_game_dt = 1.0f / 60;
    InputDevice d(0, "Simple", InputDevice::MOUSE);
    d.m_slot = add_profile();
    const struct {
        int button;
        float held;
        const char* up;
    } cases[] = {
        {1, 0.1f, "up(1)"}, {1, 0.29f, "up(1)"}, {1, 0.5f, "up(2)"}, {2, 0.1f, "up(3)"}, {2, 0.5f, "up(4)"}};
    for (const auto& c : cases) {
        calls.clear();
        // The stored press time is then moved back by the wanted duration, so button_up sees a
        // long press without the test waiting.
        d.button_down(c.button);
        (c.button == 1 ? d.m_left_pressed_at : d.m_right_pressed_at) -= c.held;
        d.button_up(c.button);
        EXPECT_EQ(calls, (std::vector<std::string>{c.button == 1 ? "down(1)" : "down(3)", c.up})) << c.held;
        EXPECT_EQ(c.button == 1 ? d.m_left_pressed_at : d.m_right_pressed_at, 0);
    }
}

// While the bubble is up, each press and release pair becomes one click on it, 1 for the left
// button and 0 for the right, and the profile receives no down or up.
TEST_F(InputDeviceTest, ABubbleTakesTheClicksAndAFrozenGameDrivesOnlySteering) {
    ClickNode bubble(&calls, 77);
    // The hook lambda captures nothing and can reach this variable only because it is static. The
    // initialiser runs just once, hence the separate assignment.
    static Node* shown = nullptr;
    shown = &bubble;
    g_widget_hooks.speech_bubble = [] { return shown; };
    g_game_dt = 1.0f / 60;
    InputDevice d(0, "Simple", InputDevice::MOUSE);
    d.m_slot = add_profile();
    d.button_down(1);
    d.button_up(1);
    d.button_down(2);
    d.button_up(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"click(1)", "click(0)"}));

    // A menu holds the game: steering still goes, buttons and the wheel do not.
    shown = nullptr;
    calls.clear();
    // The bubble is already gone, so it is the zero time step alone that stops the buttons and the
    // wheel.
    g_game_dt = 0;
    d.m_absolute = false;
    d.m_motion = Vec2(1, 0);
    d.move();
    d.button_down(1);
    d.button_up(1);
    d.m_wheel = 1;
    d.scroll();
    // Four inputs were given and one call is expected. Only its beginning is compared, which
    // leaves the steering values unchecked.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("steer(", 0), 0u);
}

// Moving from a to b focuses the new object before the old one loses the focus. Staying on the
// same object, or on nothing, calls neither hook.
TEST_F(InputDeviceTest, FocusMovesByIdWhenTheObjectUnderThePointerChanges) {
    ClickNode a(&calls, 11), b(&calls, 12), pointer(&calls, 13);
    static Node* under = nullptr;
    g_scene_graph_hooks.pick = [](const Vec2&, bool) { return under; };
    // The cast is valid because pick returns only a, b or null, and both nodes are ClickNodes.
    g_body_hooks.focus = [](Node* n, InputDevice*) {
        static_cast<ClickNode*>(n)->calls->push_back("focus " + std::to_string(n->m_iId));
    };
    g_body_hooks.unfocus = [](Node* n, InputDevice*) {
        static_cast<ClickNode*>(n)->calls->push_back("unfocus " + std::to_string(n->m_iId));
    };
    InputDevice d(0, "Simple", InputDevice::MOUSE);
    d.m_absolute = false;
    d.m_cursor.set(&pointer);
    const struct {
        Node* under;
        std::vector<std::string> calls;
    } steps[] = {
        {&a, {"focus 11"}},        {&a, {}},      {&b, {"focus 12", "unfocus 11"}},
        {nullptr, {"unfocus 12"}}, {nullptr, {}},
    };
    for (const auto& s : steps) {
        calls.clear();
        under = s.under;
        d.m_motion = Vec2(1, 0);
        d.move();
        EXPECT_EQ(calls, s.calls);
        EXPECT_EQ(d.m_hover.get(), s.under);
    }
    // Without a pointer body nothing is picked.
    InputDevice bare(0, "Simple", InputDevice::MOUSE);
    under = &a;
    calls.clear();
    bare.m_motion = Vec2(1, 0);
    bare.move();
    EXPECT_TRUE(calls.empty());
}

// A bound of 0 means that the side is open. In the second case b[0] = 100 cuts x from 500 to 100,
// while b[1] = 0 lets y stay at 900.
TEST_F(InputDeviceTest, AClosedArenaSideLimitsThePointerAnOpenOneDoesNot) {
    static float bounds[4];
    g_stage_hooks.arena_bounds = []() -> const float* { return bounds; };
    const struct {
        float b[4];
        Vec2 from, to;
    } cases[] = {
        {{100, 50, -100, -50}, Vec2(500, -500), Vec2(100, -50)},
        {{100, 0, 0, -50}, Vec2(500, 900), Vec2(100, 900)},
        {{0, 0, 0, 0}, Vec2(-5000, 5000), Vec2(-5000, 5000)},
    };
    for (const auto& c : cases) {
        std::copy(c.b, c.b + 4, bounds);
        InputDevice d;
        d.m_pos = c.from;
        clamp_pointer(&d);
        EXPECT_EQ(d.m_pos, c.to);
    }
    // A null device must be accepted; the test would crash here otherwise.
    clamp_pointer(nullptr);
}

// Two effects are kept apart: a drift for a single pointer inside the view, which Alt suppresses,
// and a push by the distance beyond the half width of 400, which Alt does not affect.
TEST_F(InputDeviceTest, TheSinglePointerDriftsTheCameraAndPointersOutsideTheViewPushIt) {
    static Vec2 camera;
    g_scene_graph_hooks.camera = [] { return &camera; };
    Node pointer;
    InputDevice d;
    d.m_cursor.set(&pointer);
    g_active_devices.push_back(&d);
    const struct {
        Vec2 pos;
        bool alt;
        Vec2 camera_after, pos_after;
    } cases[] = {
        {Vec2(200, 0), false, Vec2(6, 0), Vec2(200, 0)},
        {Vec2(150, 0), false, Vec2(0, 0), Vec2(150, 0)},
        {Vec2(200, 0), true, Vec2(0, 0), Vec2(200, 0)},
        // Alt held: no drift, but the 100 beyond the half width is pushed.
        {Vec2(500, 0), true, Vec2(100, 0), Vec2(500, 0)},
    };
    for (const auto& c : cases) {
        // Starts each case at the origin, so the expected value is the shift of that case and not
        // a running sum.
        camera = Vec2();
        g_key_alt = c.alt;
        d.m_pos = c.pos;
        scroll_view_by_cursors();
        EXPECT_EQ(camera, c.camera_after) << c.pos.x;
        EXPECT_EQ(d.m_pos, c.pos_after);
    }

    // Two pointers do not drift; one outside pushes, and is brought back inside with the other.
    Node pointer2;
    InputDevice e;
    e.m_cursor.set(&pointer2);
    g_active_devices.push_back(&e);
    // The last case left Alt held, which would suppress the drift by itself and hide the effect of
    // the second pointer.
    g_key_alt = false;
    camera = Vec2();
    d.m_pos = Vec2(200, 0);
    e.m_pos = Vec2(-450, 0);
    scroll_view_by_cursors();
    // -450 lies 50 beyond the half width. The other pointer at 200 would have added 6 if it were
    // alone, so exactly -50 shows that there was no drift.
    EXPECT_EQ(camera, Vec2(-50, 0));
    EXPECT_EQ(e.m_pos, Vec2(-450, 0));
    // Nothing while the camera watches something or the push is off.
    g_scene_graph_hooks.camera_watched = [] { return true; };
    // This is far outside the view, so the unchanged -50 shows that the push was held back.
    e.m_pos = Vec2(-900, 0);
    scroll_view_by_cursors();
    EXPECT_EQ(camera, Vec2(-50, 0));
}

// The first call to activate meets the lock and does nothing. After it opens, three calls create
// two cursors, because a device that has already joined is not added again. As both handles are 0,
// leaving must tell the devices apart by something else.
TEST_F(InputDeviceTest, JoiningNeedsTheLockOpenAndLeavingRemovesThatDeviceOnly) {
    static int cursors = 0;
    cursors = 0;
    g_widget_hooks.set_cursor = [](int, float, bool, const char* sprite, const char*) {
        EXPECT_STREQ(sprite, "cursor_editor");
        ++cursors;
    };
    // The engine-fed mouse and the gamepad both have handle 0.
    g_input_devices.push_back(InputDevice(0, "Simple", InputDevice::MOUSE));
    g_input_devices.push_back(InputDevice(0, "GAMEPAD", InputDevice::GAMEPAD));
    InputDevice& simple = g_input_devices[0];
    InputDevice& pad = g_input_devices[1];
    simple.activate();
    EXPECT_FALSE(simple.m_is_active);
    g_join_locked = false;
    simple.activate();
    simple.activate();
    pad.activate();
    EXPECT_EQ(g_active_devices, (std::vector<InputDevice*>{&simple, &pad}));
    EXPECT_EQ(cursors, 2);

    // Gives the gamepad a profile slot to release: leaving must set m_slot to -1 and bring the
    // number of active slots from 1 to 0.
    m_pm->set_slot(0, new Profile());
    m_pm->activate_slot(0, &pad.m_slot);
    EXPECT_EQ(m_pm->active_slot_count(), 1);
    pad.deactivate();
    EXPECT_EQ(g_active_devices, std::vector<InputDevice*>{&simple});
    EXPECT_TRUE(simple.m_is_active);
    EXPECT_FALSE(pad.m_is_active);
    EXPECT_EQ(pad.m_slot, -1);
    EXPECT_EQ(m_pm->active_slot_count(), 0);

    // No one joins while a calibration runs.
    g_calibration = true;
    // The lock is still open, so only the calibration can refuse the device.
    pad.activate();
    EXPECT_FALSE(pad.m_is_active);
}

// The cut starts above 26 characters, not above 25: a name of 26 stays whole, while one of 27 is
// shortened to 25.
TEST_F(InputDeviceTest, LongNamesAreCutToTwentyFive) {
    EXPECT_EQ(InputDevice(1, std::string(26, 'a'), 1).m_devname, std::string(26, 'a'));
    EXPECT_EQ(InputDevice(1, std::string(27, 'a'), 1).m_devname, std::string(25, 'a'));
    EXPECT_EQ(InputDevice().m_devname, "Undef.");
}

} // namespace input_device_test
