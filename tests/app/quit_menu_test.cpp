// The menus in a loaded level, in a temporary game folder with the shipped levels and default profile,
// on the headless engine: the quit menu's buttons, the help popup held with Alt, and a volume slider
// dragged and written to the configuration at the exit.
#include "actors/pc.h"
#include "app/app.h"
#include "core/config.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/quit_request.h"
#include "core/script_id.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/replica.h"
#include "ui/slider.h"
#include "../support/fresh_level.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quit_menu_test {

namespace fs = std::filesystem;
using test_support::TempGameDir;

namespace {

// Drives menu code by calling input handlers, button clicks and widget hooks directly and then
// checking the globals they change. Each test builds its own resource manager, app, profile
// manager objects and scene, loads DUEL.seria through APP::reload_sg, and then sends key events or
// a fake mouse at it. Much of the state lives in globals that outlast a test, such as the menu
// flags, the device lists and the configuration, so the fixture resets them at both ends. Teardown
// empties the links and lists first, then destroys the objects in the reverse order of their
// creation.
class MenusInALevel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.copy_shipped({"Data/Levels", "Data/Dialogs", "Saves/default_profile.seria"}));
        ASSERT_TRUE(m_dir.copy_shipped_media());
        m_saved_resources = g_resources;
        m_resources = std::make_unique<ResourceManager>("media.script");
        g_resources = m_resources.get();
        config_reset_defaults();
        m_app = std::make_unique<APP>();
        m_pm = std::make_unique<PM>();
        m_dm = std::make_unique<DM>();
        m_sg = std::make_unique<SG>();
        ASSERT_TRUE(m_pm->load());
        ASSERT_TRUE(m_dm->load());
        g_current_level.clear();
        // The help pops up only outside a menu: start outside one whatever an earlier run left.
        g_menu_mode = false;
        g_menu_name.clear();
    }
    void TearDown() override {
        for (Link& l : g_quit_menu) l.set(nullptr);
        g_quit_menu_up = false;
        g_menu_mode = false;
        g_menu_name.clear();
        // The active list holds pointers to entries of g_input_devices, so it is emptied before
        // the entries themselves go.
        g_active_devices.clear();
        g_input_devices.clear();
        m_sg.reset();
        sg_reset_level_defaults();
        g_current_level.clear();
        m_dm.reset();
        m_pm.reset();
        m_app.reset();
        // The global is pointed back before the fixture's manager is destroyed, so it never refers
        // to a dead one.
        g_resources = m_saved_resources;
        m_resources.reset();
        g_running_scripts.clear();
        config_reset_defaults();
    }

    static InputEvent key(int type, int code) {
        InputEvent e;
        e.type = type;
        e.key = code;
        return e;
    }

    test_support::FreshLevel m_level;
    TempGameDir m_dir;
    HeadlessEngineScope m_engine;
    ResourceManager* m_saved_resources = nullptr;
    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<APP> m_app;
    std::unique_ptr<PM> m_pm;
    std::unique_ptr<DM> m_dm;
    std::unique_ptr<SG> m_sg;
};

TEST_F(MenusInALevel, TheQuitMenusButtonsActInTheDuel) {
    ASSERT_TRUE(APP::reload_sg("DUEL.seria"));
    const InputEvent escape = key(INPUT_KEYUP, 0x1B);
    InputTask::key_up(escape);
    ASSERT_TRUE(g_quit_menu_up);
    Button* cancel = dynamic_cast<Button*>(g_quit_menu[0].get());
    ASSERT_NE(cancel, nullptr);
    ASSERT_EQ(cancel->m_name, "QUIT_CANCEL");
    cancel->click(true, nullptr);
    EXPECT_FALSE(g_quit_menu_up);
    EXPECT_FALSE(g_menu_mode);
    // The button is read through a plain pointer after its menu has closed, so this check needs
    // click to leave the object in memory, marked by -1.
    EXPECT_EQ(cancel->m_active, -1);

    InputTask::key_up(escape);
    ASSERT_TRUE(g_quit_menu_up);
    // The menu was opened anew, so the button is looked up again in g_quit_menu instead of reusing
    // anything from the first opening.
    Button* to_menu = dynamic_cast<Button*>(g_quit_menu[2].get());
    ASSERT_NE(to_menu, nullptr);
    ASSERT_EQ(to_menu->m_name, "QUIT_MENUE");
    to_menu->click(true, nullptr);
    EXPECT_EQ(CORE_LOAD_LEVEL, "MENUE.seria");
    EXPECT_EQ(g_menu_return_page, 2);
    // TearDown does not reset this page, so it is put back here to keep the value 2 out of later
    // tests.
    g_menu_return_page = 0;
}

TEST_F(MenusInALevel, HoldingAltShowsTheHelpAndItsCursor) {
    ASSERT_TRUE(APP::reload_sg("DUEL.seria"));
    g_input_devices.push_back(InputDevice(1, "mouse", InputDevice::MOUSE));
    // This stores the address of the list's entry, so no device may be added or removed after it
    // while the pointer is in use.
    g_active_devices.push_back(&g_input_devices.back());
    PC* pilot = new PC();
    pilot->set_shape(0, 0, 30, 30, 1, 0, -1);
    ASSERT_TRUE(m_sg->add(pilot));
    pilot->m_ai = false;
    g_players.insert(g_players.begin(), PlayerRow{Link(pilot)});

    // 0x12 is the virtual key code of Alt; the key stays down until the key_up below, and the
    // checks between them see the held state.
    InputTask::key_down(key(INPUT_KEYDOWN, 0x12));
    EXPECT_TRUE(g_menu_mode);
    EXPECT_EQ(g_menu_name, "HELP");
    EXPECT_EQ(g_help_items.size(), 10u);
    Replica* title = dynamic_cast<Replica*>(g_help_items[0].get());
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->m_text.empty());
    Body* cursor = dynamic_cast<Body*>(g_active_devices[0]->m_cursor.get());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->m_spritename, "cursor_help_0");
    EXPECT_NE(cursor->m_sprite, nullptr);

    InputTask::key_up(key(INPUT_KEYUP, 0x12));
    EXPECT_FALSE(g_menu_mode);
    EXPECT_TRUE(g_help_items.empty());
    EXPECT_TRUE(g_active_devices[0]->m_cursor.is_null());
    EXPECT_EQ(title->m_active, -1);
}

TEST_F(MenusInALevel, ADraggedVolumeSliderIsWrittenAtTheExit) {
    ASSERT_TRUE(APP::reload_sg("DUEL.seria"));
    Slider* volume = new Slider();
    volume->setup(0, 0, 96, 15, "slider1_free", "slider1_focus", "slider1_click", 2, 1.0f,
                  "MENUE_MAIN_VOLUME", "VOLUME");
    volume->m_spritename_slider = "slider1_slider";
    volume->m_max = 100;
    volume->m_overmax = 100;
    ASSERT_TRUE(volume->load());
    ASSERT_TRUE(m_sg->add(volume));
    g_input_devices.push_back(InputDevice(1, "mouse", InputDevice::MOUSE));
    InputDevice& mouse = g_input_devices.back();
    mouse.m_left_down = true;
    // A quarter of the way along the bar: the pointer is a world point, the slider is on the screen.
    Vec2 pointer(-24, 0);
    // Shifts the screen point (-24, 0) into world coordinates by taking off the camera's
    // translation and adding the screen's centre, so the result holds wherever the level put the
    // camera.
    pointer = pointer - g_camera_translation + g_screen_center;
    ASSERT_TRUE(g_widget_hooks.apply_value);
    g_widget_hooks.apply_value(volume, pointer, &mouse);
    // The bar is 96 wide around 0, from -48 to 48, so -24 lies 24 from its left end: 24 / 96 * 100
    // = 25, and 0.25 as the volume.
    EXPECT_NEAR(volume->m_value, 25, 0.5f);
    EXPECT_NEAR(SFX_VOLUME, 0.25f, 0.005f);
    EXPECT_TRUE(volume->render());

    // Any earlier file is removed first, so the text read below can only come from exit_game.
    fs::remove("Config.ini");
    APP::exit_game();
    std::ifstream in("Config.ini");
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    const size_t at = written.find("\nSFX_VOLUME=");
    ASSERT_NE(at, std::string::npos) << written;
    // The 12 skips the newline, the ten letters of the key and the equals sign; stof then stops at
    // the line's end.
    EXPECT_NEAR(std::stof(written.substr(at + 12)), 0.25f, 0.005f) << written.substr(at, 40);
}

} // namespace

} // namespace quit_menu_test
