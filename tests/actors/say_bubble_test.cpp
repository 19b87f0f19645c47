// A creature's speech bubble drawn for real: the sdl-gl backend on SDL's offscreen driver draws the
// world layer before and after the creature speaks, and the bubble lights the screen above it. The
// picture is kept at $ZARVOLETH_SCREENSHOT when that is set. Skipped where no offscreen OpenGL context
// can be made.
#include "creature_world.h"

#include "engine/engine_backend.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "../support/temp_game_dir.h"
#include "../support/offscreen_engine.h"
#include "../support/shipped_media_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace say_bubble_test {

namespace {

// The lit pixels (any channel above 0x40) of the rectangle.
int lit(const std::vector<uint32_t>& px, int w, int h, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            uint32_t c = px[size_t(y * w + x)];
            if ((c & 0xff) > 0x40 || ((c >> 8) & 0xff) > 0x40 || ((c >> 16) & 0xff) > 0x40) ++n;
        }
    return n;
}

} // namespace

TEST(SayBubble, ShowsAboveTheCreatureThroughTheOffscreenDriver) {
    test_support::TempGameDir out{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    test_support::ShippedMediaScreen media;
    EXPECT_TRUE(media.precached); // the fonts
    {
        actors_test::CreatureWorld world;
        g_camera = Vec2(400, 400); // the creature at the middle of the screen
        Creature* a = world.creature(400, 400);
        auto draw = [&](std::vector<uint32_t>& px, int& w, int& h) {
            world.think();
            ASSERT_TRUE(e->gfx_begin_scene(0));
            e->gfx_clear(0xFF000000);
            g_sg->render();
            g_sg->render_gui(); // the bubble is a widget, drawn on the screen after the world
            e->gfx_end_scene();
            ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        };
        std::vector<uint32_t> before, after;
        int w = 0, h = 0;
        draw(before, w, h);
        a->say("Halt! Who goes there?", 0, false);
        draw(after, w, h);
        if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT")) engine_write_screenshot(keep);
        // Above the creature: dark before, the panel and its letters after.
        EXPECT_EQ(lit(before, w, h, 250, 150, 550, 280), 0);
        EXPECT_GT(lit(after, w, h, 250, 150, 550, 280), 100);
        // Nothing below the creature.
        EXPECT_EQ(lit(after, w, h, 250, 320, 550, 600), 0);
    }
}

} // namespace say_bubble_test
