// The widgets drawn for real with the shipped media: the sdl-gl backend on SDL's offscreen driver draws a
// hovered and a clicked button, a dialog box with colours, an inline sprite, justified lines and its OK and
// Cancel buttons, and a speech bubble with a portrait that follows a moving body. The picture is kept at
// $ZARVOLETH_SCREENSHOT when that is set. Skipped where no offscreen OpenGL context can be made.
#include "core/config.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "engine/engine_backend.h"
#include "physics/physics_world.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "ui/replica.h"
#include "../support/offscreen_engine.h"
#include "../support/shipped_media_screen.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace widget_screenshot_test {

namespace {

// Pixels of the rectangle whose colour is near the given one (each channel within 40).
int near_colour(const std::vector<uint32_t>& px, int w, int h, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const uint32_t c = px[size_t(y * w + x)];
            bool close = true;
            for (int s : {0, 8, 16})
                close = close && std::abs(int((c >> s) & 255) - int((rgb >> s) & 255)) < 40;
            n += close;
        }
    return n;
}

} // namespace

TEST(WidgetScreenshot, ButtonsBoxAndBubbleWithPortrait) {
    test_support::TempGameDir out{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    test_support::ShippedMediaScreen media;
    EXPECT_TRUE(media.precached);
    {
        SG sg;
        sg.add_to_root(new Node());
        // The frame draws the bodies of the physics buffer.
        auto place = [&](Body* b) {
            sg.add(b);
            b->load();
            b->set_active(1);
            physics_buffer_append(b);
        };
        auto button = [&](float x, float y, const char* name, const char* text) {
            Button* b = new Button();
            b->setup(x, y, 192, 48, "button1_free", "button1_focus", "button1_click", 2, 1.0f, name, text);
            b->m_color = 0xFFFFFF;
            place(b);
            return b;
        };
        button(-250, -240, "A", "Plain");
        button(-250, -180, "B", "Hovered")->focus(nullptr);
        button(-250, -120, "C", "Clicked")->click(true, nullptr);

        Replica* box = new Replica();
        box->m_text =
            "{baget=main}{max=260}A box with {color=4292460416}golden words{color=4285343001}, a gem "
            "{sprite=gem_ruby} inline and lines that the layout stretches to its full width "
            "when they are full enough.@{align=2}Centred below.@{cancelok}";
        box->position() = box->old_position() = Vec2(80, -270);
        place(box);

        Body* speaker = new Body();
        speaker->set_shape(-200, 120, 30, 30, 0, 0, -1);
        speaker->m_spritename = "rem_metall_02";
        place(speaker);
        Replica* bubble = new Replica();
        bubble->attach(speaker, 0, "Follow me, pilot! The gate is {color=4294901760}open{color=4278190080}.",
                       999);
        bubble->m_centered = 1;
        bubble->m_maxlength = 190;
        bubble->m_portray = 3;
        place(bubble);
        ASSERT_FALSE(box->m_str.empty());
        ASSERT_FALSE(bubble->m_str.empty());
        EXPECT_EQ(box->m_children.size(), 2u) << "OK and Cancel";

        std::vector<uint32_t> px;
        int w = 0, h = 0;
        Vec2 first_bubble;
        for (int frame = 0; frame < 20; ++frame) {
            speaker->position() = Vec2(-200 + 10.0f * float(frame), 120);
            ASSERT_TRUE(e->gfx_begin_scene(0));
            e->gfx_clear(0xFF304050);
            sg.render();
            sg.render_gui();
            e->gfx_end_scene();
            if (frame == 0) first_bubble = bubble->position();
        }
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        EXPECT_GT(bubble->position().x - first_bubble.x, 100) << "the bubble follows its speaker";
        // The box's parchment lies below its top middle (480, 30), right of the buttons.
        EXPECT_GT(near_colour(px, w, h, 380, 35, 580, 130, 0xA58764), 2000);
        if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT"); keep && w == 800)
            engine_write_screenshot(keep);
        g_physics_body_count = 0;
    }
}

} // namespace widget_screenshot_test
