// The menu mode, the cursors, the help popup and the history pages; the sliders and labels; the menu
// action tables; the fight popups and the small talk.
#include "actors/creature.h"
#include "actors/engine_services.h"
#include "actors/pc.h"
#include "core/calibration.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "core/task.h"
#include "core/input_task.h"
#include "scenario/settings_page.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "ui/hooks.h"
#include "ui/lable.h"
#include "ui/menu_actions.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/replica.h"
#include "ui/slider.h"
#include "../support/fresh_level.h"
#include "../support/hook_tables.h"
#include "text_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menus_test {

namespace {

// A task standing in for the physics or the AI task (by its class name).
class NamedTask : public Task {
  public:
    // The name is all that ties this task to the menu mode, so it must match the one the menu code
    // holds tasks by. The other methods do nothing, and m_running alone shows what was done to the
    // task.
    explicit NamedTask(const char* name) { m_classname = name; }
    int size() override { return int(sizeof(NamedTask)); }
    bool start() override { return true; }
    void update() override {}
    void stop() override {}
};

// A scene with a world layer, a kernel with the two tasks a menu holds, and the given number of joined
// mice; the level state, the menu links, the devices and the configuration keys it touches are put back.
struct MenuWorld {
    test_support::FreshLevel level;
    test_support::HookTablesScope hooks;
    ui_test::TextWorld text;
    ui_test::Scene scene;
    std::unique_ptr<Kernel> kernel = std::make_unique<Kernel>();
    // Plain pointers kept for the checks on m_running. The fixture hands both tasks to the kernel
    // and does not delete them itself.
    NamedTask* physics = new NamedTask("CPhysicTask");
    NamedTask* ai = new NamedTask("AITask");
    // These members are initialised before the constructor's body runs, so they hold the values
    // from before g_menu_mode is reset and before the test changes anything. A key that a new test
    // changes needs a member here and a line in the destructor.
    const bool saved_mode = g_menu_mode;
    const float saved_volume = SFX_VOLUME, saved_music = SFX_VOLUME_MUSIC, saved_effect = g_effect_volume;
    const bool saved_windowed = GFX_WINDOWED, saved_labels = DBG_LABLES;
    const std::string saved_mouse0 = CORE_MOUSE0, saved_load = CORE_LOAD_LEVEL;
    const float saved_speed0 = CORE_MOUSE_SPEED0;
    const int saved_phrase = g_phrase_counter, saved_return = g_menu_return_page;

    explicit MenuWorld(int mice = 0) {
        kernel->add_task(physics);
        kernel->add_task(ai);
        g_menu_mode = false;
        for (int i = 0; i < mice; ++i)
            g_input_devices.push_back(InputDevice(uint32_t(i + 1), "m", InputDevice::MOUSE));
        // A separate loop, so the addresses are taken when the devices are all in. Taken in the
        // loop above, they could be left pointing at moved elements if the container grows.
        for (InputDevice& d : g_input_devices) g_active_devices.push_back(&d);
        clear_links();
    }
    // The order matters: the links let go first, then the list of device addresses is emptied
    // before the devices it points at, then the kernel goes and the sweep runs. The saved values
    // come last, so nothing in the teardown can overwrite them.
    ~MenuWorld() {
        clear_links();
        g_active_devices.clear();
        g_input_devices.clear();
        kernel.reset();
        ManagedObject::shutdown_sweep();
        g_menu_mode = saved_mode;
        SFX_VOLUME = saved_volume;
        SFX_VOLUME_MUSIC = saved_music;
        g_effect_volume = saved_effect;
        GFX_WINDOWED = saved_windowed;
        DBG_LABLES = saved_labels;
        CORE_MOUSE0 = saved_mouse0;
        CORE_MOUSE_SPEED0 = saved_speed0;
        CORE_LOAD_LEVEL = saved_load;
        g_phrase_counter = saved_phrase;
        g_menu_return_page = saved_return;
    }
    // Called at both ends of a test, so it neither finds menu objects left by an earlier one nor
    // leaves its own behind.
    static void clear_links() {
        for (Link& l : g_menu_links) l.set(nullptr);
        for (auto& row : g_slot_links)
            for (Link& l : row) l.set(nullptr);
    }
    Node* world() { return scene.sg.world(); }
    // The live objects of the world layer of the class.
    template <class T> std::vector<T*> live() {
        std::vector<T*> out;
        for (Node* n : world()->m_children)
            if (T* t = dynamic_cast<T*>(n); t && n->m_active != -1) out.push_back(t);
        return out;
    }
};

TEST(MenuMode, TheFirstNameOwnsTheModeAndTheTasksStandMeanwhile) {
    MenuWorld w;
    enter_menu("HELP");
    // The mode is already owned, so this entry changes neither the name nor the tasks, and the
    // leave with the same name further down has no effect either.
    enter_menu("QUIT");
    EXPECT_TRUE(g_menu_mode);
    EXPECT_EQ(g_menu_name, "HELP");
    EXPECT_FALSE(w.physics->m_running);
    EXPECT_FALSE(w.ai->m_running);
    // With the physics task held, the game step is 0 even though the real step is 0.02, so game
    // time stands still behind a menu.
    EXPECT_EQ(compute_game_dt(0.02f, w.physics->m_running, 0.02f), 0.0f);

    leave_menu("QUIT");
    EXPECT_TRUE(g_menu_mode);
    // Both tasks are still held after the foreign leave. Only the owner's name gives them back to
    // the kernel.
    EXPECT_EQ(w.kernel->suspended_tasks().size(), 2u);
    leave_menu("HELP");
    EXPECT_FALSE(g_menu_mode);
    EXPECT_TRUE(g_menu_name.empty());
    EXPECT_TRUE(w.physics->m_running && w.ai->m_running);
    EXPECT_EQ(w.kernel->suspended_tasks().size(), 0u);

    // An unnamed entry leaves the name free for the next; null always leaves.
    enter_menu(nullptr);
    enter_menu("BUY");
    EXPECT_EQ(g_menu_name, "BUY");
    leave_menu(nullptr);
    EXPECT_FALSE(g_menu_mode);
}

TEST(Cursors, EachMouseGetsItsNumberedCursorOnceAndAForeignNameKeepsThem) {
    MenuWorld w(3);
    // The last argument is the name that owns the cursors. Each joined mouse gets a body whose
    // sprite is the base name with the index of the mouse: cursor_editor_0, _1 and _2.
    set_cursor(0, 0.4f, true, "cursor_editor", "EDIT");
    std::vector<Body*> made = w.live<Body>();
    ASSERT_EQ(made.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Body* cursor = dynamic_cast<Body*>(g_active_devices[size_t(i)]->m_cursor.get());
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->m_spritename, "cursor_editor_" + std::to_string(i));
        EXPECT_EQ(cursor->m_layer, 0);
        EXPECT_FLOAT_EQ(cursor->m_fxwidth, 3);
    }
    // A call under another name is turned away while EDIT owns the cursors: no bodies are added
    // and the owner's name stays.
    set_cursor(0, 0.4f, true, "cursor_editor", "HELP");
    EXPECT_EQ(w.live<Body>().size(), 3u);
    EXPECT_EQ(g_cursor_name, "EDIT");
    // Another base only changes the sprites.
    set_cursor(0, 0.5f, true, "cursor_help", nullptr);
    EXPECT_EQ(w.live<Body>().size(), 3u);
    EXPECT_EQ(static_cast<Body*>(g_active_devices[2]->m_cursor.get())->m_spritename, "cursor_help_2");

    clear_cursor("HELP");
    EXPECT_EQ(w.live<Body>().size(), 3u);
    // Clearing also empties each device's link and the owner's name, so the next set_cursor starts
    // from nothing.
    clear_cursor("EDIT");
    EXPECT_EQ(w.live<Body>().size(), 0u);
    EXPECT_TRUE(g_cursor_name.empty());
    for (InputDevice* d : g_active_devices) EXPECT_TRUE(d->m_cursor.is_null());
}

TEST(HelpPopup, RefusedInACutSceneYetTheMenuModeComesAndGoes) {
    MenuWorld w;
    Creature* player = new Creature();
    w.scene.sg.add(player, 0);
    g_players.push_back(PlayerRow{Link(player)});
    // A player steered by the AI is what refuses the popup. The call still returns true and enters
    // the menu mode, so it has to be paired with close_help even when no item was made.
    player->m_ai = true;
    EXPECT_TRUE(show_help_popup());
    EXPECT_TRUE(g_help_items.empty());
    EXPECT_TRUE(g_menu_mode);
    EXPECT_EQ(g_menu_name, "HELP");
    close_help();
    EXPECT_FALSE(g_menu_mode);

    player->m_ai = false;
    // With the player back in control the same call makes ten boxes, and closing must empty the
    // list as well as kill them.
    show_help_popup();
    EXPECT_EQ(g_help_items.size(), 10u);
    EXPECT_EQ(w.live<Replica>().size(), 10u);
    close_help();
    EXPECT_TRUE(g_help_items.empty());
    EXPECT_EQ(w.live<Replica>().size(), 0u);
    EXPECT_FALSE(g_menu_mode);
}

TEST(HistoryPages, TheBestProgressOpensPagesAndThePageWraps) {
    // The pairs stand on both sides of each step: a page is added at a progress of 1, 6, 13 and
    // 18, and 0 opens none.
    const int cases[][2] = {{0, 0}, {1, 1}, {5, 1}, {6, 2}, {12, 2}, {13, 3}, {17, 3}, {18, 4}};
    for (const auto& c : cases) EXPECT_EQ(history_page_count(c[0]), c[1]) << c[0];

    MenuWorld w;
    g_stage_record = 12;
    // A record of 12 opens two pages, 0 and 1, so page 2 wraps to 0. The button keeps the number
    // of the page after the shown one, which is why its action is 1 here.
    show_history_page(2);
    Button* button = dynamic_cast<Button*>(g_menu_links[11].get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_name, "MENUE_HISTORY");
    EXPECT_EQ(button->m_action, 1); // page 0
    ASSERT_NE(g_menu_links[19].get(), nullptr);
    // Kept before the click, because the link is filled with the new page's text while this object
    // is only marked dead.
    Node* first_text = g_menu_links[19].get();
    menu_click(button, nullptr); // page 1
    EXPECT_EQ(first_text->m_active, -1);
    EXPECT_EQ(button->m_action, 2);
    // One before the first page wraps to the last one, page 1. The button then holds 2, which is
    // wrapped only when it is shown.
    show_history_page(-1);
    EXPECT_EQ(button->m_action, 2);
    EXPECT_EQ(w.live<Replica>().size(), 1u);
}

TEST(CalibrationPage, ItsTextAndCountSliderAreThePageThatClosesWithTheCalibration) {
    MenuWorld w(1);
    // A cursor is set up first, so the empty link after the page opens shows that the page removes
    // it.
    set_cursor(0, 0.4f, true, "cursor_editor", nullptr);
    EXPECT_TRUE(show_calibration_page());
    EXPECT_TRUE(g_active_devices[0]->m_cursor.is_null());
    Slider* count = dynamic_cast<Slider*>(g_calibration_page[1].get());
    ASSERT_NE(count, nullptr);
    ASSERT_NE(dynamic_cast<Replica*>(g_calibration_page[0].get()), nullptr);
    EXPECT_TRUE(g_calibration_page[2].is_null());
    EXPECT_EQ(count->m_name, "MENUE_CALIBRATION_COUNT");
    EXPECT_EQ(count->m_max, 200);
    const int saved_count = g_calibration_count;
    // A value the slider cannot have by chance, to show that menu_show_value reads it from the
    // calibration count. The saved count is put back straight after.
    g_calibration_count = 37;
    menu_show_value(count);
    EXPECT_EQ(count->m_value, 37);
    g_calibration_count = saved_count;
    // Read before closing, since closing empties the page's links. The slider pointer above serves
    // the same purpose.
    Node* text = g_calibration_page[0].get();
    close_calibration_page();
    EXPECT_EQ(text->m_active, -1);
    EXPECT_EQ(count->m_active, -1);
    EXPECT_TRUE(g_calibration_page[1].is_null());
}

TEST(MouseStatus, OneIconPerRawMouseBesideItsLabel) {
    MenuWorld w(2);
    // Added to the devices but not to the active ones, and it still gets an icon: the line counts
    // the raw mice, and m_is_active decides between on and off.
    g_input_devices.push_back(InputDevice(9, "m", InputDevice::MOUSE));
    g_input_devices[0].m_is_active = true;
    Button* status = new Button();
    Button* label = new Button();
    w.scene.sg.add(status, 0);
    w.scene.sg.add(label, 0);
    g_menu_links[7].set(status);
    g_menu_links[31].set(label);
    const bool saved_ready = g_ri_ready;
    // While this flag is false the call leaves the text alone, so the empty text below is the
    // untouched one.
    g_ri_ready = false;
    show_mouse_status();
    EXPECT_TRUE(status->m_text.empty());
    g_ri_ready = true;
    show_mouse_status();
    g_ri_ready = saved_ready;
    EXPECT_EQ(status->m_text, "{sprite=mouse_on}{sprite=mouse_off}{sprite=mouse_off}");
    EXPECT_EQ(status->position().x, 360);
    EXPECT_EQ(label->position().y, 260);
    EXPECT_LT(label->position().x, 360);
}

// ---- Slider and Lable ----

// A 100-wide slider on the screen's centre, the camera and the view at their start.
Slider* make_slider(MenuWorld& w, float min, float max, float overmax) {
    Slider* s = new Slider();
    s->setup(0, 0, 100, 15, nullptr, nullptr, nullptr, 2, 1.0f, "TEST_SLIDER", "");
    s->m_min = min;
    s->m_max = max;
    s->m_overmax = overmax;
    w.scene.sg.add(s, 0);
    // With the camera at its start, this puts the world's origin on the screen's centre, where the
    // slider and the pointer positions are measured from.
    g_camera_translation = g_screen_center;
    return s;
}

// The pointer's world x that lies at the fraction t of a 100-wide slider on the screen's centre.
Vec2 at(float t) {
    return Vec2((t - 0.5f) * 100, 0);
}

TEST(Slider, DraggingSnapsToTheEndsAndThePointerIsClampedToThem) {
    MenuWorld w;
    // A value close to an end jumps onto it. On 0..100 the fraction 0.96 would be 96 and becomes
    // 100. On 100..2000 the fraction 0.95 gives 100 + 0.95 * 1900 = 1905, which reaches 95 percent
    // of the maximum, and becomes 2000. The middle, 1050, is left as it is.
    struct Case {
        float min, max, overmax, t, expected;
    } cases[] = {
        {0, 100, 100, 0.96f, 100},     {0, 100, 100, 0.04f, 0},
        {0, 100, 100, 0.5f, 50},       {100, 2000, 2000, 0.95f, 2000}, // 1905 >= 1900
        {100, 2000, 2000, 0.05f, 100},                                 // 195
        {100, 2000, 2000, 0.5f, 1050},
    };
    for (const Case& c : cases) {
        Slider* s = make_slider(w, c.min, c.max, c.overmax);
        s->apply_value(at(c.t), nullptr);
        EXPECT_NEAR(s->m_value, c.expected, 0.01f) << c.min << ".." << c.max << " at " << c.t;
    }
    Slider* s = make_slider(w, 0, 100, 100);
    // Far outside the bar on either side, the pointer counts as being at its end, so the value
    // cannot leave the range.
    s->set_from_pointer(Vec2(-1000, 0));
    EXPECT_EQ(s->m_value, 0);
    s->set_from_pointer(Vec2(1000, 0));
    EXPECT_EQ(s->m_value, 100);
    // Equal ends or no shape: the drag changes nothing and the bar is empty.
    Slider* flat = make_slider(w, 50, 50, 50);
    // With equal ends there is no span to take a fraction of. The odd value 7 shows that the drag
    // returns without writing, not even the common end 50.
    flat->m_value = 7;
    flat->apply_value(at(0.9f), nullptr);
    EXPECT_EQ(flat->m_value, 7);
    EXPECT_EQ(flat->fraction(), 0);
    // No setup call, so there is no shape to measure the pointer against, although the range
    // itself is valid.
    Slider shapeless;
    shapeless.m_max = 100;
    shapeless.m_value = 3;
    shapeless.apply_value(at(0.9f), nullptr);
    EXPECT_EQ(shapeless.m_value, 3);
}

TEST(Slider, TheValueTextKeepsItsPoint) {
    // The digits are cut, not rounded: 7.56 gives 7.5, and 21.2 loses its tenth because two whole
    // digits take up the room. 1.06 is cut to 1.0, loses the zero and keeps the point. Whole
    // numbers are not shortened, so 1000 stays complete.
    const std::pair<float, const char*> cases[] = {{50, "50."},    {7.5f, "7.5"},   {7.56f, "7.5"},
                                                   {0, "0."},      {1000, "1000."}, {250, "250."},
                                                   {21.2f, "21."}, {99, "99."},     {1.06f, "1."}};
    for (const auto& [v, text] : cases) EXPECT_EQ(slider_value_text(v), text) << v;
}

TEST(Lable, FadesOnRealTimeAndRisesOnGameTime) {
    MenuWorld w;
    Lable* label = new Lable();
    // The lifetime is 10, and the 0 at the end gives a label that is not static; the last lines of
    // the test show that a 5 there makes it static.
    label->setup(10, 20, 0, 1.0f, "12", 10, 0xB50000, 0);
    EXPECT_FALSE(label->is_static());
    w.scene.sg.add(label, 0);
    const float saved_game = g_game_dt;
    // Game time stands while 5 of the 10 seconds of real time pass, so the label fades to half but
    // stays at y = 20. This is what lets it fade behind a menu.
    g_game_dt = 0;
    g_real_dt = 5;
    label->render();
    EXPECT_FLOAT_EQ(label->m_opacity, 0.5f);
    EXPECT_FLOAT_EQ(label->position().y, 20);
    label->m_shift = 10;
    g_game_dt = 1;
    // 5 + 4.95 leaves 0.005 of the opacity, yet 0.01 is expected: a label that is still alive does
    // not drop below that. The next 0.1 s takes it past 10 and kills it.
    g_real_dt = 4.95f;
    label->render();
    EXPECT_FLOAT_EQ(label->m_opacity, 0.01f);
    EXPECT_FLOAT_EQ(label->position().y, 10);
    // The old position moves along with the new one, so the rise leaves no difference between the
    // two.
    EXPECT_FLOAT_EQ(label->old_position().y, 10);
    EXPECT_NE(label->m_active, -1);
    g_real_dt = 0.1f;
    label->render();
    EXPECT_EQ(label->m_active, -1);
    g_game_dt = saved_game;

    Lable rising;
    rising.setup(0, 0, 0, 1.0f, "x", 1, 0, 5);
    EXPECT_TRUE(rising.is_static());
}

// ---- menu actions ----

Button* widget(const char* name, int action = 0) {
    Button* b = new Button();
    b->m_name = name;
    b->m_action = action;
    return b;
}

TEST(MenuActions, OptionsSlidersAndSwitches) {
    MenuWorld w;
    Slider* volume = make_slider(w, 0, 100, 100);
    volume->m_name = "MENUE_MAIN_VOLUME";
    // Applying turns percent into a factor and stops at 1, so 140 is shown as 100 afterwards. The
    // -1 in between makes sure that the value read back was written by menu_show_value and is not
    // the one set before.
    for (const auto& [v, key] : {std::pair{100.0f, 1.0f}, {140.0f, 1.0f}, {35.0f, 0.35f}}) {
        volume->m_value = v;
        menu_apply_value(volume, nullptr);
        EXPECT_FLOAT_EQ(SFX_VOLUME, key);
        EXPECT_FLOAT_EQ(g_effect_volume, key);
        volume->m_value = -1;
        menu_show_value(volume);
        EXPECT_FLOAT_EQ(volume->m_value, key * 100);
    }

    InputDevice mouse(7, "Logitech", InputDevice::MOUSE);
    // The device's name matches this key, so its new speed is also stored in CORE_MOUSE_SPEED0.
    CORE_MOUSE0 = "Logitech";
    Slider* dpi = make_slider(w, 100, 2000, 2000);
    dpi->m_name = "MENUE_DPI";
    // Speed and dpi are inversely related, with a product of 2120 in each row here: 100 * 21.2,
    // 2000 * 1.06 and 1000 * 2.12. Focusing the slider goes the other way, from the speed 1.06
    // back to 2000.
    dpi->m_value = 100;
    menu_apply_value(dpi, &mouse);
    EXPECT_FLOAT_EQ(mouse.m_speed, 21.2f);
    EXPECT_FLOAT_EQ(CORE_MOUSE_SPEED0, 21.2f);
    dpi->m_value = 2000;
    menu_apply_value(dpi, &mouse);
    EXPECT_FLOAT_EQ(mouse.m_speed, 1.06f);
    menu_focus(dpi, &mouse);
    EXPECT_NEAR(dpi->m_value, 2000, 0.01f);
    // A dpi of 0 and a device speed of 0 are skipped.
    dpi->m_value = 0;
    menu_apply_value(dpi, &mouse);
    EXPECT_FLOAT_EQ(mouse.m_speed, 1.06f);
    // A speed of 0 has no dpi to turn back into, since the conversion would divide by it, so the
    // slider keeps its 500.
    mouse.m_speed = 0;
    dpi->m_value = 500;
    menu_focus(dpi, &mouse);
    EXPECT_EQ(dpi->m_value, 500);
    InputDevice simple(8, "Simple", InputDevice::MOUSE);
    dpi->m_value = 1000;
    menu_apply_value(dpi, &simple);
    EXPECT_FLOAT_EQ(simple.m_speed, 2.12f); // the system speed is the neutral 10

    std::unique_ptr<Button> screen(widget("MENUE_FULL_SCREEN"));
    GFX_WINDOWED = true;
    // A text that the option does not use, so the check below sees that the click rewrote it. The
    // click flips the key first and then writes the text of the new state.
    screen->m_text = "?";
    menu_click(screen.get(), nullptr);
    EXPECT_FALSE(GFX_WINDOWED);
    EXPECT_EQ(screen->m_text, option_button_text(0, false));
    menu_click(screen.get(), nullptr);
    EXPECT_TRUE(GFX_WINDOWED);
    EXPECT_EQ(screen->m_text, option_button_text(0, true));
}

// The hook lambdas below capture nothing, so they reach the test's data through these two
// variables.
std::vector<Node*>* g_test_selection = nullptr;
int g_test_layer = 0;

TEST(MenuActions, EditorPanelThroughTheEditorsHooks) {
    MenuWorld w;
    std::vector<Node*> picked;
    g_test_selection = &picked;
    g_editor_panel_hooks.selection = [](std::vector<Node*>& out) { out = *g_test_selection; };
    g_editor_panel_hooks.new_layer = [] { return &g_test_layer; };
    g_test_layer = 0;

    std::unique_ptr<Button> layer3(widget("EDITOR_L_3"));
    menu_click(layer3.get(), nullptr);
    // The panel stores the layer's number plus one, which leaves 0 free for no layer chosen:
    // button 3 gives 4. A second click on the same button goes back to 0, and its text is empty
    // again.
    EXPECT_EQ(g_test_layer, 4);
    menu_show_value(layer3.get());
    EXPECT_EQ(layer3->m_text, "3");
    menu_click(layer3.get(), nullptr);
    EXPECT_EQ(g_test_layer, 0);
    menu_show_value(layer3.get());
    EXPECT_EQ(layer3->m_text, "");

    Body* a = new Body();
    Body* b = new Body();
    a->set_shape(0, 0, 40, 40, 1, 1, -1);
    b->set_shape(0, 0, 40, 40, 1, 1, -1);
    w.scene.sg.add(a, 0);
    w.scene.sg.add(b, 0);
    // Only one of the two selected bodies has a shadow, so the button shows a question mark for a
    // mixed selection. The first click removes the shadow from both, and the next one gives it to
    // both.
    a->m_shadensity = 0.1f;
    picked = {a, b};
    std::unique_ptr<Button> shd(widget("EDITOR_SHD"));
    menu_show_value(shd.get());
    EXPECT_EQ(shd->m_text, "?");
    menu_click(shd.get(), nullptr);
    EXPECT_EQ(a->m_shadensity, 0);
    EXPECT_EQ(b->m_shadensity, 0);
    menu_show_value(shd.get());
    EXPECT_EQ(shd->m_text, "");
    menu_click(shd.get(), nullptr);
    EXPECT_GT(a->m_shadensity, 0);
    EXPECT_GT(b->m_shadensity, 0);
    menu_show_value(shd.get());
    EXPECT_EQ(shd->m_text, "SHD");

    Body* child = new Body();
    Body* grandchild = new Body();
    // Neither of these is in the selection. They must still get the new z, which shows that the
    // slider goes down the whole tree below a selected body and not just one level.
    b->add(child, 0);
    child->add(grandchild, 0);
    Slider* z = make_slider(w, 0, 2, 2);
    z->m_name = "EDITOR_Z";
    z->m_value = 1.3f;
    menu_apply_value(z, nullptr);
    for (Body* o : {a, b, child, grandchild}) EXPECT_FLOAT_EQ(o->m_z, 1.3f);
    // Points at a local of this test, so it must not outlive it.
    g_test_selection = nullptr;
}

TEST(MenuActions, ShopExtraPaysNothingAndChecksThePurse) {
    MenuWorld w;
    PM pm;
    Profile* profile = new Profile();
    pm.set_slot(0, profile);
    pm.activate_slot(0, nullptr);
    // The purse is only checked here: coins are the same before and after in both cases, and only
    // the state and the two numbers change.
    std::unique_ptr<Button> extra(widget("MINI_ADD"));
    // 70 coins of worth 1; then 69 of 1 and 7 of 0.125.
    for (const auto& [coins, paid] :
         {std::pair{std::string(70, 'A'), true}, {std::string(69, 'A') + "WWWWWWW", false}}) {
        // Each letter is one coin. Seventy A make exactly 70, which is enough; 69 + 7 * 0.125 =
        // 69.875 falls short, though it has more coins. The state and the numbers are set anew in
        // each round because an accepted click changes them.
        profile->m_coins = coins;
        STATE = 3;
        INT1 = 5;
        INT3 = 7;
        menu_click(extra.get(), nullptr);
        EXPECT_EQ(STATE, paid ? 2 : 3);
        EXPECT_EQ(INT1, paid ? 4 : 5);
        EXPECT_EQ(INT3, paid ? 70 : 7);
        EXPECT_EQ(profile->m_coins, coins);
    }
}

TEST(MenuActions, AShopItemThatCannotBeMadeCostsNothing) {
    MenuWorld w;
    PM pm;
    Profile* profile = new Profile();
    pm.set_slot(0, profile);
    pm.activate_slot(0, nullptr);
    PC* pilot = new PC();
    w.scene.sg.add(pilot, 0);
    g_players.push_back(PlayerRow{Link(pilot)});
    profile->m_coins = std::string(10, 'A');
    std::unique_ptr<Button> item(widget("MINI_SHOP", 5000)); // no such item
    // Ten coins cover the price of 5, so the purse cannot be what stops the purchase. The item
    // fails to be made, the coins stay, and the state still moves from 3 to 2.
    item->m_param2 = 5;
    STATE = 3;
    menu_click(item.get(), nullptr);
    EXPECT_EQ(profile->m_coins, std::string(10, 'A'));
    EXPECT_EQ(STATE, 2);
}

TEST(MenuActions, TheChestPaysOutOnceAndItsHoverLineNeverRepeatsAtOnce) {
    MenuWorld w;
    PM pm;
    Profile* profile = new Profile();
    pm.set_slot(0, profile);
    pm.activate_slot(0, nullptr);
    PC* pilot = new PC();
    pilot->set_shape(0, 0, 30, 30, 1, 0, -1);
    w.scene.sg.add(pilot, 0);
    profile->m_pilot.set(pilot);
    pilot->m_profile = profile;
    g_players.push_back(PlayerRow{Link(pilot)});
    profile->m_coins = std::string(12, 'A');
    std::unique_ptr<Button> chest(widget("MINI_SHOP", 0));
    // The price: 12 coins less 10 leave the two checked below.
    chest->m_param2 = 10;
    STATE = 3;
    {
        // In a block of its own, so this script ends before the hover lines start theirs.
        ScriptedDraws draws;
        draws.push(0.99); // grade 4: a large gem
        menu_click(chest.get(), nullptr);
    }
    EXPECT_EQ(STATE, 100);
    // Action and price are both cleared, and this is what keeps a second click from paying out
    // again. Without it the chest would stay shop item 0.
    EXPECT_EQ(chest->m_action, -1);
    EXPECT_EQ(chest->m_param2, 0);
    EXPECT_EQ(chest->m_animationname, "larec");
    EXPECT_EQ(profile->m_coins, "AA");
    // Spent: no longer a shop item for clicks or hovers.
    STATE = 3;
    menu_click(chest.get(), nullptr);
    menu_focus(chest.get(), nullptr);
    EXPECT_EQ(STATE, 3);
    EXPECT_FALSE(chest->m_pulse);
    EXPECT_EQ(profile->m_coins, "AA");

    std::unique_ptr<Button> lottery(widget("MINI_LOTERY"));
    ScriptedDraws draws;
    // The five values for three hovers: the first takes one 2, the second draws 2 again and takes
    // 5 instead, the third draws 5 twice. A repeat is drawn again just once, so the second result
    // is taken even if it is the same.
    for (double d : {2, 2, 5, 5, 5}) draws.push(d);
    INT2 = 0;
    menu_focus(lottery.get(), nullptr);
    EXPECT_EQ(INT2, 2);
    menu_focus(lottery.get(), nullptr); // 2 again: drawn once more
    EXPECT_EQ(INT2, 5);
    menu_focus(lottery.get(), nullptr); // 5 again, and the second draw repeats it
    EXPECT_EQ(INT2, 5);
    EXPECT_EQ(draws.draws(), 5);
    EXPECT_TRUE(lottery->m_pulse);
    menu_free(lottery.get());
    EXPECT_FALSE(lottery->m_pulse);
}

TEST(MenuActions, TheLotteryGradeLadder) {
    // The values lie at the edges of the grades: 0.5 already counts as grade 1 and 0.7 still does,
    // while 0.71 is grade 2. The top value 1.0 stays in grade 4 and opens no further one.
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.49f, 0}, {0.5f, 1},  {0.7f, 1},
                                           {0.71f, 2}, {0.86f, 3}, {0.96f, 4}, {1.0f, 4}};
    for (const auto& [r, grade] : cases) EXPECT_EQ(lottery_grade_of(r), grade) << r;
}

TEST(MenuActions, ProfilesQuitAndCrossroad) {
    MenuWorld w;
    {
        // No slot is filled, so the box falls back to UNKNOWN but still carries the slot number 7
        // as its action. The block ends this PM before the next one is made.
        PM no_profiles;
        std::unique_ptr<Button> clear(widget("MENUE_CLEARGAME", 7));
        menu_click(clear.get(), nullptr);
        std::vector<Replica*> boxes = w.live<Replica>();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0]->m_text.find("UNKNOWN"), std::string::npos);
        EXPECT_EQ(boxes[0]->m_action, 7);
    }

    // A name saved before the edit box refused markup bytes loses them in the box.
    PM pm;
    Profile* profile = new Profile();
    pm.set_slot(0, profile);
    // The braces and the tilde belong to the text markup and would be read as such inside the box.
    // Dropping them leaves Abc, found between the closing brace of one tag and the opening brace
    // of the next.
    profile->m_name = "A{b}~c";
    std::unique_ptr<Button> clear0(widget("MENUE_CLEARGAME", 0));
    menu_click(clear0.get(), nullptr);
    std::vector<Replica*> boxes = w.live<Replica>();
    ASSERT_EQ(boxes.size(), 2u);
    // The second box, since the one from the block above still lives in the layer.
    EXPECT_NE(boxes[1]->m_text.find("}Abc{"), std::string::npos) << boxes[1]->m_text;

    PC* pilot = new PC();
    w.scene.sg.add(pilot, 0);
    g_players.push_back(PlayerRow{Link(pilot)});
    // Static, because the hook below captures nothing and hands out a pointer into this string; it
    // has to stay valid after the lambda returns.
    static std::string level;
    g_application_hooks.current_level = [] { return level.c_str(); };
    std::unique_ptr<Button> quit(widget("QUIT_MENUE"));
    level = "HALL.seria";
    // Set by hand, so the two levels can be told apart: quitting from the hall leaves the pilot
    // savable, quitting from the arena clears the flag.
    pilot->m_savable = true;
    menu_click(quit.get(), nullptr);
    EXPECT_TRUE(pilot->m_savable);
    EXPECT_EQ(CORE_LOAD_LEVEL, "MENUE.seria");
    EXPECT_EQ(g_menu_return_page, 2);
    level = "ARENA_01.seria";
    menu_click(quit.get(), nullptr);
    EXPECT_FALSE(pilot->m_savable);

    std::unique_ptr<Button> cross(widget("CROSS"));
    // Names that must not become a level: a path in either kind of slash, another extension, and
    // an extension with no name before it. The step is reset in each round and has to stay at 0.
    for (const char* bad : {"../x.seria", "a/b.seria", "a\\b.seria", "x.txt", ".seria"}) {
        cross->m_param3 = bad;
        CROSSROAD_STEP = 0;
        menu_click(cross.get(), nullptr);
        EXPECT_EQ(CROSSROAD_STEP, 0) << bad;
    }
    cross->m_param3 = "FOREST.seria";
    menu_click(cross.get(), nullptr);
    EXPECT_EQ(CROSSROAD_STEP, 99);
    EXPECT_EQ(NEXT_LEVEL, "FOREST.seria");
}

// ---- popups ----

TEST(Popups, NumbersByKindValueAndTarget) {
    MenuWorld w;
    Body* rock = new Body();
    rock->set_shape(0, 0, 20, 20, 1, 1, -1);
    w.scene.sg.add(rock, 0);
    PC* pilot = new PC();
    w.scene.sg.add(pilot, 0);
    DBG_LABLES = true;
    // A value of 0 makes no label even with labels switched on, and the next call shows that a
    // value of 12 makes none with them switched off. Both are needed before the table below means
    // anything.
    popup_number(1, 0, rock, Vec2());
    EXPECT_EQ(w.live<Lable>().size(), 0u);
    DBG_LABLES = false;
    popup_number(1, 12, rock, Vec2());
    EXPECT_EQ(w.live<Lable>().size(), 0u);
    DBG_LABLES = true;

    // The colour depends on the kind and on whether the target is the pilot: kinds 1 and 2 share
    // one colour on the pilot but differ on the rock, and kind 3 has one for each. The scale grows
    // with the value, and kind 2 is drawn one step larger than kind 1 at 30. The text keeps the
    // minus sign.
    struct Case {
        int kind, value;
        bool on_pilot;
        float scale;
        uint32_t color;
        const char* text;
    } cases[] = {
        {1, 3, false, 1, 0xB50000, "3"},   {1, 9, false, 3, 0xB50000, "9"},
        {1, 30, false, 4, 0xB50000, "30"}, {2, 30, false, 5, 0xD878F4, "30"},
        {3, 30, true, 4, 0x36D945, "30"},  {1, -7, true, 1, 0x3C78B6, "-7"},
        {2, 1, true, 1, 0x3C78B6, "1"},    {3, 2, false, 1, 0x9DD936, "2"},
    };
    for (const Case& c : cases) {
        popup_number(c.kind, c.value, c.on_pilot ? pilot : rock, Vec2(0, -100));
        std::vector<Lable*> labels = w.live<Lable>();
        ASSERT_FALSE(labels.empty());
        // Labels from earlier rows are still alive, so the newest one, last among the children,
        // belongs to this row.
        Lable* l = labels.back();
        EXPECT_FLOAT_EQ(l->m_fontscale, c.scale) << c.kind << " " << c.value;
        EXPECT_EQ(l->m_color, c.color) << c.kind << " " << c.value;
        EXPECT_EQ(l->m_text, c.text);
        EXPECT_FALSE(l->m_gui);
        EXPECT_FLOAT_EQ(l->m_decay, 5);
        EXPECT_FLOAT_EQ(l->m_dump, l->m_mass);
    }
}

TEST(Popups, SmallTalkStepsThroughItsLinesAndANullSpeakerChangesNothing) {
    MenuWorld w;
    g_phrase_counter = 4;
    // Without a speaker the call returns before the counter moves on, so no line is lost.
    say_phrase(nullptr);
    EXPECT_EQ(g_phrase_counter, 4);
    Body* speaker = new Body();
    speaker->set_shape(30, 40, 20, 20, 1, 1, -1);
    w.scene.sg.add(speaker, 0);
    for (int i = 0; i < 40; ++i) {
        const int before = g_phrase_counter;
        say_phrase(speaker);
        // The counter can wrap to a lower number, so PHRASE_WRAP is added before the remainder to
        // keep the step from being negative. A step of at least 1 means that the same number does
        // not come twice in a row.
        const int step = (g_phrase_counter - before + PHRASE_WRAP) % PHRASE_WRAP;
        EXPECT_GE(g_phrase_counter, 1);
        EXPECT_LE(g_phrase_counter, 8);
        EXPECT_TRUE(step >= 1 && step <= 3) << before << " -> " << g_phrase_counter;
    }
    std::vector<Replica*> bubbles = w.live<Replica>();
    // One bubble for each call: a new line does not remove the speaker's earlier ones.
    ASSERT_EQ(bubbles.size(), 40u);
    EXPECT_EQ(bubbles[0]->position().x, 30);
    EXPECT_EQ(bubbles[0]->position().y, 40);
    EXPECT_TRUE(bubbles[0]->is_static());
}

} // namespace

} // namespace menus_test
