// The editor's workbench level in a whole game run: the editor switched on with F9, a palette chosen on
// the level's panel, a rock stamped twice, the stamps grouped, a lamp built and the frame saved.
#include "../support/read_png.h"
#include "../support/scene_harness.h"

#include "core/factory.h"
#include "core/config.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "engine/engine.h"
#include "scene/render_state.h"
#include "scene/sky.h"
#include "editor/editor.h"
#include "editor/pallets.h"
#include "physics/frame.h"
#include "scene/sg.h"
#include "ui/button.h"
#include "ui/menu_actions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

using test_support::SceneHarness;

namespace {

Button* widget(const std::string& name) {
    Node* world = g_sg ? g_sg->world() : nullptr;
    if (!world) return nullptr;
    for (Node* n : world->m_children)
        if (auto* b = dynamic_cast<Button*>(n); b && b->m_name == name) return b;
    return nullptr;
}

std::vector<Body*> rocks(const std::string& family) {
    std::vector<Body*> out;
    for (Node* n : g_sg->world()->m_children)
        if (auto* b = dynamic_cast<Body*>(n); b && b->m_spritename.rfind(family, 0) == 0) out.push_back(b);
    return out;
}

// The player's mouse as the engine reports it: a position about the screen's centre that moves mouse 0
// by (dx, dy) world units.
void push_motion(InputDevice& d, Vec2 by) {
    const float k = CORE_MOUSE_OVERALL * d.m_speed * (d.m_cursor.get() ? 0.3f : 1.0f);
    InputEvent e;
    e.type = INPUT_MOUSEMOVE;
    const Vec2 c = input_screen_center();
    e.x = c.x + by.x / k;
    e.y = c.y + by.y / k;
    engine_push_event(e);
}

void push_wheel(int steps) {
    InputEvent e;
    e.type = INPUT_MOUSEWHEEL;
    e.wheel = steps;
    engine_push_event(e);
}

// The world point where a panel widget is drawn: its place about the screen's centre, seen through the
// camera.
Vec2 drawn_at(Button* w) {
    return w->position() + g_screen_center - g_view_center + g_camera;
}

} // namespace

// The whole run by the player's hand: F9, the ROCKS widget clicked where it is drawn after the pointer
// was pushed there, the wheel to rock1, two CTRL+Right stamps, F, N, D, and the wheel back to the first
// rock; the picture at the end.
TEST(EditorWorkbench, BuildsAndSavesAFrameOfStampedRocksWithALamp) {
    SceneHarness h({.level = "EDITOR.seria", .seed = 7, .frames = 60, .screenshot = "done.png"});
    h.dir().write("Config.ini", std::regex_replace(h.dir().read("Config.ini"), std::regex("DBG_EDITOR=false"),
                                                   "DBG_EDITOR=true"));
    std::string sprite;
    int stage = 0, clicked_at = 0;
    Frame* frame = nullptr;
    const int status = h.run([&](SceneHarness&, int f) {
        Editor* ed = Editor::instance();
        if (!ed || g_input_devices.empty()) return;
        InputDevice& mouse = g_input_devices.front();
        switch (stage) {
        case 0:
            if (f < 5) return;
            // The player's mouse joined in the menu before the workbench was loaded.
            // (Joined by hand: activate() would start a calibration of the unknown mouse.)
            if (g_active_devices.empty()) {
                mouse.m_is_active = true;
                g_active_devices.push_back(&mouse);
                // The select pointer that joining gives.
                if (g_widget_hooks.set_cursor)
                    g_widget_hooks.set_cursor(1, 0.4f, true, "cursor_editor", nullptr);
            }
            SceneHarness::key_up(0x78); // F9
            ++stage;
            return;
        case 1: {
            // The pointer pushed to the panel's ROCKS widget, then a click once it is over it.
            ASSERT_TRUE(g_editor_on);
            Button* rocks_widget = widget("PALLET_ROCKS");
            ASSERT_NE(rocks_widget, nullptr);
            ASSERT_LT(f, 30) << "the pointer never came over the widget";
            // The view scrolled away from the origin: the widget is still hit where it is drawn.
            if (clicked_at == 0) {
                g_camera = g_camera + Vec2(150, 80);
                clicked_at = -1;
            }

            if (mouse.m_hover.get() == rocks_widget) {
                SceneHarness::click();
                clicked_at = f;
                ++stage;
            } else {
                push_motion(mouse, drawn_at(rocks_widget) - mouse.m_pos);
            }
            return;
        }
        case 2:
            if (f == clicked_at + 1) return;
            ASSERT_EQ(ed->m_pallet.m_children.size(), size_t(ROCKS_PALLET_SIZE));
            g_camera = g_camera - Vec2(150, 80);
            // Back into the room, then the wheel down to rock1.
            push_motion(mouse, Vec2(0, 0) - mouse.m_pos);
            push_wheel(-17);
            ++stage;
            return;
        case 3:
            ASSERT_EQ(ed->m_pallet_index, 17);
            // Copies take a random variant of the stone's sprite family.
            sprite = editor_tool();
            ASSERT_EQ(sprite, "obj_rock1");
            SceneHarness::key_down(0x11); // CTRL
            for (int i = 0; i < 2; ++i) {
                SceneHarness::key_down(0x27);
                SceneHarness::key_up(0x27);
            }
            SceneHarness::key_up(0x11);
            ++stage;
            return;
        case 4: {
            std::vector<Body*> r = rocks(sprite);
            ASSERT_EQ(r.size(), 3u); // two stamped, one in hand
            ed->clear_selection();
            for (Body* b : r)
                if (b != editor_held()) ed->select(b);
            SceneHarness::key_up('F');
            SceneHarness::key_up('N');
            ++stage;
            return;
        }
        case 5: {
            for (Node* n : g_sg->world()->m_children)
                if (auto* fr = dynamic_cast<Frame*>(n)) frame = fr;
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->m_children.size(), 2u);
            auto* post = dynamic_cast<Body*>(editor_held());
            ASSERT_NE(post, nullptr);
            EXPECT_EQ(post->m_spritename, "whitestoik");
            editor_mouse()->m_cursor.set(frame);
            SceneHarness::key_up('D');
            ++stage;
            return;
        }
        case 6:
            // The frame put down where it is, the pointer to the right, and back up the wheel to the
            // first rock, drawn from the editor's own sprite page.
            editor_mouse()->m_cursor.set(nullptr);
            push_motion(mouse, Vec2(260, -40) - mouse.m_pos);
            push_wheel(17);
            ++stage;
            return;
        case 7:
            EXPECT_EQ(editor_tool(), "greyrock_01");
            ++stage;
            return;
        }
    });
    // What the run switched on stays with the process: put it back for the next test.
    g_editor_on = false;
    g_active_devices.clear();
    for (InputDevice& d : g_input_devices) d.m_is_active = false;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stage, 8);
    Frame loaded;
    ASSERT_TRUE(load_object(&loaded, (h.dir().dir() / "Frame").string()));
    EXPECT_EQ(loaded.m_children.size(), 2u);
    EXPECT_EQ(h.error_log().find("ERROR"), std::string::npos) << h.error_log();
    ASSERT_TRUE(h.screenshot_written());
    if (const char* keep = std::getenv("ZARVOLETH_DONE_PICTURE"))
        std::filesystem::copy_file(h.dir().dir() / "done.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST(EditorWorkbench, DrawsItsFloorAndPanelThroughTheOffscreenDriver) {
    SceneHarness h({.level = "EDITOR.seria", .seed = 7, .frames = 20, .screenshot = "workbench.png"});
    ASSERT_EQ(h.run(), 0);
    ASSERT_TRUE(h.screenshot_written());
    int w = 0, ht = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(test_support::read_png((h.dir().dir() / "workbench.png").string(), w, ht, rgba));
    if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT"))
        std::filesystem::copy_file(h.dir().dir() / "workbench.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);
    // The panel's buttons stand down the left of the screen: that strip is not one flat colour.
    std::set<uint32_t> colours;
    for (int y = 20; y < 300 && y < ht; ++y)
        for (int x = 10; x < 130 && x < w; ++x) {
            const uint8_t* p = &rgba[size_t(y * w + x) * 4];
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 5u);
}
