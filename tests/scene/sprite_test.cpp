/*
 * Checks how a sprite turns a pixel rectangle into texture coordinates and places its quad on
 * screen, and how an animation picks and steps the frames built on it. The fixture loads one 256 x
 * 128 texture, so expected coordinates are pixels divided by those two sizes. Most results are
 * read straight from the sprite's own quad; the hotspot test instead draws and inspects the quads
 * that reached the engine. Animation tests pass in the elapsed time themselves, so they do not
 * depend on a real clock.
 */
#include "scene/sprite.h"
#include "scene_support.h"

#include <cmath>

namespace sprite_test {

using namespace scene_test;

namespace {
// Vertices run clockwise from the top left: top left, top right, bottom right, bottom left. The
// expected corners are listed in that order throughout.
void expect_uv(const Sprite& s, const float (&uv)[4][2], const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(s.quad().v[i].tx, uv[i][0]) << what << " vertex " << i;
        EXPECT_FLOAT_EQ(s.quad().v[i].ty, uv[i][1]) << what << " vertex " << i;
    }
}

// A new fixture is built for each test, so no texture or sprite state carries over. The engine is
// declared first and therefore destroyed last, after the folder.
struct SpriteFixture : ::testing::Test {
    HeadlessEngineScope engine;
    TempGameDir dir{TempGameDir::without_game_log};
    HTEXTURE tex = 0;
    void SetUp() override {
        dir.png("t256x128.png", 256, 128);
        tex = engine->texture_load("t256x128.png", 0);
        ASSERT_NE(tex, 0u);
    }
    // TearDown runs before the members are destroyed, so the engine still exists when the texture
    // is given back.
    void TearDown() override { engine->texture_free(tex); }
};
} // namespace

TEST_F(SpriteFixture, TextureCoordinatesFromTheRectangle) {
    Sprite s(tex, 64, 32, 32, 64);
    EXPECT_FLOAT_EQ(s.texture_width(), 256);
    EXPECT_FLOAT_EQ(s.texture_height(), 128);
    // x runs from 64/256 = 0.25 to (64 + 32)/256 = 0.375, y from 32/128 = 0.25 to (32 + 64)/128 =
    // 0.75.
    expect_uv(s, {{0.25f, 0.25f}, {0.375f, 0.25f}, {0.375f, 0.75f}, {0.25f, 0.75f}}, "rect");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.color(i), 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(s.z(i), 0.5f);
    }
    EXPECT_EQ(s.blend_mode(), 2);

    // Without a texture the size is 1 x 1 and the coordinates stay in pixels.
    Sprite bare(0, 3, 4, 10, 20);
    EXPECT_FLOAT_EQ(bare.texture_width(), 1.0f);
    expect_uv(bare, {{3, 4}, {13, 4}, {13, 24}, {3, 24}}, "no texture");
}

TEST_F(SpriteFixture, ColourAndDepthByVertexOrAll) {
    Sprite s(tex, 0, 0, 16, 16);
    s.set_color(0xFF112233, 2);
    EXPECT_EQ(s.color(2), 0xFF112233u);
    EXPECT_EQ(s.color(0), 0xFFFFFFFFu);
    EXPECT_EQ(s.color(3), 0xFFFFFFFFu);
    // Index -1 addresses all four vertices, overwriting the colour set on vertex 2 alone.
    s.set_color(0x80000000, -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.color(i), 0x80000000u);
    s.set_z(0.25f, 1);
    EXPECT_FLOAT_EQ(s.z(1), 0.25f);
    EXPECT_FLOAT_EQ(s.z(0), 0.5f);
    s.set_color(0x1, 7); // no such vertex: nothing changes
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.color(i), 0x80000000u);
}

// A corner lands at position + rotated(scale x (corner - hotspot)). With scales 2 and 3 the left
// edge is 100 - 5 x 2 = 90 and the bottom 50 + (10 - 2) x 3 = 74. In the quarter turn the top left
// offset (-5, -2) becomes (2, -5), giving (102, 45).
TEST_F(SpriteFixture, RenderPlacesTheHotspot) {
    struct Case {
        float rot, hs, vs;
        float corners[4][2];
    } cases[] = {
        // 20 x 10 sprite, hotspot (5, 2), drawn at (100, 50).
        {0, 1, 1, {{95, 48}, {115, 48}, {115, 58}, {95, 58}}},
        {0, 2, 0, {{90, 46}, {130, 46}, {130, 66}, {90, 66}}}, // vscale 0: both axes by hscale
        {0, 2, 3, {{90, 44}, {130, 44}, {130, 74}, {90, 74}}},
        // A quarter turn: (a, b) -> (-b, a).
        {float(M_PI / 2), 1, 1, {{102, 45}, {102, 65}, {92, 65}, {92, 45}}},
    };
    Sprite s(tex, 0, 0, 20, 10);
    s.set_hotspot(5, 2);
    for (const Case& c : cases) {
        auto quads = draw_quads(engine.get(), [&] { s.render_ex(100, 50, c.rot, c.hs, c.vs); });
        ASSERT_EQ(quads.size(), 1u);
        for (int i = 0; i < 4; ++i) {
            // The tolerance is absolute because the cosine of a float quarter turn is not exactly
            // 0.
            EXPECT_NEAR(quads[0].v[i].x, c.corners[i][0], 1e-4) << c.rot << " " << c.hs << " vertex " << i;
            EXPECT_NEAR(quads[0].v[i].y, c.corners[i][1], 1e-4) << c.rot << " " << c.hs << " vertex " << i;
        }
        EXPECT_EQ(quads[0].tex, tex);
    }
    // The plain call must match the table's first row: no rotation, scale 1.
    auto quads = draw_quads(engine.get(), [&] { s.render(100, 50); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 95);
    EXPECT_FLOAT_EQ(quads[0].v[2].y, 58);
}

TEST_F(SpriteFixture, FlipsSwapCoordinatesAndSurviveANewRectangle) {
    Sprite s(tex, 0, 0, 128, 64);
    s.set_hotspot(3, 4);
    s.set_flip(true, false);
    expect_uv(s, {{0.5f, 0}, {0, 0}, {0, 0.5f}, {0.5f, 0.5f}}, "flip x");
    s.set_flip(true, true);
    expect_uv(s, {{0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {0.5f, 0}}, "flip x and y");
    EXPECT_FLOAT_EQ(s.hotspot_x(), 3);
    // Unflipped, the new rectangle spans 0.5 to 1 on both axes. With both flips kept, opposite
    // corners trade places, so vertex 0 gets (1, 1).
    s.set_texture_rect(128, 64, 128, 64);
    EXPECT_TRUE(s.flip_x());
    EXPECT_TRUE(s.flip_y());
    expect_uv(s, {{1, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1, 0.5f}}, "new rectangle, flips kept");
    s.set_flip(false, false);
    expect_uv(s, {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}}, "unflipped");
}

// Attaching the texture divides by its size (32/256 = 0.125, 96/256 = 0.375); removing it
// multiplies back, so the pixel rectangle survives the round trip.
TEST_F(SpriteFixture, SetTextureRescalesCoordinates) {
    Sprite s(0, 32, 16, 64, 32); // pixels while there is no texture
    s.set_texture(tex);
    EXPECT_EQ(s.texture(), tex);
    expect_uv(s, {{0.125f, 0.125f}, {0.375f, 0.125f}, {0.375f, 0.375f}, {0.125f, 0.375f}}, "rescaled");
    s.set_texture(0);
    expect_uv(s, {{32, 16}, {96, 16}, {96, 48}, {32, 48}}, "back to pixels");
}

namespace {
// The texture rectangle's top left corner of the shown frame, in pixels.
std::pair<float, float> frame_origin(const Animation& a) {
    // Taking the smaller of the left and right coordinates finds the corner even if the frame is
    // mirrored.
    return {std::min(a.quad().v[0].tx, a.quad().v[1].tx) * a.texture_width(),
            std::min(a.quad().v[0].ty, a.quad().v[3].ty) * a.texture_height()};
}
} // namespace

// Frame 5 comes after the two on the first row, so it is index 3 of the next row: x = 3 x 64 =
// 192, y = 32. Numbers outside 0 to 9 wrap both ways: 10 gives 0, -11 gives 9.
TEST_F(SpriteFixture, AnimationFramesRunOnAcrossRows) {
    // 256 wide, frames 64 x 32 starting at x 128: two fit on the first row, then rows of four from x 0.
    Animation a(tex, 10, 10, 128, 0, 64, 32);
    struct Case {
        int n, frame;
        float x, y;
    } cases[] = {{0, 0, 128, 0},  {1, 1, 192, 0},   {2, 2, 0, 32},   {5, 5, 192, 32},  {6, 6, 0, 64},
                 {9, 9, 192, 64}, {-1, 9, 192, 64}, {10, 0, 128, 0}, {-11, 9, 192, 64}};
    for (const Case& c : cases) {
        a.set_frame(c.n);
        EXPECT_EQ(a.frame(), c.frame) << c.n;
        auto [x, y] = frame_origin(a);
        EXPECT_FLOAT_EQ(x, c.x) << c.n;
        EXPECT_FLOAT_EQ(y, c.y) << c.n;
    }
}

// Four frames at 10 per second, so each 0.1 s update is due one step. Ping-pong shows the end
// frame once before turning back. Without looping it stops after returning to its starting end,
// and the repeated last entries check that the frame then holds.
TEST_F(SpriteFixture, AnimationModesStepThroughFrames) {
    struct Case {
        int mode;
        std::vector<int> frames; // after play, then after each update
        bool playing_after;
    } cases[] = {
        {ANIM_LOOP, {0, 1, 2, 3, 0, 1}, true},
        {ANIM_LOOP | ANIM_PINGPONG, {0, 1, 2, 3, 2, 1, 0, 1}, true},
        {0, {0, 1, 2, 3, 3, 3}, false},
        {ANIM_REVERSE, {3, 2, 1, 0, 0}, false},
        {ANIM_REVERSE | ANIM_LOOP, {3, 2, 1, 0, 3}, true},
        {ANIM_PINGPONG, {0, 1, 2, 3, 2, 1, 0, 0}, false},
        {ANIM_REVERSE | ANIM_PINGPONG, {3, 2, 1, 0, 1, 2, 3, 3}, false},
    };
    for (const Case& c : cases) {
        Animation a(tex, 4, 10, 0, 0, 32, 32);
        a.set_mode(c.mode);
        a.play();
        // Recorded before any update, to show that play itself selects the first frame, which is 3
        // in reverse.
        std::vector<int> seen{a.frame()};
        a.update(0.0f); // the first update after play only starts the clock
        for (size_t i = 1; i < c.frames.size(); ++i) {
            a.update(0.1f);
            seen.push_back(a.frame());
        }
        EXPECT_EQ(seen, c.frames) << "mode " << c.mode;
        EXPECT_EQ(a.playing(), c.playing_after) << "mode " << c.mode;
    }
}

TEST_F(SpriteFixture, AnimationStepsOneFramePerUpdateHoweverLong) {
    Animation a(tex, 8, 10, 0, 0, 32, 32);
    a.play();
    a.update(0);
    a.update(0.05f);
    EXPECT_EQ(a.frame(), 0);
    // About 5.05 s are now due, some 50 frames at 0.1 s each, yet the frame moves by one.
    a.update(5.0f);
    EXPECT_EQ(a.frame(), 1);
    a.update(0.0f); // the time left over from the long step is more than one frame
    EXPECT_EQ(a.frame(), 2);
}

// Built on a missing texture, with a frame width of 0 or a frame count of 0, an animation used
// to divide by zero; it now stays on defined frames.
TEST_F(SpriteFixture, AnimationWithoutTextureOrSizeIsDefined) {
    struct Case {
        HTEXTURE tex;
        int frames;
        float w;
    } cases[] = {{0, 4, 32}, {tex, 4, 0}, {tex, 0, 32}, {0, 0, 0}, {tex, -3, 16}};
    for (const Case& c : cases) {
        Animation a(c.tex, c.frames, 10, 0, 0, c.w, 16);
        EXPECT_GE(a.frames(), 1);
        a.play();
        for (int i = 0; i < 10; ++i) a.update(0.1f);
        // A negative number must wrap within the corrected count: with 4 frames -7 gives 1, with a
        // single frame 0.
        a.set_frame(-7);
        EXPECT_GE(a.frame(), 0);
        EXPECT_LT(a.frame(), a.frames());
        for (int i = 0; i < 4; ++i) {
            // Only finiteness is checked, since a zero width or missing texture leaves no
            // meaningful rectangle to compare with.
            EXPECT_TRUE(std::isfinite(a.quad().v[i].tx));
            EXPECT_TRUE(std::isfinite(a.quad().v[i].ty));
        }
    }
}

} // namespace sprite_test
