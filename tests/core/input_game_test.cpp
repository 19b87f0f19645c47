// The input in the shipped main menu with the scene's, the bodies', the widgets', the scenario's and
// the editor's own hooks: a click joins device 0 and gives it its pointer body, the pointer moves,
// a widget under it takes the focus and the click, and the pointer pushes the camera; the same with
// a gamepad. The game itself, started headless without readable mice, runs on the engine's mouse.
#include "input_support.h"

#include "app/entry.h"
#include "core/script_id.h"
#include "platform/instance_lock.h"
#include "scenario/scenario_input.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sprite.h"
#include "ui/button.h"

#include <SDL2/SDL.h>
#include <array>
#include <filesystem>

namespace input_game_test {

using namespace input_test;

namespace {
// A widget that records the pointer's visits and clicks.
class StubWidget : public Button {
  public:
    std::vector<std::string>* calls = nullptr;
    void focus(InputDevice*) override { calls->push_back("focus"); }
    void unfocus(InputDevice*) override { calls->push_back("unfocus"); }
    void click(bool, InputDevice*) override { calls->push_back("click"); }
};

class InputInTheMenu : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_TRUE(m_dir.copy_shipped({"media.script", "Media", "Data/Levels/MENUE.seria"}));
        m_resources = std::make_unique<ResourceManager>("media.script");
        m_saved_resources = g_resources;
        g_resources = m_resources.get();
        m_sg = std::make_unique<SG>();
        sg_reset_level_defaults();
        ASSERT_TRUE(sg_read_level("MENUE.seria"));
        ASSERT_TRUE(m_sg->load());
        // The game's own wiring below the application: the devices join without a calibration.
        m_hooks->restore();
        g_application_hooks.set_calibration = nullptr;
        g_application_hooks.open_pause = nullptr;
        g_application_hooks.close_pause = nullptr;
        g_current_level = "MENUE.seria";
        g_application_hooks.current_level = [] { return g_current_level.c_str(); };
        // The scenario lets devices join once the menu stands.
        g_join_locked = false;
        CORE_MOUSE_OVERALL = 1;
        // The fresh level's view: the camera at the origin shown at the screen centre.
        g_camera_translation = g_view_center - g_camera;
        g_evdev_folder = "/nonexistent/zarvoleth/input";
        m_task = new InputTask();
        m_hold = m_task;
        m_widget = new StubWidget();
        m_widget->calls = &calls;
        m_widget->set_shape(30, 0, 20, 20, 0, 0, 4);
        m_widget->m_help_index = 1;
        ASSERT_TRUE(m_sg->add(m_widget));
    }
    void TearDown() override {
        m_hold = nullptr;
        ManagedObject::collect_garbage();
        m_sg.reset();
        g_resources = m_saved_resources;
        m_resources.reset();
        sg_reset_level_defaults();
        g_current_level.clear();
        InputTest::TearDown();
    }
    // The pointer of a device, its sprite name and position.
    static Body* pointer(const InputDevice& d) { return static_cast<Body*>(d.m_cursor.get()); }

    std::unique_ptr<ResourceManager> m_resources;
    ResourceManager* m_saved_resources = nullptr;
    std::unique_ptr<SG> m_sg;
    InputTask* m_task = nullptr;
    ManagedPtr<Task> m_hold;
    StubWidget* m_widget = nullptr;
};
} // namespace

TEST_F(InputInTheMenu, TheEngineMouseJoinsMovesClicksAWidgetAndPushesTheCamera) {
    ASSERT_EQ(g_input_devices.size(), 1u);
    InputDevice& d = g_input_devices[0];
    EXPECT_EQ(d.m_devname, "Simple");
    engine_push_event(event(INPUT_MBUTTONDOWN, 1));
    engine_push_event(event(INPUT_MBUTTONUP, 1));
    m_task->update();
    ASSERT_TRUE(d.m_is_active);
    ASSERT_NE(pointer(d), nullptr);
    EXPECT_EQ(pointer(d)->m_spritename, "cursor_editor_0");
    EXPECT_NE(pointer(d)->m_sprite, nullptr);
    EXPECT_EQ(m_dir.errors().find("ERROR"), std::string::npos);

    // 31.25 to the right: 3.2 for the engine's mouse, 0.3 under a pointer body: 30 units.
    engine_push_event(event(INPUT_MOUSEMOVE, 0, 400 + 31.25f, 300));
    m_task->update();
    EXPECT_NEAR(d.m_pos.x, 30, 1e-3);
    EXPECT_EQ(pointer(d)->m_state->m_pos, d.m_pos);
    EXPECT_EQ(d.m_hover.get(), m_widget);
    engine_push_event(event(INPUT_MBUTTONDOWN, 1));
    engine_push_event(event(INPUT_MBUTTONUP, 1));
    m_task->update();
    EXPECT_EQ(calls, (std::vector<std::string>{"focus", "click"}));

    // Away from the widget and far to the right: the camera follows.
    engine_push_event(event(INPUT_MOUSEMOVE, 0, 400 + 500, 300));
    m_task->update();
    EXPECT_EQ(calls.back(), "unfocus");
    EXPECT_GT(g_camera.x, 0);
    EXPECT_EQ(g_camera.y, 0);
}

TEST_F(InputInTheMenu, AGamepadJoinsMovesAndClicksTheWidget) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    m_task->update();
    ASSERT_EQ(g_input_devices.size(), 2u);
    InputDevice& pad = g_input_devices[1];
    ASSERT_TRUE(pad.m_is_active);
    ASSERT_NE(pointer(pad), nullptr);
    EXPECT_EQ(pointer(pad)->m_spritename, "cursor_editor_0");
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
    m_task->update();

    // Full deflection to the right with a pointer: 5 × 3.2 × 0.3 = 4.8 units a frame.
    SDL_JoystickSetVirtualAxis(joy, 0, 32767);
    for (int i = 0; i < 6; ++i) m_task->update();
    SDL_JoystickSetVirtualAxis(joy, 0, 0);
    EXPECT_NEAR(pad.m_pos.x, 28.8f, 1e-3);
    EXPECT_EQ(pad.m_hover.get(), m_widget);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    m_task->update();
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
    m_task->update();
    EXPECT_EQ(calls, (std::vector<std::string>{"focus", "click"}));

    // Held to the right the pointer drifts the camera along.
    SDL_JoystickSetVirtualAxis(joy, 0, 32767);
    for (int i = 0; i < 60; ++i) m_task->update();
    EXPECT_GT(g_camera.x, 0);
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    m_task->update();
    EXPECT_FALSE(pad.m_is_active);
}

TEST(InputInTheGame, WithoutReadableMiceTheGameRunsOnTheEngineMouseAndSaysWhyOnce) {
    test_support::TempGameDir folder{test_support::TempGameDir::without_game_log};
    ASSERT_TRUE(folder.copy_shipped_game());
    const std::string saved_folder = g_evdev_folder;
    g_evdev_folder = (folder.dir() / "no-input").string();
    engine_select_backend(EngineBackend::Headless);
    engine_options().frames = 30;
    config_reset_defaults();
    InputEvent move;
    move.type = INPUT_MOUSEMOVE;
    move.x = 450;
    move.y = 300;
    engine_push_event(move);
    EXPECT_EQ(zarvoleth_main(), 0);
    // The finished game leaves its level's running scripts listed; the next test starts without them.
    g_running_scripts.clear();
    engine_options().frames = 0;
    instance_lock_release();
    config_reset_defaults();
    const std::string expected = "InputTask: not using RI. Mice cannot be read apart: " + g_evdev_folder;
    g_evdev_folder = saved_folder;
    const std::string client = test_support::strip_stamps(folder.read("client.log"));
    EXPECT_EQ(level_count(client, "InputTask: not using RI."), 1) << client;
    EXPECT_NE(client.find(expected), std::string::npos) << client;
    EXPECT_EQ(level_count(client, "InputTask created successful."), 1);
    const std::string errors = test_support::strip_stamps(folder.read("error.log"));
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

} // namespace input_game_test
