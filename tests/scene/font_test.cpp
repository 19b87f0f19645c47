/*
 * Follows a bitmap font from its description text to the quads it draws. The parser turns the text
 * into a texture name, a height and a width per character code; the font finds the texture beside
 * the description, cuts glyphs from it row by row and places them line by line. The fixture writes
 * a small texture and description before each of its tests, so the expected positions can be
 * worked out by hand. Drawing is checked through the quads recorded by a headless engine.
 */
#include "scene/font.h"
#include "scene_support.h"

#include <cstring>

namespace font_test {

using namespace scene_test;

TEST(FontDescription, WidthsByCode) {
    // A negative value -n skips n codes and a value of 0 is still a width, so "3 -2 4 0" fills
    // codes 0, 3 and 4. A skip past code 255 ends the table, and -2147483648 has no positive int
    // counterpart, so it cannot simply be negated. A missing texture name or height refuses the
    // text.
    struct Case {
        const char* text;
        bool ok;
        int height;
        std::vector<std::pair<int, int>> widths; // code, width (-1 no glyph)
    } cases[] = {
        // -32 at code 0 leaves 0..31 without glyphs; the next value is the space's width.
        {"f.png 16 -32 5 6 7", true, 16, {{0, -1}, {31, -1}, {32, 5}, {33, 6}, {34, 7}, {35, -1}, {255, -1}}},
        {"f.png\r\n12\n3\t-2 4 0", true, 12, {{0, 3}, {1, -1}, {2, -1}, {3, 4}, {4, 0}}},
        // A value that is not a number ends the list; the codes after it have no glyph.
        {"f.png 10 -65 9 x 9", true, 10, {{65, 9}, {66, -1}, {67, -1}}},
        {"f.png 10 -300 5", true, 10, {{0, -1}, {255, -1}}},
        {"f.png 10 -2147483648 5", true, 10, {{0, -1}, {255, -1}}},
        {"", false, 0, {}},
        {"f.png", false, 0, {}},
        {"f.png tall", false, 0, {}},
    };
    for (const Case& c : cases) {
        FontDescription d;
        EXPECT_EQ(parse_font_description(c.text, std::strlen(c.text), d), c.ok) << c.text;
        // Nothing is promised about the contents of a refused description.
        if (!c.ok) continue;
        EXPECT_EQ(d.texture, "f.png");
        EXPECT_EQ(d.height, c.height) << c.text;
        for (auto [code, w] : c.widths) EXPECT_EQ(d.widths[code], w) << c.text << " code " << code;
    }
    // 256 widths and more: the rest is not read.
    std::string all = "f.png 8";
    for (int i = 0; i < 300; ++i) all += " " + std::to_string(i % 7);
    FontDescription d;
    ASSERT_TRUE(parse_font_description(all.data(), all.size(), d));
    // Code 255 takes the 256th value, 255 % 7 = 3; the 44 after it have no code to go to.
    EXPECT_EQ(d.widths[255], 255 % 7);
}

TEST(FontDescription, TexturePathBesideTheDescription) {
    // Everything up to the last separator is kept and the name after it replaced; a path without
    // one gives the bare texture name.
    EXPECT_EQ(font_texture_path("Media/Fonts/a.fnt", "a.png"), "Media/Fonts/a.png");
    EXPECT_EQ(font_texture_path("Media\\Fonts\\a.fnt", "a.png"), "Media\\Fonts\\a.png");
    EXPECT_EQ(font_texture_path("Media/x\\a.fnt", "a.png"), "Media/x\\a.png"); // the last "\" first
    EXPECT_EQ(font_texture_path("a.fnt", "a.png"), "a.png");
}

struct FontFixture : ::testing::Test {
    HeadlessEngineScope engine;
    TempGameDir dir{TempGameDir::without_game_log};
    void SetUp() override {
        // 64 pixels wide: "A" .. "E" 20 wide each, so "D" starts the second row.
        dir.png("Media/f.png", 64, 32);
        // Skips codes 0 to 62, gives "?" 4, skips "@", gives "A" to "E" 20 each, skips "F" and
        // gives "G" 7.
        dir.write("Media/f.fnt", "f.png 10 -63 4 -1 20 20 20 20 20 -1 7");
    }
};

TEST_F(FontFixture, GlyphsAreCutInRows) {
    Font f("Media/f.fnt");
    ASSERT_NE(f.texture(), 0u);
    EXPECT_FLOAT_EQ(f.height(), 10);
    struct Case {
        // "C" ends at 44 + 20 = 64, exactly the texture's width, and still fits; "D" would pass it
        // and starts at x 0, one font height lower.
        unsigned char code;
        float x, y, w;
    } cases[] = {{'?', 0, 0, 4},   {'A', 4, 0, 20},   {'B', 24, 0, 20}, {'C', 44, 0, 20},
                 {'D', 0, 10, 20}, {'E', 20, 10, 20}, {'G', 40, 10, 7}};
    for (const Case& c : cases) {
        Sprite* g = f.glyph(c.code);
        ASSERT_NE(g, nullptr) << c.code;
        EXPECT_FLOAT_EQ(g->x(), c.x) << c.code;
        EXPECT_FLOAT_EQ(g->y(), c.y) << c.code;
        EXPECT_FLOAT_EQ(g->width(), c.w) << c.code;
        EXPECT_FLOAT_EQ(g->height(), 10) << c.code;
    }
    // "F" falls in a skip of one code and the space in the skip of the first 63.
    EXPECT_EQ(f.glyph('F'), nullptr);
    EXPECT_EQ(f.glyph(' '), nullptr);
}

TEST_F(FontFixture, RenderAlignsEachLine) {
    Font f("Media/f.fnt");
    f.set_tracking(1);
    f.set_scale(2);
    // "A" is (20 + 1) x 2 = 42 wide; "AB" 84; tracking after the last glyph too.
    EXPECT_FLOAT_EQ(f.string_width("AB\nA"), 84);
    EXPECT_FLOAT_EQ(f.string_width(""), 0);
    // With widths of 42 and 84, right alignment starts the lines at 200 - 42 = 158 and 200 - 84 =
    // 116, and centring at 200 - 21 = 179 and 200 - 42 = 158. Each line is aligned by its own
    // width.
    struct Case {
        int align;
        float first_x, second_x;
    } cases[] = {{FONT_ALIGN_LEFT, 200, 200}, {FONT_ALIGN_RIGHT, 158, 116}, {FONT_ALIGN_CENTER, 179, 158}};
    for (const Case& c : cases) {
        auto quads = draw_quads(engine.get(), [&] { f.render(200, 100, "A\nAB", c.align); });
        ASSERT_EQ(quads.size(), 3u) << c.align;
        EXPECT_FLOAT_EQ(quads[0].v[0].x, c.first_x) << c.align;
        EXPECT_FLOAT_EQ(quads[0].v[0].y, 100);
        // The quad is 20 x 2 = 40 wide: tracking moves the pen but does not widen the glyph.
        EXPECT_FLOAT_EQ(quads[0].v[2].x, c.first_x + 40) << "glyphs scale with the font";
        EXPECT_FLOAT_EQ(quads[1].v[0].x, c.second_x) << c.align;
        EXPECT_FLOAT_EQ(quads[1].v[0].y, 120) << "the next line is height x scale lower";
        EXPECT_FLOAT_EQ(quads[2].v[0].x, c.second_x + 42) << c.align;
    }
    EXPECT_TRUE(draw_quads(engine.get(), [&] { f.render(200, 100, "", FONT_ALIGN_RIGHT); }).empty());
}

TEST_F(FontFixture, CodesWithoutGlyphDrawAsQuestionMark) {
    Font f("Media/f.fnt");
    // \xC0 is negative where char is signed, so it must be made unsigned before it selects a
    // glyph.
    EXPECT_FLOAT_EQ(f.string_width("A\xC0Z"), 20 + 4 + 4);
    auto quads = draw_quads(engine.get(), [&] { f.render(0, 0, "A\xC0"); });
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 20);
    // Multiplying by the texture's width turns the coordinate back into a pixel column.
    EXPECT_FLOAT_EQ(quads[1].v[0].tx * 64, 0) << "the \"?\" glyph";

    // Without a "?" glyph such codes are skipped and do not move the pen.
    dir.write("Media/g.fnt", "f.png 10 -65 20 20");
    Font g("Media/g.fnt");
    // The literal is split because "B" is a hex digit and would otherwise be read as part of the
    // \x escape.
    EXPECT_FLOAT_EQ(g.string_width("A\xC0"
                                   "B"),
                    40);
    EXPECT_EQ(draw_quads(engine.get(),
                         [&] {
                             g.render(0, 0,
                                      "A\xC0"
                                      "B");
                         })
                  .size(),
              2u);
}

TEST_F(FontFixture, PrintfColourAndMissingFiles) {
    Font f("Media/f.fnt");
    f.set_color(0x80FF0000);
    f.set_blend_mode(BLEND_COLORADD);
    f.set_z(0.75f);
    auto quads = draw_quads(engine.get(), [&] { f.printf(5, 6, "%c%d", 'A', 0); });
    ASSERT_EQ(quads.size(), 2u); // "0" has no glyph and draws as "?"
    EXPECT_EQ(quads[0].v[3].col, 0x80FF0000u);
    EXPECT_EQ(quads[0].blend, BLEND_COLORADD);
    EXPECT_FLOAT_EQ(quads[1].v[0].z, 0.75f);
    // "A" moves the pen by 20 from x = 5.
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 25);

    // At most 255 characters are shown.
    std::string many(400, 'A');
    EXPECT_EQ(draw_quads(engine.get(), [&] { f.printf(0, 0, "%s", many.c_str()); }).size(), 255u);

    // Three ways to fail: no description, a description whose texture is missing, and a path that
    // leads out of the game folder.
    Font none("Media/none.fnt");
    dir.write("Media/h.fnt", "missing.png 10 20");
    Font no_texture("Media/h.fnt");
    Font outside("../f.fnt");
    for (Font* x : {&none, &no_texture, &outside}) {
        // A font that failed to load still answers calls: it has no texture or glyphs, measures 0
        // and draws nothing.
        EXPECT_EQ(x->texture(), 0u);
        EXPECT_EQ(x->glyph('A'), nullptr);
        EXPECT_FLOAT_EQ(x->string_width("AB"), 0);
        EXPECT_TRUE(draw_quads(engine.get(), [&] { x->render(0, 0, "AB"); }).empty());
    }
}

} // namespace font_test
