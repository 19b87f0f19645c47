// The overlay drawn for real over stamped LEVEL pieces with the shipped media: the sdl-gl backend on
// SDL's offscreen driver draws the pieces, the white frames of the selection (one piece turned), the
// yellow frame of the master, a pending join line and a box being dragged. The picture is kept at
// $ZARVOLETH_SCREENSHOT when that is set. Skipped where no offscreen OpenGL context can be made.
#include "core/config.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "editor/editor.h"
#include "engine/engine_backend.h"
#include "physics/body.h"
#include "physics/physics_world.h"
#include "scene/ph_state.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "../support/offscreen_engine.h"
#include "../support/shipped_media_screen.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace overlay_screenshot_test {

TEST(EditorOverlayScreenshot, FramesJoinLineMasterAndBoxOverStampedPieces) {
    test_support::TempGameDir out{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    test_support::ShippedMediaScreen media;
    EXPECT_TRUE(media.precached);
    const std::vector<InputDevice*> old_devices = g_active_devices;
    g_camera_translation = g_view_center - g_camera;
    InputDevice mouse;
    g_active_devices = {&mouse};
    {
        SG sg;
        sg.add_to_root(new Node());
        Editor editor;
        g_editor_on = true;
        // A row of pieces stamped from the palette: stones, planks, a column, a chest and a barrel.
        std::vector<Body*> pieces;
        const int entries[] = {26, 27, 22, 70, 71, 103, 105, 116, 55, 132};
        for (int i = 0; i < 10; ++i) {
            editor.m_pallet_index = entries[i];
            mouse.m_pos = Vec2(-300 + 65.0f * float(i), i % 2 ? 40.0f : -20.0f);
            editor.put_on_cursor(editor.pallet_item());
            Body* b = dynamic_cast<Body*>(mouse.m_cursor.get());
            ASSERT_NE(b, nullptr);
            b->m_state->m_pos = b->m_state->m_prev_pos = mouse.m_pos;
            b->set_active(1);
            pieces.push_back(b);
        }
        // The last piece stays where it stands: nothing is in hand.
        mouse.m_cursor.set(nullptr);
        pieces[3]->set_angle(0.6f);
        pieces[3]->update_rotation();
        for (int i : {1, 3, 5, 7}) editor.select(pieces[size_t(i)]);
        editor.m_master.set(pieces[9]);
        editor.m_join_first.set(pieces[0]);
        editor.m_join_anchor = pieces[0]->position();
        editor.m_press = Vec2(-320, 120);
        editor.m_box_select = true;
        mouse.m_pos = Vec2(-100, 220);
        for (Body* b : pieces) physics_buffer_append(b);

        // The level alone, then with the overlay: the overlay's lines are where the two differ.
        auto draw = [&](bool overlay, std::vector<uint32_t>& px, int& w, int& h) {
            ASSERT_TRUE(e->gfx_begin_scene(0));
            e->gfx_clear(0xFF304050);
            sg.render();
            if (overlay) editor.render();
            e->gfx_end_scene();
            ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        };
        std::vector<uint32_t> level, px;
        int w = 0, h = 0;
        draw(false, level, w, h);
        draw(true, px, w, h);
        ASSERT_EQ(level.size(), px.size());
        if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT"); keep && w == 800)
            engine_write_screenshot(keep);
        auto changed = [&](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                    n += px[size_t(y * w + x)] != level[size_t(y * w + x)];
            return n;
        };
        // The box's lower edge runs along y = 220 on the screen's 300 below its centre, from x = 80 to 300.
        EXPECT_GT(changed(90, 515, 290, 526), 150);
        // The frames round the selected chest and the master; none round an unselected piece.
        for (int i : {5, 9}) {
            const Vec2 c = pieces[size_t(i)]->position() + g_camera_translation;
            EXPECT_GT(changed(int(c.x) - 30, int(c.y) - 30, int(c.x) + 30, int(c.y) + 30), 40) << i;
        }
        const Vec2 c = pieces[4]->position() + g_camera_translation;
        EXPECT_EQ(changed(int(c.x) - 12, int(c.y) - 25, int(c.x) + 12, int(c.y) + 25), 0);
        g_physics_body_count = 0;
        g_editor_on = false;
    }
    g_active_devices = old_devices;
}

} // namespace overlay_screenshot_test
