// The editor's workbench level in a whole game run: the editor switched on with F9, a palette chosen on
// the level's panel, a rock stamped twice, the stamps grouped, a lamp built and the frame saved.
#include "../support/read_png.h"
#include "../support/scene_harness.h"

#include "core/factory.h"
#include "core/input_device.h"
#include "scene/render_state.h"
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

} // namespace

TEST(EditorWorkbench, BuildsAndSavesAFrameOfStampedRocksWithALamp) {
    SceneHarness h({.level = "EDITOR.seria", .seed = 7, .frames = 40});
    h.dir().write("Config.ini", std::regex_replace(h.dir().read("Config.ini"), std::regex("DBG_EDITOR=false"),
                                                   "DBG_EDITOR=true"));
    std::string sprite;
    bool checked = false;
    Frame* frame = nullptr;
    const int status = h.run([&](SceneHarness&, int f) {
        Editor* ed = Editor::instance();
        if (!ed) return;
        switch (f) {
        case 5:
            // The player's mouse joined in the menu before the workbench was loaded.
            // (Joined by hand: activate() would start a calibration of the unknown mouse.)
            if (g_active_devices.empty() && !g_input_devices.empty()) {
                g_input_devices.front().m_is_active = true;
                g_active_devices.push_back(&g_input_devices.front());
            }
            SceneHarness::key_up(0x78); // F9
            break;
        case 7: {
            ASSERT_TRUE(g_editor_on);
            // The panel's widget, clicked as the input task clicks it.
            Button* rocks_widget = widget("PALLET_ROCKS");
            ASSERT_NE(rocks_widget, nullptr);
            menu_click(rocks_widget, editor_mouse());
            ASSERT_EQ(ed->m_pallet.m_children.size(), size_t(ROCKS_PALLET_SIZE));
            ed->m_pallet_index = 17; // rock1
            ed->kill_held();
            ed->put_on_cursor(ed->pallet_item());
            // Copies take a random variant of the stone's sprite family.
            sprite = editor_tool().substr(0, editor_tool().size() - 3);
            ASSERT_FALSE(sprite.empty());
            SceneHarness::key_down(0x11); // CTRL
            for (int i = 0; i < 2; ++i) {
                SceneHarness::key_down(0x27);
                SceneHarness::key_up(0x27);
            }
            SceneHarness::key_up(0x11);
            break;
        }
        case 10: {
            std::vector<Body*> r = rocks(sprite);
            ASSERT_EQ(r.size(), 3u); // two stamped, one in hand
            ed->clear_selection();
            for (Body* b : r)
                if (b != editor_held()) ed->select(b);
            SceneHarness::key_up('F');
            SceneHarness::key_up('N');
            break;
        }
        case 13: {
            for (Node* n : g_sg->world()->m_children)
                if (auto* fr = dynamic_cast<Frame*>(n)) frame = fr;
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->m_children.size(), 2u);
            auto* post = dynamic_cast<Body*>(editor_held());
            ASSERT_NE(post, nullptr);
            EXPECT_EQ(post->m_spritename, "whitestoik");
            editor_mouse()->m_cursor.set(frame);
            SceneHarness::key_up('D');
            break;
        }
        case 15:
            checked = true;
            break;
        }
    });
    // What the run switched on stays with the process: put it back for the next test.
    g_editor_on = false;
    g_active_devices.clear();
    for (InputDevice& d : g_input_devices) d.m_is_active = false;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(checked);
    Frame loaded;
    ASSERT_TRUE(load_object(&loaded, (h.dir().dir() / "Frame").string()));
    EXPECT_EQ(loaded.m_children.size(), 2u);
    EXPECT_EQ(h.error_log().find("ERROR"), std::string::npos) << h.error_log();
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
