// Batching in the sdl-gl backend: many quads whose texture and blend mode change from one to the
// next, with a read-back in the middle of a scene, still come out in the order drawn, each with
// its own texture (colour channels in place) and its own blend mode.
#include "engine/engine_backend.h"
#include "offscreen_gl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace gl_batch_test {

using namespace test_media;

namespace {
constexpr int W = 64, H = 64, kCell = 8, kCells = (W / kCell) * (H / kCell);

struct Rgb {
    double r, g, b;
};

class GlBatch : public OffscreenGlTest<W, H> {
  protected:
    HTEXTURE solid(const char* name, uint32_t argb) {
        EXPECT_TRUE(write_png(dir.file(name), 4, 4, argb));
        return e->texture_load(dir.file(name).c_str(), 0);
    }
    static Engine::Quad cell(int k, uint32_t col, int blend, HTEXTURE tex) {
        float x = float((k % (W / kCell)) * kCell), y = float((k / (W / kCell)) * kCell), s = kCell;
        Engine::Quad q;
        q.v[0] = {x, y, 0.5f, col, 0, 0};
        q.v[1] = {x + s, y, 0.5f, col, 1, 0};
        q.v[2] = {x + s, y + s, 0.5f, col, 1, 1};
        q.v[3] = {x, y + s, 0.5f, col, 0, 1};
        q.blend = blend;
        q.tex = tex;
        return q;
    }
};
} // namespace

TEST_F(GlBatch, ChangingTexturesAndBlendModesKeepOrderAndChannels) {
    const Rgb ca{32, 96, 192}, cb{200, 64, 16};
    HTEXTURE ta = solid("a.png", 0xFF2060C0), tb = solid("b.png", 0xFFC84010);
    ASSERT_NE(ta, 0u);
    ASSERT_NE(tb, 0u);
    auto under = [&](int k) { return (k / 2) % 2 ? ca : cb; };
    auto over = [&](int k) { return k % 2 ? ca : cb; };

    ASSERT_TRUE(e->gfx_begin_scene(0));
    e->gfx_clear(0xFF000000);
    // An opaque layer whose texture changes every second quad...
    for (int k = 0; k < kCells; ++k) {
        Engine::Quad q = cell(k, 0xFFFFFFFF, BLEND_ALPHABLEND, (k / 2) % 2 ? ta : tb);
        e->gfx_render_quad(&q);
    }
    // ...then a half-transparent one over it whose texture and blend mode change every quad;
    // reading the picture halfway makes the backend flush and set its state again.
    const int modes[3] = {BLEND_ALPHABLEND, 0, BLEND_COLORADD | BLEND_ALPHABLEND};
    for (int k = 0; k < kCells; ++k) {
        if (k == kCells / 2) {
            std::vector<uint32_t> mid;
            int w = 0, h = 0;
            ASSERT_TRUE(engine_read_pixels(0, mid, w, h));
        }
        uint32_t col = k % 3 == 2 ? 0x80202020 : 0x80FFFFFF;
        Engine::Quad q = cell(k, col, modes[k % 3], k % 2 ? ta : tb);
        e->gfx_render_quad(&q);
    }
    e->gfx_end_scene();

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(0, px, w, h));
    const double a = 128.0 / 255.0;
    for (int k = 0; k < kCells; ++k) {
        Rgb d = under(k), s = over(k), want;
        auto mix = [&](double src, double dst) {
            switch (k % 3) {
            case 0:
                return src * a + dst * (1 - a);
            case 1:
                return std::min(255.0, dst + src * a);
            default:
                return std::min(255.0, src + 32) * a + dst * (1 - a);
            }
        };
        want = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b)};
        int x = (k % (W / kCell)) * kCell + kCell / 2, y = (k / (W / kCell)) * kCell + kCell / 2;
        uint32_t got = px[size_t(y) * size_t(w) + size_t(x)];
        EXPECT_NEAR(int((got >> 16) & 255), want.r, 2) << "cell " << k;
        EXPECT_NEAR(int((got >> 8) & 255), want.g, 2) << "cell " << k;
        EXPECT_NEAR(int(got & 255), want.b, 2) << "cell " << k;
    }
}

TEST_F(GlBatch, QuadsAndTriplesInOneBatch) {
    // Same texture and blend mode: one draw call over quads and triples alike.
    HTEXTURE t = solid("c.png", 0xFF10C080);
    ASSERT_TRUE(e->gfx_begin_scene(0));
    e->gfx_clear(0xFF000000);
    Engine::Quad q1 = cell(0, 0xFFFFFFFF, BLEND_ALPHABLEND, t), q2 = cell(2, 0xFFFFFFFF, BLEND_ALPHABLEND, t);
    Engine::Triple tri;
    tri.v[0] = {8, 0, 0.5f, 0xFFFFFFFF, 0, 0};
    tri.v[1] = {16, 0, 0.5f, 0xFFFFFFFF, 1, 0};
    tri.v[2] = {8, 8, 0.5f, 0xFFFFFFFF, 0, 1};
    tri.tex = t;
    tri.blend = BLEND_ALPHABLEND;
    e->gfx_render_quad(&q1);
    e->gfx_render_triple(&tri);
    e->gfx_render_quad(&q2);
    e->gfx_end_scene();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(0, px, w, h));
    for (auto [x, y, lit] :
         {std::tuple{4, 4, true}, {9, 1, true}, {14, 6, false}, {20, 4, true}, {28, 4, false}}) {
        uint32_t got = px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
        EXPECT_EQ(got, lit ? 0x10C080u : 0u) << x << "," << y;
    }
}

// A run of triples handed in one call draws the picture its single triples draw, in as many draw calls:
// overlapping half-transparent plain triangles (whose order shows) and textured ones between quads.
TEST_F(GlBatch, ARunOfTriplesDrawsWhatItsSingleTriplesDraw) {
    HTEXTURE t = solid("r.png", 0xFF3070D0);
    std::vector<Engine::Vertex> plain, textured;
    for (int k = 0; k < 40; ++k) {
        const float x = float(k % 8) * 6, y = float(k / 8) * 9;
        const uint32_t col = (0x60u + uint32_t(k) * 3) << 24 | uint32_t(k) * 0x050301u;
        for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {20.0f, 3.0f}, {5.0f, 22.0f}})
            plain.push_back({x + dx, y + dy, 0.5f, col, 0, 0});
    }
    for (int k = 0; k < 4; ++k)
        for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {16.0f, 0.0f}, {0.0f, 16.0f}})
            textured.push_back({float(k) * 16 + dx, 40 + dy, 0.5f, 0xFFFFFFFF, dx / 16, dy / 16});
    auto draw = [&](bool as_run, std::vector<uint32_t>& px) {
        const uint64_t batches = engine_stats().batches;
        EXPECT_TRUE(e->gfx_begin_scene(0));
        e->gfx_clear(0xFF000000);
        Engine::Quad q = cell(0, 0xFFFFFFFF, BLEND_ALPHABLEND, t);
        e->gfx_render_quad(&q);
        const std::pair<const std::vector<Engine::Vertex>*, HTEXTURE> runs[] = {{&plain, 0}, {&textured, t}};
        for (auto [v, tex] : runs) {
            const int count = int(v->size() / 3);
            if (as_run) {
                e->gfx_render_triples(v->data(), count, tex, BLEND_ALPHABLEND);
                continue;
            }
            for (int k = 0; k < count; ++k) {
                Engine::Triple tri;
                std::copy_n(v->data() + 3 * k, 3, tri.v);
                tri.tex = tex;
                tri.blend = BLEND_ALPHABLEND;
                e->gfx_render_triple(&tri);
            }
        }
        q = cell(kCells - 1, 0x80FFFFFF, BLEND_COLORADD, t);
        e->gfx_render_quad(&q);
        e->gfx_end_scene();
        int w = 0, h = 0;
        EXPECT_TRUE(engine_read_pixels(0, px, w, h));
        return engine_stats().batches - batches;
    };
    std::vector<uint32_t> singles, run;
    const uint64_t single_batches = draw(false, singles);
    EXPECT_EQ(draw(true, run), single_batches);
    ASSERT_EQ(run.size(), singles.size());
    EXPECT_TRUE(run == singles);
    EXPECT_NE(run[size_t(W) * 10 + 10] & 0xFFFFFF, 0u) << "the plain triangles drew nothing";
}

TEST_F(GlBatch, PlainDrawingAndLinesJoinTheTexturedBatch) {
    // Untextured triples and lines between quads of one texture: one draw call, and each keeps
    // its own look: the texture under the quads, the vertex colour as it is under both colour modes.
    HTEXTURE t = solid("d.png", 0xFF10C080);
    ASSERT_TRUE(e->gfx_begin_scene(0));
    e->gfx_clear(0xFF000000);
    const uint64_t before = engine_stats().batches;
    for (int k = 0; k < 4; ++k) {
        Engine::Quad q = cell(k * 2, 0xFFFFFFFF, BLEND_ALPHABLEND, t);
        e->gfx_render_quad(&q);
        // A plain triple over the next cell, in multiply or add mode.
        const float x = float(k * 2 + 1) * kCell;
        Engine::Triple tri;
        tri.v[0] = {x, 0, 0.5f, 0xFF4080F0, 0, 0};
        tri.v[1] = {x + kCell, 0, 0.5f, 0xFF4080F0, 0, 0};
        tri.v[2] = {x, kCell, 0.5f, 0xFF4080F0, 0, 0};
        tri.blend = BLEND_ALPHABLEND | (k % 2 ? BLEND_COLORADD : 0);
        e->gfx_render_triple(&tri);
    }
    e->gfx_render_line(0, 20.5f, 64, 20.5f, 0xFFF0F0F0, 0.5f);
    Engine::Quad q = cell(32, 0xFFFFFFFF, BLEND_ALPHABLEND, t);
    e->gfx_render_quad(&q);
    e->gfx_end_scene();
    // The colour mode changes twice per round, so the frame takes a batch per run of one mode.
    EXPECT_LE(engine_stats().batches - before, 8u);

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(0, px, w, h));
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; };
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(at(k * 16 + 4, 4), 0x10C080u) << "quad " << k;
        EXPECT_EQ(at(k * 16 + 10, 2), 0x4080F0u) << "triple " << k;
        EXPECT_EQ(at(k * 16 + 14, 6), 0u) << "outside triple " << k;
    }
    for (int x : {1, 30, 62}) EXPECT_EQ(at(x, 20), 0xF0F0F0u) << x;
    EXPECT_EQ(at(30, 18), 0u);
    EXPECT_EQ(at(30, 22), 0u);
    EXPECT_EQ(at(4, 36), 0x10C080u);
}

TEST_F(GlBatch, OneTexturePlainAndLinesMakeOneDrawCall) {
    HTEXTURE t = solid("e.png", 0xFF10C080);
    ASSERT_TRUE(e->gfx_begin_scene(0));
    e->gfx_clear(0xFF000000);
    const uint64_t before = engine_stats().batches;
    for (int k = 0; k < 16; ++k) {
        Engine::Quad q = cell(k, 0xFFFFFFFF, BLEND_ALPHABLEND, k % 3 ? t : 0);
        e->gfx_render_quad(&q);
        if (k % 5 == 0) e->gfx_render_line(0, float(k), 64, float(k) + 8, 0xFFFFFFFF, 0.5f);
    }
    e->gfx_end_scene();
    EXPECT_EQ(engine_stats().batches - before, 1u);
}

TEST_F(GlBatch, ALoneTextureRepeatsPastItsEdges) {
    // Red on the left half, blue on the right; the quad asks for the texture twice across.
    uint8_t px[8 * 4] = {};
    for (int x = 0; x < 8; ++x) {
        px[x * 4] = x < 4 ? 255 : 0;
        px[x * 4 + 2] = x < 4 ? 0 : 255;
        px[x * 4 + 3] = 255;
    }
    ASSERT_NE(stbi_write_png(dir.file("halves.png").c_str(), 8, 1, 4, px, 8 * 4), 0);
    HTEXTURE t = e->texture_load(dir.file("halves.png").c_str(), 0);
    ASSERT_NE(t, 0u);
    ASSERT_TRUE(e->gfx_begin_scene(0));
    e->gfx_clear(0xFF000000);
    Engine::Quad q;
    q.v[0] = {0, 0, 0.5f, 0xFFFFFFFF, 0, 0};
    q.v[1] = {32, 0, 0.5f, 0xFFFFFFFF, 2, 0};
    q.v[2] = {32, 8, 0.5f, 0xFFFFFFFF, 2, 1};
    q.v[3] = {0, 8, 0.5f, 0xFFFFFFFF, 0, 1};
    q.tex = t;
    e->gfx_render_quad(&q);
    e->gfx_end_scene();
    std::vector<uint32_t> got;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(0, got, w, h));
    for (auto [x, want] : {std::pair{4, 0xFF0000u}, {12, 0x0000FFu}, {20, 0xFF0000u}, {28, 0x0000FFu}})
        EXPECT_EQ(got[size_t(4) * size_t(w) + size_t(x)] & 0xFFFFFF, want) << x;
}

TEST_F(GlBatch, ALongBatchIsOneDrawCallAndDrawsEveryQuad) {
    // Every pixel of the screen a quad of its own (thousands, far past what the driver takes in one
    // run of indices), with a few triples among them that shift where the quads fall in the index
    // stream: one draw call, and every quad lands where it was put, in its own colour.
    HTEXTURE t = solid("f.png", 0xFFFFFFFF);
    ASSERT_TRUE(e->gfx_begin_scene(0));
    e->gfx_clear(0xFF000000);
    const uint64_t before = engine_stats().batches;
    auto colour = [](int x, int y) {
        return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40u;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float fx = float(x), fy = float(y);
            const uint32_t c = colour(x, y);
            Engine::Quad q;
            q.v[0] = {fx, fy, 0.5f, c, 0, 0};
            q.v[1] = {fx + 1, fy, 0.5f, c, 1, 0};
            q.v[2] = {fx + 1, fy + 1, 0.5f, c, 1, 1};
            q.v[3] = {fx, fy + 1, 0.5f, c, 0, 1};
            q.tex = t;
            q.blend = BLEND_ALPHABLEND;
            e->gfx_render_quad(&q);
            if ((x * 7 + y) % 61 == 0) {
                // A textured triple off the screen: same page and mode, so it stays in the batch.
                Engine::Triple tri;
                tri.v[0] = {-10, -10, 0.5f, c, 0, 0};
                tri.v[1] = {-9, -10, 0.5f, c, 1, 0};
                tri.v[2] = {-10, -9, 0.5f, c, 0, 1};
                tri.tex = t;
                tri.blend = BLEND_ALPHABLEND;
                e->gfx_render_triple(&tri);
            }
        }
    e->gfx_end_scene();
    EXPECT_EQ(engine_stats().batches - before, 1u);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(0, px, w, h));
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) != (colour(x, y) & 0xFFFFFF) &&
                ++wrong < 5)
                ADD_FAILURE() << x << "," << y << ": " << std::hex << px[size_t(y) * size_t(w) + size_t(x)];
    EXPECT_EQ(wrong, 0);
}

} // namespace gl_batch_test
