// The editor's workbench level in a whole game run: the editor switched on with F9, a palette chosen on
// the level's panel, a rock stamped twice, the stamps grouped, a lamp built and the frame saved.
#include "../support/no_errors.h"
#include "../support/read_png.h"
#include "../support/pushed_input.h"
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
#include "ui/slider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <regex>
#include <set>

namespace editor_workbench_test {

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
    test_support::push_mouse_counts(by.x / k, by.y / k);
}

void push_wheel(int steps) {
    engine_push_mouse_wheel(steps);
}

// The world point where a panel widget is drawn: its place about the screen's centre, seen through the
// camera.
Vec2 drawn_at(Button* w) {
    return w->position() + g_screen_center - g_view_center + g_camera;
}

void push_click(int button) {
    test_support::push_click(button);
}

Vec2 at(Node* n) {
    auto* g = dynamic_cast<Graphics*>(n);
    return g && g->m_state ? g->m_state->m_pos : Vec2();
}

// The run as a list of steps, one taken per frame; a step that is not done yet is tried again on the
// next frame.
using Step = std::function<bool()>;

} // namespace

// The whole run by the player's hand: F9; the pointer pushed to the ROCKS widget where it is drawn and a
// click; the wheel to rock1; two CTRL+Right stamps; the hand emptied with the right button; the two
// stamps selected with SHIFT+clicks, shown on the panel, given a depth with the Z slider and grouped
// with F; N builds a lamp, placed with a click; the frame
// picked up with a click and saved with D; put down, and the wheel back to the first rock. The picture
// of the end is looked at.
TEST(EditorWorkbench, BuildsAndSavesAFrameOfStampedRocksWithALamp) {
    SceneHarness h({.level = "EDITOR.seria", .seed = 7, .frames = 90, .screenshot = "done.png"});
    h.dir().write("Config.ini", std::regex_replace(h.dir().read("Config.ini"), std::regex("DBG_EDITOR=false"),
                                                   "DBG_EDITOR=true"));
    auto mouse = [] { return &g_input_devices.front(); };
    auto ed = [] { return Editor::instance(); };
    // Pushes the pointer toward the point until it is there.
    auto go = [&](std::function<Vec2()> target) -> Step {
        return [=] {
            const Vec2 d = target() - mouse()->m_pos;
            if (std::abs(d.x) < 0.5f && std::abs(d.y) < 0.5f) return true;
            push_motion(*mouse(), d);
            return false;
        };
    };
    auto act = [](std::function<void()> f) -> Step {
        return [=] {
            f();
            return true;
        };
    };
    auto shift_click = [] {
        SceneHarness::key_down(0x10);
        push_click(1);
        SceneHarness::key_up(0x10);
    };
    std::vector<Body*> stamps;
    Frame* frame = nullptr;
    Body* post = nullptr;
    const std::vector<Step> steps = {
        act([&] {
            // The workbench was started directly: no mouse has joined. F9 switches the editor on and
            // the first mouse joins with the select pointer.
            ASSERT_TRUE(g_active_devices.empty());
            SceneHarness::key_up(0x78); // F9
        }),
        act([&] {
            ASSERT_TRUE(g_editor_on);
            ASSERT_EQ(g_active_devices.size(), 1u);
            ASSERT_EQ(g_active_devices[0], mouse());
            ASSERT_EQ(editor_tool(), SELECT_POINTER);
            // The view scrolled away from the origin: the widget is still hit where it is drawn.
            g_camera = g_camera + Vec2(150, 80);
        }),
        go([] { return drawn_at(widget("PALLET_ROCKS")); }),
        act([&] {
            ASSERT_EQ(mouse()->m_hover.get(), widget("PALLET_ROCKS"));
            push_click(1);
        }),
        act([&] {
            ASSERT_EQ(ed()->m_pallet.m_children.size(), size_t(ROCKS_PALLET_SIZE));
            g_camera = g_camera - Vec2(150, 80);
        }),
        go([] { return Vec2(0, 0); }),
        act([] { push_wheel(-17); }),
        act([&] {
            ASSERT_EQ(ed()->m_pallet_index, 17);
            ASSERT_EQ(editor_tool(), "obj_rock1");
            SceneHarness::key_down(0x11); // CTRL
            for (int i = 0; i < 2; ++i) {
                SceneHarness::key_down(0x27);
                SceneHarness::key_up(0x27);
            }
            SceneHarness::key_up(0x11);
        }),
        act([&] {
            std::vector<Body*> r = rocks("obj_rock1");
            ASSERT_EQ(r.size(), 3u); // two stamped, one in hand
            for (Body* b : r)
                if (b != editor_held()) stamps.push_back(b);
            push_click(2); // the rock in hand goes, the select pointer comes
        }),
        go([&] { return at(stamps[0]); }),
        act([&] {
            ASSERT_EQ(editor_tool(), SELECT_POINTER);
            shift_click();
        }),
        go([&] { return at(stamps[1]); }),
        act(shift_click),
        act([] {}), // a frame to draw the panel
        act([&] {
            // The panel shows the last selected stamp once drawn: its id, its layer bits (3: bits 1
            // and 2), its depth on the Z slider.
            ASSERT_EQ(ed()->selection().size(), 2u);
            EXPECT_EQ(widget("EDITOR_ID")->m_text, std::to_string(ed()->selection().back()->m_iId));
            EXPECT_EQ(widget("EDITOR_L_1")->m_text, "1");
            EXPECT_EQ(widget("EDITOR_L_2")->m_text, "2");
            EXPECT_EQ(widget("EDITOR_L_3")->m_text, "");
            EXPECT_EQ(widget("EDITOR_CONTAINER")->m_text, "OFF");
            EXPECT_EQ(dynamic_cast<Slider*>(widget("EDITOR_Z"))->m_value, stamps[1]->m_z);
        }),
        // The Z slider dragged to three quarters of its bar: both stamps take the value.
        go([] { return drawn_at(widget("EDITOR_Z")) + Vec2(23, 0); }),
        act([] { engine_push_mouse_button(1, true); }),
        go([] { return drawn_at(widget("EDITOR_Z")) + Vec2(24, 0); }),
        act([] { engine_push_mouse_button(1, false); }),
        act([&] {
            ASSERT_EQ(ed()->selection().size(), 2u);
            for (Body* b : stamps) EXPECT_NEAR(b->m_z, 0.75f, 0.01f);
            EXPECT_NEAR(dynamic_cast<Slider*>(widget("EDITOR_Z"))->m_value, 0.75f, 0.01f);
            SceneHarness::key_up('F');
        }),
        act([&] {
            for (Node* n : g_sg->world()->m_children)
                if (auto* fr = dynamic_cast<Frame*>(n)) frame = fr;
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->m_children.size(), 2u);
        }),
        go([] { return Vec2(0, -150); }),
        act([] { SceneHarness::key_up('N'); }),
        act([&] {
            post = dynamic_cast<Body*>(editor_held());
            ASSERT_NE(post, nullptr);
            EXPECT_EQ(post->m_spritename, "whitestoik");
            push_click(1); // the lamp stays, a copy of its post comes to the hand
        }),
        act([] { push_click(2); }),
        go([&] { return at(frame); }),
        act([&] {
            ASSERT_EQ(mouse()->m_hover.get(), frame);
            push_click(1);
        }),
        act([&] {
            ASSERT_EQ(editor_held(), frame);
            SceneHarness::key_up('D');
        }),
        go([] { return Vec2(-60, 20); }),
        act([] { push_click(1); }), // put down: the frame stays, a copy comes to the hand
        go([] { return Vec2(260, -40); }),
        act([] { push_wheel(17); }),
        act([&] { EXPECT_EQ(editor_tool(), "greyrock_01"); }),
    };
    size_t next = 0;
    const int status = h.run([&](SceneHarness&, int f) {
        if (f < 5 || next >= steps.size() || !Editor::instance() || g_input_devices.empty()) return;
        if (steps[next]()) ++next;
    });
    // What the run switched on stays with the process: put it back for the next test.
    g_editor_on = false;
    g_active_devices.clear();
    for (InputDevice& d : g_input_devices) d.m_is_active = false;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(next, steps.size()) << "stopped at step " << next;
    Frame loaded;
    ASSERT_TRUE(load_object(&loaded, (h.dir().dir() / "Frame").string()));
    EXPECT_EQ(loaded.m_children.size(), 2u);
    EXPECT_TRUE(test_support::no_error_line(h.error_log()));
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

} // namespace editor_workbench_test
