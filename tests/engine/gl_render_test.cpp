// Drawing through the sdl-gl backend on the offscreen video driver (EGL on Mesa's software
// renderer): every blend mode gives the colour it must, targets keep their pictures, and the
// screen picture can be read back and written as a PNG.
#include "engine/engine_backend.h"
#include "engine/texture_rows.h"
#include "offscreen_gl.h"
#include "../support/read_png.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace gl_render_test {

using namespace test_media;

namespace {
constexpr int W = 64, H = 64;

class GlRender : public OffscreenGlTest<W, H> {
  protected:
    // Textures may be loaded before the window exists.
    void before_window() override {
        ASSERT_TRUE(write_png(dir.file("grey.png"), 3, 5, 0xFF303030));
        grey = e->texture_load(dir.file("grey.png").c_str(), 0);
    }

    static Engine::Quad rect(float x, float y, float w, float h, uint32_t col, int blend, HTEXTURE tex = 0) {
        Engine::Quad q;
        q.v[0] = {x, y, 0.5f, col, 0, 0};
        q.v[1] = {x + w, y, 0.5f, col, 1, 0};
        q.v[2] = {x + w, y + h, 0.5f, col, 1, 1};
        q.v[3] = {x, y + h, 0.5f, col, 0, 1};
        q.blend = blend;
        q.tex = tex;
        return q;
    }
    void draw(const Engine::Quad& q) { e->gfx_render_quad(&q); }

    static uint32_t at(const std::vector<uint32_t>& px, int w, int x, int y) {
        return px[size_t(y) * size_t(w) + size_t(x)];
    }
    static void expect_rgb(uint32_t got, int r, int g, int b, const char* what) {
        int gr = int((got >> 16) & 255), gg = int((got >> 8) & 255), gb = int(got & 255);
        EXPECT_NEAR(gr, r, 2) << what;
        EXPECT_NEAR(gg, g, 2) << what;
        EXPECT_NEAR(gb, b, 2) << what;
    }

    HTEXTURE grey = 0;
};

int g_focus_gained = 0, g_focus_lost = 0;
bool on_gain() {
    ++g_focus_gained;
    return false;
}
bool on_lost() {
    ++g_focus_lost;
    return true;
}
} // namespace

TEST_F(GlRender, BlendModesIntoATargetThenToTheScreen) {
    EXPECT_EQ(e->texture_get_width(grey, false), 3) << "real size, not a power of two";
    EXPECT_EQ(e->texture_get_height(grey, false), 5);

    HTARGET t = e->target_create(W, H, false);
    ASSERT_NE(t, 0u);
    HTEXTURE ttex = e->target_get_texture(t);
    ASSERT_TRUE(e->gfx_begin_scene(t));
    e->gfx_clear(0xFF404040);
    // Alpha blend, vertex colour multiplied: half red over grey 64.
    draw(rect(0, 0, 16, 16, 0x80FF0000, BLEND_ALPHABLEND));
    // Additive, multiplied: half green added to grey 64.
    draw(rect(16, 0, 16, 16, 0x8000FF00, 0));
    // Colour add: texel 48 plus vertex colour (64, 0, 128), opaque.
    draw(rect(32, 0, 16, 16, 0xFF400080, BLEND_COLORADD | BLEND_ALPHABLEND, grey));
    // Colour multiply: texel 48 times (1, 0.5, 0).
    draw(rect(48, 0, 16, 16, 0xFFFF8000, BLEND_ALPHABLEND, grey));
    // Colour add, additive: texel 48 + (16, 16, 16) at alpha 0.5, added to 64.
    draw(rect(0, 16, 16, 16, 0x80101010, BLEND_COLORADD, grey));
    // A triple, opaque blue, lower left half of the square (32..64, 32..64).
    Engine::Triple tri;
    tri.v[0] = {32, 32, 0.5f, 0xFF0000FF, 0, 0};
    tri.v[1] = {32, 64, 0.5f, 0xFF0000FF, 0, 0};
    tri.v[2] = {64, 64, 0.5f, 0xFF0000FF, 0, 0};
    tri.blend = BLEND_ALPHABLEND;
    e->gfx_render_triple(&tri);
    e->gfx_end_scene();

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(t, px, w, h));
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    const double a = 128.0 / 255.0;
    expect_rgb(at(px, w, 8, 8), int(255 * a + 64 * (1 - a) + 0.5), int(64 * (1 - a) + 0.5),
               int(64 * (1 - a) + 0.5), "alpha blend");
    expect_rgb(at(px, w, 24, 8), 64, int(64 + 255 * a + 0.5), 64, "additive");
    expect_rgb(at(px, w, 40, 8), 112, 48, 176, "colour add");
    expect_rgb(at(px, w, 56, 8), 48, 24, 0, "colour multiply");
    int add = int(64 + (48 + 16) * a + 0.5);
    expect_rgb(at(px, w, 8, 24), add, add, add, "colour add, additive");
    expect_rgb(at(px, w, 36, 60), 0, 0, 255, "inside the triple");
    expect_rgb(at(px, w, 60, 36), 64, 64, 64, "outside the triple");
    expect_rgb(at(px, w, 40, 40), 64, 64, 64, "untouched");

    // The target through its texture onto the screen, alpha-blended over black.
    ASSERT_TRUE(e->gfx_begin_scene(0));
    e->gfx_clear(0xFF000000);
    draw(rect(0, 0, W, H, 0xFFFFFFFF, BLEND_ALPHABLEND, ttex));
    e->gfx_end_scene();
    std::vector<uint32_t> screen;
    ASSERT_TRUE(engine_read_pixels(0, screen, w, h));
    for (auto [x, y] : {std::pair{8, 8}, {24, 8}, {40, 8}, {56, 8}, {8, 24}, {36, 60}, {60, 36}}) {
        uint32_t src = at(px, W, x, y);
        double alpha = double(src >> 24) / 255.0;
        expect_rgb(at(screen, w, x, y), int(((src >> 16) & 255) * alpha + 0.5),
                   int(((src >> 8) & 255) * alpha + 0.5), int((src & 255) * alpha + 0.5),
                   "target on the screen");
    }

    // A new scene on the target keeps what was drawn before.
    ASSERT_TRUE(e->gfx_begin_scene(t));
    draw(rect(40, 40, 4, 4, 0xFFFFFFFF, BLEND_ALPHABLEND));
    e->gfx_end_scene();
    std::vector<uint32_t> again;
    ASSERT_TRUE(engine_read_pixels(t, again, w, h));
    expect_rgb(at(again, w, 40, 8), 112, 48, 176, "kept");
    expect_rgb(at(again, w, 41, 41), 255, 255, 255, "new");
    e->target_free(t);
}

TEST_F(GlRender, LinesAndTheZBufferOfATarget) {
    HTARGET t = e->target_create(32, 32, true);
    ASSERT_NE(t, 0u);
    ASSERT_TRUE(e->gfx_begin_scene(t));
    e->gfx_clear(0xFF000000);
    // A near red square writes z; a farther green one behind it is hidden where they overlap.
    Engine::Quad near = rect(0, 0, 16, 32, 0xFFFF0000, BLEND_ALPHABLEND | BLEND_ZWRITE);
    for (auto& v : near.v) v.z = 0.2f;
    Engine::Quad far = rect(8, 0, 24, 32, 0xFF00FF00, BLEND_ALPHABLEND | BLEND_ZWRITE);
    for (auto& v : far.v) v.z = 0.8f;
    draw(near);
    draw(far);
    e->gfx_render_line(0, 30.5f, 32, 30.5f, 0xFF0000FF, 0.1f);
    e->gfx_end_scene();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(t, px, w, h));
    expect_rgb(at(px, w, 12, 10), 255, 0, 0, "near wins");
    expect_rgb(at(px, w, 20, 10), 0, 255, 0, "far alone");
    expect_rgb(at(px, w, 20, 30), 0, 0, 255, "line");
}

TEST_F(GlRender, FocusChangesKeepTargetsAndCallTheCallbacks) {
    g_focus_gained = g_focus_lost = 0;
    e->system_set_state(ENGINE_FOCUSGAINFUNC, &on_gain);
    e->system_set_state(ENGINE_FOCUSLOSTFUNC, &on_lost);
    HTARGET t = e->target_create(16, 16, false);
    HTEXTURE before = e->target_get_texture(t);
    ASSERT_TRUE(e->gfx_begin_scene(t));
    e->gfx_clear(0xFF00FF00);
    e->gfx_end_scene();
    for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = kind;
        ev.window.windowID = Uint32(e->system_get_state(ENGINE_HWND));
        SDL_PushEvent(&ev);
    }
    InputEvent in;
    while (e->input_get_event(&in)) {
    }
    EXPECT_EQ(g_focus_lost, 1);
    EXPECT_EQ(g_focus_gained, 1);
    EXPECT_EQ(e->target_get_texture(t), before);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(t, px, w, h));
    expect_rgb(px[0], 0, 255, 0, "kept across the focus change");
}

namespace {
Engine* g_loop_engine = nullptr;
std::vector<float> g_loop_deltas;
bool draw_frame() {
    g_loop_deltas.push_back(g_loop_engine->timer_get_delta());
    g_loop_engine->gfx_begin_scene(0);
    g_loop_engine->gfx_clear(0xFF102030);
    Engine::Quad q;
    for (int i = 0; i < 4; ++i) q.v[i].col = 0xFFFF8000;
    q.v[1].x = q.v[2].x = 16;
    q.v[2].y = q.v[3].y = 16;
    q.blend = BLEND_ALPHABLEND;
    g_loop_engine->gfx_render_quad(&q);
    g_loop_engine->gfx_end_scene();
    return false;
}
} // namespace

TEST_F(GlRender, FrameLimitAndScreenshot) {
    engine_options().frames = 3;
    engine_options().screenshot = dir.file("shot.png");
    g_loop_engine = e;
    g_loop_deltas.clear();
    e->system_set_state(ENGINE_FRAMEFUNC, &draw_frame);
    uint64_t before = engine_stats().frames;
    ASSERT_TRUE(e->system_start());
    EXPECT_EQ(engine_stats().frames - before, 3u);
    // The first frame has no frame before it: its delta is 0, not the microseconds since the loop began
    // (a step that short would turn the first joint pulls into enormous speeds); later frames measure.
    ASSERT_EQ(g_loop_deltas.size(), 3u);
    EXPECT_EQ(g_loop_deltas[0], 0.0f);
    EXPECT_GT(g_loop_deltas[1], 0.0f);
    EXPECT_GT(g_loop_deltas[2], 0.0f);
    EXPECT_EQ(engine_stats().last_frame_batches, 1) << "one quad, one draw call";
    int w = 0, h = 0;
    std::vector<uint8_t> png;
    ASSERT_TRUE(test_support::read_png(dir.file("shot.png"), w, h, png));
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    auto rgb = [&](int x, int y) {
        return std::vector<int>{png[(y * w + x) * 4], png[(y * w + x) * 4 + 1], png[(y * w + x) * 4 + 2]};
    };
    EXPECT_EQ(rgb(4, 4), (std::vector<int>{255, 128, 0})) << "the quad at the top left";
    EXPECT_EQ(rgb(40, 40), (std::vector<int>{16, 32, 48})) << "the clear colour";
}

namespace {
// A page large enough to be decoded only as far down as it is shown: noise around a red square at its
// top and a blue one at its bottom.
constexpr int PAGE_W = 512, PAGE_H = 1024, SQUARE = 32;

class GlLargePage : public OffscreenGlTest<W, H> {
  protected:
    void before_window() override {
        e->system_set_state(ENGINE_LOGFILE, dir.file("engine.log").c_str());
        const std::vector<uint8_t> px =
            noise_picture(PAGE_W, PAGE_H, {{8, 8}, {8, PAGE_H - 64}}, {0xFFFF0000, 0xFF0000FF}, SQUARE);
        ASSERT_TRUE(stbi_write_png(dir.file("page.png").c_str(), PAGE_W, PAGE_H, 4, px.data(), PAGE_W * 4));
        ASSERT_GT(std::filesystem::file_size(dir.file("page.png")), size_t(1) << 20);
        // The same page with its data broken from its middle on (over more than one block of the
        // compressed stream, so that the break shows where it is): its upper rows still decode.
        std::ifstream in(dir.file("page.png"), std::ios::binary);
        std::string broken((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fill(broken.begin() + long(broken.size() / 2), broken.begin() + long(broken.size() / 2 + 150000),
                  char(0xFF));
        std::ofstream(dir.file("broken.png"), std::ios::binary) << broken;
        page = e->texture_load(dir.file("page.png").c_str(), 0);
        // Asked for at its top only before the window exists, as the sprites made at start-up do.
        engine_texture_rows_needed(page, 2 * SQUARE);
    }

    // Draws the middle of the square at texel (x, y) of `tex` onto a 16 x 16 square of the screen at
    // (sx, sy).
    void draw_square(HTEXTURE tex, int x, int y, float sx, float sy = 0) {
        const float u0 = float(x + 8) / PAGE_W, u1 = float(x + 24) / PAGE_W;
        const float v0 = float(y + 8) / PAGE_H, v1 = float(y + 24) / PAGE_H;
        Engine::Quad q;
        q.v[0] = {sx, sy, 0.5f, 0xFFFFFFFF, u0, v0};
        q.v[1] = {sx + 16, sy, 0.5f, 0xFFFFFFFF, u1, v0};
        q.v[2] = {sx + 16, sy + 16, 0.5f, 0xFFFFFFFF, u1, v1};
        q.v[3] = {sx, sy + 16, 0.5f, 0xFFFFFFFF, u0, v1};
        q.blend = BLEND_ALPHABLEND;
        q.tex = tex;
        e->gfx_render_quad(&q);
    }

    std::vector<uint32_t> picture() {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(engine_read_pixels(0, px, w, h));
        return px;
    }

    std::string log() {
        std::ifstream in(dir.file("engine.log"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), errors;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("ERROR", 0) == 0) errors += line + "\n";
        return errors;
    }

    static uint32_t pixel(const std::vector<uint32_t>& px, int x, int y) {
        return px[size_t(y) * W + size_t(x)];
    }

    HTEXTURE page = 0;
};
} // namespace

// The rows of a large page are right wherever they are first shown: its top, asked for before the window
// existed, and its bottom, first drawn later, which also leaves the top as it was.
TEST_F(GlLargePage, EveryRowIsRightWhenFirstShown) {
    EXPECT_EQ(e->texture_get_width(page, false), PAGE_W);
    EXPECT_EQ(e->texture_get_height(page, false), PAGE_H);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(e->gfx_begin_scene(0));
        e->gfx_clear(0xFF000000);
        draw_square(page, 8, 8, 0);
        if (pass == 1) draw_square(page, 8, PAGE_H - 64, 32);
        e->gfx_end_scene();
        const std::vector<uint32_t> px = picture();
        EXPECT_EQ(pixel(px, 8, 8) & 0xFFFFFF, 0xFF0000u) << "the top, pass " << pass;
        if (pass == 1) {
            EXPECT_EQ(pixel(px, 40, 8) & 0xFFFFFF, 0x0000FFu) << "the bottom";
        }
    }
    // A page loaded once the window is up, drawn at its bottom first.
    const HTEXTURE later = e->texture_load(dir.file("page.png").c_str(), 0);
    ASSERT_NE(later, 0u);
    ASSERT_TRUE(e->gfx_begin_scene(0));
    draw_square(later, 8, PAGE_H - 64, 0);
    draw_square(later, 8, 8, 32);
    e->gfx_end_scene();
    const std::vector<uint32_t> px = picture();
    EXPECT_EQ(pixel(px, 8, 8) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixel(px, 40, 8) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(log(), "");
}

// A page whose data breaks below its top keeps the rows above the break; the break is one error line, told
// when the rows are first shown, and nothing is read of that page after it.
TEST_F(GlLargePage, ABreakBelowTheTopIsOneErrorLine) {
    const HTEXTURE broken = e->texture_load(dir.file("broken.png").c_str(), 0);
    ASSERT_NE(broken, 0u) << "the header and the chunks are whole";
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(e->gfx_begin_scene(0));
        e->gfx_clear(0xFF000000);
        draw_square(broken, 8, 8, 0);
        draw_square(broken, 8, PAGE_H - 64, 32);
        e->gfx_end_scene();
        EXPECT_EQ(pixel(picture(), 8, 8) & 0xFFFFFF, 0xFF0000u) << pass;
    }
    const std::string errors = log();
    EXPECT_EQ(errors.rfind("ERROR: texture_load: \"" + dir.file("broken.png") + "\": ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

namespace {
// Pictures loaded before the window exists are decoded while it is made: whole pictures, more of them
// than there are threads to decode them, one of them with its compressed data torn (its chunks whole,
// so the load reads its header and the tear shows only when its rows are decoded), and a large page
// asked for down past a break in its data.
class GlEarlyDecode : public GlLargePage {
  protected:
    void before_window() override {
        GlLargePage::before_window();
        if (HasFatalFailure()) return;
        for (size_t i = 0; i < std::size(COLOURS); ++i) {
            const std::string name = dir.file("colour" + std::to_string(i) + ".png");
            ASSERT_TRUE(write_png(name, 4, 4, COLOURS[i]));
            colours[i] = e->texture_load(name.c_str(), 0);
        }
        const std::vector<uint8_t> px = noise_picture(128, 128, {}, {}, 0);
        ASSERT_TRUE(stbi_write_png(dir.file("torn.png").c_str(), 128, 128, 4, px.data(), 128 * 4));
        std::string torn;
        {
            std::ifstream in(dir.file("torn.png"), std::ios::binary);
            torn.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_GT(torn.size(), size_t(20000));
        std::fill(torn.begin() + 10000, torn.begin() + 12000, char(0xFF));
        std::ofstream(dir.file("torn.png"), std::ios::binary) << torn;
        torn_tex = e->texture_load(dir.file("torn.png").c_str(), 0);
        broken_page = e->texture_load(dir.file("broken.png").c_str(), 0);
        engine_texture_rows_needed(broken_page, PAGE_H);
    }

    static constexpr uint32_t COLOURS[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    HTEXTURE colours[4] = {}, torn_tex = 0, broken_page = 0;
};
} // namespace

// Every picture is whole by the first frame; the torn one stays clear and the broken page keeps its rows
// above the break, and each tells its fault in one error line at start-up, nothing more when drawn again.
TEST_F(GlEarlyDecode, PicturesAreWholeByTheFirstFrameAndEachBreakIsOneErrorLine) {
    ASSERT_NE(torn_tex, 0u) << "its header and its chunks are whole";
    ASSERT_NE(broken_page, 0u);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(e->gfx_begin_scene(0));
        e->gfx_clear(0xFF202020);
        for (int i = 0; i < 4; ++i) draw_square(colours[i], 0, 0, float(16 * i));
        draw_square(torn_tex, 0, 0, 0, 16);
        draw_square(broken_page, 8, 8, 16, 16);
        draw_square(broken_page, 8, PAGE_H - 64, 32, 16);
        e->gfx_end_scene();
        const std::vector<uint32_t> px = picture();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pixel(px, 16 * i + 8, 8) & 0xFFFFFF, COLOURS[i] & 0xFFFFFF) << "picture " << i;
        EXPECT_EQ(pixel(px, 8, 24) & 0xFFFFFF, 0x202020u) << "the torn picture is clear";
        EXPECT_EQ(pixel(px, 24, 24) & 0xFFFFFF, 0xFF0000u) << "the broken page's top";
        EXPECT_EQ(pixel(px, 40, 24) & 0xFFFFFF, 0x202020u) << "the broken page's bottom is clear";
    }
    const std::string errors = log();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    EXPECT_NE(errors.find("ERROR: texture_load: \"" + dir.file("torn.png") + "\": "), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("ERROR: texture_load: \"" + dir.file("broken.png") + "\": "), std::string::npos)
        << errors;
}

} // namespace gl_render_test
