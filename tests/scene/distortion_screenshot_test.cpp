// Draws a grid into a render target and shows it through a 40 x 30 distortion mesh bent by a screen
// effect (the shock ring; $ZARVOLETH_DISTORTION_KIND picks another) through the sdl-gl backend on SDL's
// offscreen driver. The picture is written as a PNG (to $ZARVOLETH_SCREENSHOT when set, so it can be looked
// at). Skipped where no offscreen OpenGL context can be made.
#include "core/kernel.h"
#include "engine/engine_backend.h"
#include "scene/distortion_mesh.h"
#include "scene/screen_effects.h"
#include "scene/sky.h"
#include "scene_support.h"
#include "../support/fresh_level.h"
#include "../support/offscreen_engine.h"

#include <cstdlib>

namespace distortion_screenshot_test {

using namespace scene_test;

TEST(DistortionScreenshot, EffectsBendTheGrid) {
    TempGameDir out{TempGameDir::without_game_log};
    std::string shot = std::getenv("ZARVOLETH_SCREENSHOT") ? std::getenv("ZARVOLETH_SCREENSHOT")
                                                           : out.file("distortion.png");
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    test_support::FreshLevel level; // the camera translation at 0
    const float dt = g_game_dt;
    const char* kind_env = std::getenv("ZARVOLETH_DISTORTION_KIND");
    const int kind = kind_env ? std::atoi(kind_env) : 3;
    g_game_dt = 0.02f;
    {
        HTARGET target = e->target_create(800, 600, false);
        ASSERT_NE(target, 0u);
        ASSERT_TRUE(e->gfx_begin_scene(target));
        e->gfx_clear(0xFF102030);
        for (int x = 0; x <= 800; x += 20) e->gfx_render_line(float(x), 0, float(x), 600, 0xFFE0E0E0);
        for (int y = 0; y <= 600; y += 20) e->gfx_render_line(0, float(y), 800, float(y), 0xFFE0E0E0);
        e->gfx_end_scene();

        auto picture = [&](bool bent) {
            DistortionMesh mesh(40, 30);
            mesh.set_texture(e->target_get_texture(target));
            mesh.set_texture_rect(0, 0, 800, 600);
            mesh.clear(0xFFFFFFFF, 0.5f);
            if (bent) {
                // Each record bends the whole grid; the last one applied shows.
                EffectRecord r;
                r.kind = kind;
                r.position = Vec2(400, 300);
                r.radius = kind == 4 ? 16.0f : 60.0f;
                r.remaining = 5.1f;
                r.age = 2;
                EXPECT_GT(screen_effects(r, &mesh), 0);
            }
            EXPECT_TRUE(e->gfx_begin_scene(0));
            e->gfx_clear(0xFF000000);
            mesh.render(0, 0);
            e->gfx_end_scene();
            std::vector<uint32_t> px;
            int w = 0, h = 0;
            EXPECT_TRUE(engine_read_pixels(0, px, w, h));
            return px;
        };
        std::vector<uint32_t> flat = picture(false);
        std::vector<uint32_t> bent = picture(true);
        ASSERT_TRUE(engine_write_screenshot(shot.c_str()));
        ASSERT_EQ(flat.size(), bent.size());
        size_t differ = 0;
        for (size_t i = 0; i < flat.size(); ++i) differ += flat[i] != bent[i];
        // The effects move a good part of the picture, and leave its corners alone.
        EXPECT_GT(differ, flat.size() / 20);
        EXPECT_EQ(flat[0], bent[0]);
        e->target_free(target);
    }
    g_game_dt = dt;
}

} // namespace distortion_screenshot_test
