// The HUD drawn for real with the shipped media: the clock ticks down to its bell, the icon counter
// stands in its place, the fame meter's liquid rises, and the gong text is announced. The picture is kept
// at $ZARVOLETH_SCREENSHOT when that is set. Skipped where no offscreen OpenGL context can be made.
#include "core/config.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "core/stage.h"
#include "engine/engine_backend.h"
#include "physics/physics_world.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "ui/hud.h"
#include "ui/replica.h"
#include "../support/fresh_level.h"
#include "../support/offscreen_engine.h"
#include "../support/shipped_media_screen.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace hud_screenshot_test {

namespace {

// Pixels of the rectangle whose red channel clearly leads its green and blue.
int reddish(const std::vector<uint32_t>& px, int w, int h, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const uint32_t c = px[size_t(y * w + x)];
            const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
            n += r > 120 && r > g + 60 && r > b + 60;
        }
    return n;
}

} // namespace

TEST(HudScreenshot, ClockCounterMeterAndGong) {
    test_support::TempGameDir out{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    test_support::ShippedMediaScreen media;
    EXPECT_TRUE(media.precached);
    {
        test_support::FreshLevel level;
        SG sg;
        sg.add_to_root(new Node());
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        // One frame: the world's bodies into the physics buffer, as the physics step leaves them.
        auto draw = [&] {
            g_physics_body_count = 0;
            for (Node* n : sg.world()->m_children)
                if (Body* b = as_body(n); b && b->m_active >= 0) {
                    b->set_active(1);
                    physics_buffer_append(b);
                }
            ASSERT_TRUE(e->gfx_begin_scene(0));
            e->gfx_clear(0xFF304050);
            sg.render();
            sg.render_gui();
            e->gfx_end_scene();
        };

        // The clock, two seconds, runs to its bell.
        EXPECT_FALSE(show_clock(2, "Time", -9122524));
        int frames = 0;
        bool rang = false;
        while (!show_clock(2, "Time", -9122524) && frames < 200) {
            rang = rang || g_clock_tick_volume == -2;
            draw();
            ++frames;
        }
        EXPECT_TRUE(rang);
        EXPECT_NEAR(float(frames), 2 * 60, 2);

        // The icon counter, then the meter filling with the crowd's reward and the gong text.
        STAGE_REWARD = 15;
        for (int f = 0; f < 240; ++f) {
            EXPECT_FALSE(show_counter(3, "{sprite=pic_melka_sprite}", "", -9122524));
            EXPECT_FALSE(show_meter(30, "monometer_solo"));
            if (f == 200) {
                EXPECT_TRUE(show_gong_text("Fame!", int(0xFFAC1227u), 2));
            }
            draw();
        }
        EXPECT_NEAR(g_meter_level, 11.95f, 1e-2f) << "rising by a tenth of the goal a second";
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        // The meter's liquid below the screen's top middle, where the meter body slid to (y = 80).
        EXPECT_GT(reddish(px, w, h, 344, 25, 456, 135), 500);
        if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT"); keep && w == 800)
            engine_write_screenshot(keep);
        g_physics_body_count = 0;
        g_meter_mesh = nullptr;
        g_meter_target.set(nullptr);
        STAGE_REWARD = 0;
    }
}

} // namespace hud_screenshot_test
