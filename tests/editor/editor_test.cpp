// The editor object: construction and destruction, the palette entry under the wheel, the world-layer
// queries, the switch key and the routes by which input reaches the editor.
#include "editor_world.h"

#include "core/calibration.h"
#include "core/config.h"
#include "core/hooks.h"
#include "editor/pallets.h"
#include "engine/engine.h"
#include "ui/button.h"
#include "ui/menu_actions.h"

namespace editor_test {

using namespace editor_test;

TEST(EditorLife, MadeBeforeAnyLevelItHoldsTheLevelPaletteAndLogsItsLine) {
    test_support::TempGameDir dir;
    physics_test::World world;
    // As at start-up: the scene exists and no level is loaded yet.
    world.world()->m_master.get()->remove(world.world());
    std::unique_ptr<Node> layer(world.world());
    {
        Editor editor;
        EXPECT_EQ(Editor::instance(), &editor);
        EXPECT_EQ(editor.m_master.get(), nullptr);
        EXPECT_EQ(editor.m_pallet.m_children.size(), size_t(LEVEL_PALLET_SIZE));
        EXPECT_EQ(editor.m_route_kind, 1);
        EXPECT_EQ(editor.m_new_layer, 1);
        EXPECT_EQ(editor.m_pallet_index, 0);
        EXPECT_FALSE(editor.m_box_select);
        EXPECT_TRUE(editor.m_selection.empty());
        EXPECT_EQ(editor.m_join_first.get(), nullptr);
        EXPECT_EQ(editor.m_route_first.get(), nullptr);
        EXPECT_EQ(editor.m_press.x, 0);
        EXPECT_EQ(editor.m_press.y, 0);
        EXPECT_EQ(first_world_object(), nullptr);
        EXPECT_EQ(last_world_object(), nullptr);
    }
    EXPECT_EQ(Editor::instance(), nullptr);
    EXPECT_NE(dir.read("client.log").find("Editor created successful."), std::string::npos);
}

TEST(EditorLife, MadeWithALevelItsMasterIsTheWorldLayer) {
    physics_test::World world;
    Editor editor;
    EXPECT_EQ(editor.m_master.get(), world.world());
}

TEST_F(EditorTest, PalletItemNamesTheEntryAtTheIndexOrNothing) {
    struct Case {
        int count;
        int index;
        bool found;
    };
    const Case cases[] = {{0, 0, false},  {3, 0, true},     {3, 2, true},     {3, 3, false},
                          {3, -1, false}, {147, 146, true}, {147, 147, false}};
    for (const Case& c : cases) {
        ed().m_pallet.clear();
        std::vector<Node*> made;
        for (int i = 0; i < c.count; ++i) {
            made.push_back(new Body());
            ed().m_pallet.add(made.back(), 0);
        }
        ed().m_pallet_index = c.index;
        Node* got = ed().pallet_item();
        EXPECT_EQ(got != nullptr, c.found) << c.count << " " << c.index;
        if (c.found) {
            EXPECT_EQ(got, made[size_t(c.index)]);
        }
    }
}

TEST_F(EditorTest, ASwitchToAShorterPaletteKeepsTheIndexAndGivesNothingPastItsEnd) {
    ed().m_pallet_index = 140;
    ed().set_pallet("BUILDS");
    EXPECT_EQ(ed().m_pallet_index, 140);
    EXPECT_EQ(ed().pallet_item(), nullptr);
    ed().set_pallet("LEVEL");
    EXPECT_EQ(ed().m_pallet.m_children.size(), size_t(LEVEL_PALLET_SIZE));
    ed().set_pallet("NOPE");
    EXPECT_EQ(ed().m_pallet.m_children.size(), size_t(LEVEL_PALLET_SIZE));
}

TEST_F(EditorTest, TheWheelWalksThePaletteAsARingThroughTheSelectPointer) {
    struct Case {
        int index;
        int delta;
        int count;
        int after;
    };
    // Positions 0..count form a ring step by step; count stands for the select pointer; a jump past an
    // end lands on 0 (past the top) or on count (below 0).
    const Case cases[] = {{0, 1, 5, 5},  {5, -1, 5, 0}, {5, 1, 5, 4},  {0, -1, 5, 1},   {3, -10, 5, 0},
                          {2, 10, 5, 5}, {0, 1, 0, 0},  {0, -1, 0, 0}, {100, -1, 5, 0}, {100, 1, 5, 0}};
    for (const Case& c : cases) {
        ed().m_pallet.clear();
        for (int i = 0; i < c.count; ++i) {
            Body* b = new Body();
            b->set_shape(0, 0, 10, 10, 0, 0, -1);
            b->m_spritename = "entry_" + std::to_string(i);
            ed().m_pallet.add(b, 0);
        }
        ed().m_pallet_index = c.index;
        ed().on_wheel(c.delta);
        EXPECT_EQ(ed().m_pallet_index, c.after) << c.index << " " << c.delta << " " << c.count;
        const std::string want = c.after == c.count ? SELECT_POINTER : "entry_" + std::to_string(c.after);
        EXPECT_EQ(tool(), want);
    }
    // One thing in hand at a time: every step killed what was held before.
    frame();
    int pointers = 0;
    for (Node* n : layer())
        if (dynamic_cast<Body*>(n)) ++pointers;
    EXPECT_EQ(pointers, 1);
}

TEST_F(EditorTest, WorldLayerQueriesNameItsFirstAndLastChild) {
    EXPECT_EQ(first_world_object(), nullptr);
    Body* a = box(0, 0);
    EXPECT_EQ(first_world_object(), a);
    EXPECT_EQ(last_world_object(), a);
    Body* b = box(50, 0);
    EXPECT_EQ(first_world_object(), a);
    EXPECT_EQ(last_world_object(), b);
}

TEST_F(EditorTest, F9FlipsTheEditorOnlyWhileTheConfigurationAllowsIt) {
    auto up = [](int key) {
        InputEvent e;
        e.type = INPUT_KEYUP;
        e.key = key;
        InputTask::key_up(e);
    };
    g_editor_on = false;
    DBG_EDITOR = false;
    up(0x78);
    EXPECT_FALSE(g_editor_on);
    DBG_EDITOR = true;
    up(0x78);
    EXPECT_TRUE(g_editor_on);
    up(0x78);
    EXPECT_FALSE(g_editor_on);
    config_reset_defaults();
    EXPECT_FALSE(DBG_EDITOR);
}

// A level started directly had no menu to join a mouse in: switching the editor on joins the first mouse,
// with the select pointer, and no calibration stands in the way. A mouse already joined stays mouse 0.
TEST_F(EditorTest, SwitchedOnWithoutAMouseTheFirstMouseJoins) {
    auto f9 = [] {
        InputEvent e;
        e.type = INPUT_KEYUP;
        e.key = 0x78;
        InputTask::key_up(e);
    };
    const std::deque<InputDevice> saved_inputs = g_input_devices;
    g_input_devices.clear();
    g_input_devices.emplace_back(7, "unknown mouse", InputDevice::MOUSE);
    g_input_devices.emplace_back(8, "second mouse", InputDevice::MOUSE);
    g_active_devices.clear();
    g_editor_on = false;
    DBG_EDITOR = true;
    f9();
    ASSERT_TRUE(g_editor_on);
    ASSERT_EQ(g_active_devices.size(), 1u);
    InputDevice* first = &g_input_devices.front();
    EXPECT_EQ(g_active_devices[0], first);
    EXPECT_TRUE(first->m_is_active);
    EXPECT_FALSE(g_calibration) << "no calibration page over the level";
    EXPECT_EQ(tool(), SELECT_POINTER);
    f9();
    f9();
    EXPECT_EQ(g_active_devices.size(), 1u) << "joined once";
    g_editor_on = true;
    for (InputDevice& d : g_input_devices)
        if (Node* pointer = d.m_cursor.get()) g_sg->kill(pointer);
    g_active_devices.clear();
    g_input_devices = saved_inputs;
    config_reset_defaults();
}

// Without a mouse 0 there is no hand to put a palette entry in: a wheel notch leaves nothing in the
// level.
TEST_F(EditorTest, WithoutAMouseTheWheelPutsNothingInTheLevel) {
    Body* b = new Body();
    b->set_shape(0, 0, 10, 10, 1, 1, -1);
    b->m_spritename = "entry_0";
    ed().m_pallet.add(b, 0);
    g_active_devices.clear();
    const size_t before = layer().size();
    for (int notch : {1, -1, -1}) ed().on_wheel(notch);
    frame();
    EXPECT_EQ(layer().size(), before);
}

TEST_F(EditorTest, TheInputRoutesReachTheEditorOnlyWhileItIsOn) {
    Body* a = box(200, 200);
    select_pointer();
    g_editor_on = false;
    m_mouse.m_pos = Vec2(200, 200);
    m_mouse.m_hover.set(a);
    m_mouse.button_down(1);
    m_mouse.button_up(1);
    EXPECT_TRUE(ed().m_selection.empty());
    EXPECT_EQ(tool(), SELECT_POINTER);
    g_editor_on = true;
    // Motion through the device: the pointer is not held inside the arena and every body is pickable.
    m_mouse.m_absolute = false;
    m_mouse.m_motion = Vec2(0, 0);
    m_mouse.move();
    EXPECT_EQ(m_mouse.m_hover.get(), a);
    g_key_shift = true;
    m_mouse.button_down(1);
    m_mouse.button_up(1);
    ASSERT_EQ(ed().selection().size(), 1u);
    EXPECT_EQ(ed().selection()[0], a);

    // The arena holds the pointers only while the editor is off.
    static const float bounds[4] = {100, 100, -100, -100};
    g_stage_hooks.arena_bounds = [] { return bounds; };
    m_mouse.m_pos = Vec2(500, 500);
    m_mouse.move();
    EXPECT_FLOAT_EQ(m_mouse.m_pos.x, 500);
    g_editor_on = false;
    m_mouse.move();
    EXPECT_FLOAT_EQ(m_mouse.m_pos.x, 100);
    EXPECT_FLOAT_EQ(m_mouse.m_pos.y, 100);
}

TEST_F(EditorTest, TheMenusWidgetsReachThePaletteTheMasterPointerAndTheLayerBits) {
    auto press = [&](const char* name) {
        Button widget;
        widget.m_name = name;
        menu_click(&widget, &m_mouse);
    };
    // The palette switch works with the editor off too.
    g_editor_on = false;
    press("PALLET_BUILDS");
    EXPECT_EQ(ed().m_pallet.m_children.size(), size_t(BUILDS_PALLET_SIZE));
    press("PALLET_LEVEL");
    EXPECT_EQ(ed().m_pallet.m_children.size(), size_t(LEVEL_PALLET_SIZE));
    // The master pointer only while the editor is on.
    press("EDITOR_MASTER");
    EXPECT_EQ(held(), nullptr);
    g_editor_on = true;
    press("EDITOR_MASTER");
    EXPECT_EQ(tool(), MASTER_POINTER);
    // Layer buttons: the selection's layers, or the bit of new objects while nothing is selected.
    press("EDITOR_L_3");
    EXPECT_EQ(ed().m_new_layer, 1 | 4);
    Body* a = box(0, 0);
    a->m_layer = 3;
    ed().select(a);
    press("EDITOR_L_5");
    EXPECT_EQ(a->m_layer, 3 | 16);
    EXPECT_EQ(ed().m_new_layer, 1 | 4);
}

// The panel's shown texts: MASTER reads "ROOT" while new objects go to the world layer itself and
// "BODY" while they go under an object or the master is empty; a layer button shows its digit when
// that bit is set.
TEST_F(EditorTest, ThePanelShowsTheMasterAndTheLayerBits) {
    Body* first = box(0, 0); // the world layer's first child: not the world layer
    Button master;
    master.m_name = "EDITOR_MASTER";
    ed().m_master.set(world());
    menu_show_value(&master);
    EXPECT_EQ(master.m_text, "ROOT");
    ed().m_master.set(first);
    menu_show_value(&master);
    EXPECT_EQ(master.m_text, "BODY");
    ed().m_master.set(nullptr);
    menu_show_value(&master);
    EXPECT_EQ(master.m_text, "BODY");

    Button layer2;
    layer2.m_name = "EDITOR_L_2";
    ed().m_new_layer = 2;
    menu_show_value(&layer2);
    EXPECT_EQ(layer2.m_text, "2");
    first->m_layer = 1;
    ed().select(first);
    menu_show_value(&layer2);
    EXPECT_EQ(layer2.m_text, "");
}

} // namespace editor_test
