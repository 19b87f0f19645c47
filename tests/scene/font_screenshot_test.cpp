// Draws text in the four shipped fonts through the sdl-gl backend on SDL's offscreen driver and
// writes the picture as a PNG (to $ZARVOLETH_SCREENSHOT when set, so it can be looked at). Skipped
// where no offscreen OpenGL context can be made.
#include "core/cp1251.h"
#include "engine/engine_backend.h"
#include "scene/font.h"
#include "scene/resource_manager.h"
#include "scene_support.h"
#include "../support/offscreen_engine.h"

#include <cstdlib>
#include <filesystem>

namespace font_screenshot_test {

using namespace scene_test;

TEST(FontScreenshot, FourFontsLatinAndCyrillic) {
    TempGameDir out{TempGameDir::without_game_log};
    std::string shot =
        std::getenv("ZARVOLETH_SCREENSHOT") ? std::getenv("ZARVOLETH_SCREENSHOT") : out.file("fonts.png");
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;

    const uint32_t background = 0xFF182030;
    struct Line {
        const char* font;
        float scale;
        std::string text;
        float y;
    };
    std::string latin = "The quick brown fox jumps over the lazy dog 0123456789";
    std::string cyrillic = utf8_to_cp1251("Съешь же ещё этих мягких французских булок, да выпей чаю! ЁЖЫК");
    std::vector<Line> lines;
    float y = 20;
    for (auto [font, scale] : {std::pair{"font_text4", 0.3f},
                               {"font_text4_blur", 0.3f},
                               {"font_small4", 0.4f},
                               {"font_small4_blur", 0.4f}}) {
        lines.push_back({font, scale, std::string(font) + ": " + latin, y});
        lines.push_back({font, scale, cyrillic, y + 32});
        y += 80;
    }

    std::filesystem::current_path(ZARVOLETH_DATA);
    {
        ResourceManager rm("media.script");
        ASSERT_TRUE(rm.precache(3)); // the fonts are read from the data folder
        std::filesystem::current_path(out.dir());
        ASSERT_TRUE(e->gfx_begin_scene(0));
        e->gfx_clear(background);
        for (const Line& l : lines) {
            Font* f = rm.get_font(l.font);
            ASSERT_NE(f, nullptr) << l.font;
            f->set_scale(l.scale);
            f->render(20, l.y, l.text.c_str());
        }
        e->gfx_end_scene();
        ASSERT_TRUE(engine_write_screenshot(shot.c_str()));

        // Each line lights pixels where its text is and leaves the gap between fonts dark.
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        auto lit = [&](int y0, int y1) {
            int n = 0;
            for (int yy = std::max(0, y0); yy < std::min(h, y1); ++yy)
                for (int xx = 0; xx < w; ++xx)
                    if ((px[size_t(yy * w + xx)] & 0xFF) > 0x80) ++n;
            return n;
        };
        for (const Line& l : lines) {
            Font* f = rm.get_font(l.font);
            int y0 = int(l.y), y1 = int(l.y + f->height() * l.scale);
            EXPECT_GT(lit(y0, y1), 200) << l.font << " at " << l.y;
        }
        EXPECT_EQ(lit(int(lines[1].y) + 30, int(lines[2].y) - 2), 0);
    }
}

} // namespace font_screenshot_test
