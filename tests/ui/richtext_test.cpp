// Rich text: markup compiled into the control string (bytes, width, height) and the control string drawn
// glyph by glyph, as the headless engine records the quads.
#include "text_world.h"

#include "core/kernel.h"
#include "ui/replica.h"
#include "ui/richtext.h"

#include <gtest/gtest.h>

namespace richtext_test {

using namespace ui_test;

// Checks rich text in two halves: compile_text turns markup into control bytes plus a measured
// size, and draw_text turns those bytes into quads. The compile tests compare the string byte by
// byte, while the drawing tests count the quads and read their left edges, sometimes from strings
// written by hand. Later tests watch the global build counter to see when glyphs are laid out
// again and when a kept run is pushed as it was. A TextWorld comes first in the tests that compile
// or draw, because it fills the global font table and resource manager and restores them at the
// end.
TEST(RichText, CompileTable) {
    TextWorld w;
    struct Case {
        const char* what;
        std::string text;
        int maxlength;
        // Each line starts with the ten bytes of header(). Tracking is stored with 100 added, so
        // -5 becomes 95 and the highest byte, 255, means 155: two glyphs then measure 2 x (10 +
        // 155) = 330. Literals holding a zero byte need an explicit length, or they would end at
        // it.
        std::string bytes;
        // The size of the whole text: its widest line, and the heights of its lines added up with
        // the gaps.
        int width, height;
    } cases[] = {
        {"an at sign takes two digits as the gap", "@123", 0,
         header(0, 0, 0, 0, 0, 0) + header(10, 0, 0, 12, 0, 0) + "3", 10, 24},
        {"a space that would reach the limit wraps and is dropped", "aaa bbb", 50,
         header(30, 0, 0, 0, 0, 0) + "aaa" + header(30, 0, 0, 0, 0, 0) + "bbb", 30, 24},
        {"a word longer than the limit stays whole", "a bbbbbbbb", 50,
         header(10, 0, 0, 0, 0, 0) + "a" + header(80, 0, 0, 0, 0, 0) + "bbbbbbbb", 80, 24},
        {"colour bytes A R G B", "{color=4292460416}a", 0,
         header(10, 0, 0, 0, 0, 0) + "~\x0c\xff\xd9\xbf\x80" + "a", 10, 12},
        {"tracking -5 is the byte 95", "{track=-5}ab", 0, header(10, 0, 0, 0, 0, 0) + "~\x04\x5f" + "ab", 10,
         12},
        {"tracking beyond what the byte carries is held at 155", "{track=2000000000}ab", 0,
         header(330, 0, 0, 0, 0, 0) + "~\x04\xff" + "ab", 330, 12},
        {"scale 0.95 compiles at 0.95 and emits 9", "{scale=0.95}a", 0,
         header(9, 0, 0, 0, 0, 0) + "~\x0b\x09" + "a", 9, 11},
        {"an unknown tag is drawn as it stands", "{foo=1}", 0, header(70, 0, 0, 0, 0, 0) + "{foo=1}", 70, 12},
        {"two lines justified to one width keep only what the wider needs",
         "{max=106}aaaa aaaaa@aaaa aaaai@x", 0,
         header(100, 0, 0, 0, 1, 0) + "aaaa aaaaa" + header(96, 0, 0, 0, 1, 4) + "aaaa aaaai" +
             header(10, 0, 0, 0, 0, 0) + "x",
         100, 36},
        {"without a limit a line narrows by 2 per space", "aa bb cc@x", 0,
         header(80, 0, 0, 0, 2, -4) + "aa bb cc" + header(10, 0, 0, 0, 0, 0) + "x", 76, 24},
        {"a space of 5 pixels gives up only 1: a space never drops below 4", "{scale=0.5}aa bb cc@x", 0,
         header(40, 0, 0, 0, 2, -2) + "~\x0b\x05" + "aa bb cc" + header(5, 0, 0, 0, 0, 0) + "x", 38, 12},
        {"a tilde never reaches the control string", "a~b~", 0, header(20, 0, 0, 0, 0, 0) + "ab", 20, 12},
        {"a sprite raises the line and emits its index", "a{sprite=gem}", 0,
         header(42, 14, 0, 0, 0, 0) + "a" + std::string("~\x08\x00\x00", 4), 42, 26 + 14},
        {"a text of tags alone compiles to nothing", "{name=x}", 0, "", 0, 0},
    };
    // A new Replica for each row keeps one row's limit and string out of the next, which matters
    // because compiling can leave an old string in place.
    for (const Case& c : cases) {
        Replica box;
        box.m_maxlength = c.maxlength;
        ASSERT_TRUE(box.compile_text(c.text)) << c.what;
        EXPECT_EQ(box.m_str, c.bytes) << c.what;
        // This can differ from the width in the header, which is taken before justification: 80
        // with an extra of -4 measures 76, and 96 with +4 measures 100.
        EXPECT_EQ(box.m_text_width, c.width) << c.what;
        EXPECT_EQ(box.m_text_height, c.height) << c.what;
    }
}

// The two cases differ in result and in effect: empty text succeeds and leaves the earlier string,
// while a missing font fails and clears it.
TEST(RichText, EmptyTextKeepsTheStringAndNoFontEmptiesIt) {
    TextWorld w;
    Replica box;
    ASSERT_TRUE(box.compile_text("ab"));
    const std::string before = box.m_str;
    EXPECT_TRUE(box.compile_text(""));
    EXPECT_EQ(box.m_str, before);
    // Only the table of pointers is emptied. The fonts still belong to the TextWorld, whose
    // destructor puts the saved table back.
    CORE_FONTS.clear();
    EXPECT_FALSE(box.compile_text("ab"));
    EXPECT_TRUE(box.m_str.empty());
}

TEST(RichText, APlainButtonConsumesNoTag) {
    TextWorld w;
    Button b;
    b.m_fontid = 0;
    ASSERT_TRUE(b.compile_text("{color=1}"));
    // Nine characters of 10 pixels make 90: the braces and the tag are measured and emitted as
    // ordinary glyphs.
    EXPECT_EQ(b.m_str, header(90, 0, 0, 0, 0, 0) + "{color=1}");
}

TEST(RichText, HeaderFieldsAreClampedOnLongLines) {
    TextWorld w;
    Replica box;
    // 7000 glyphs of 10 pixels and 300 spaces: wider than 16 bits, more spaces than a byte holds.
    std::string text;
    // About 7000 glyphs of 10 pixels come to some 70000, past the 65535 that two bytes can hold,
    // and the spaces pass 255.
    for (int i = 0; i < 300; ++i) text += "aaaaaaaaaaaaaaaaaaaaaaa ";
    ASSERT_TRUE(box.compile_text(text));
    ASSERT_GE(box.m_str.size(), RT_HEADER_SIZE);
    // Width and space count must stop at their highest value instead of wrapping round to a small
    // one. Only eight of the ten header bytes are compared, so the extra is not checked here.
    EXPECT_EQ(box.m_str.substr(0, 8), std::string("~\x01\xff\xff\x00\x00\x00\xff", 8));
}

TEST(RichText, DrawAlignsLines) {
    TextWorld w;
    // The lines are 40 and 20 wide, and the box is centred on x = 0, so it runs from -20 to 20.
    // Align 1 ends the short line at 20, so it starts at 0; align 2 centres it, from -10 to 10.
    struct Case {
        int align;
        float first, second; // left edges of the two lines
    } cases[] = {{0, -20, -20}, {1, -20, 0}, {2, -20, -10}};
    for (const Case& c : cases) {
        Replica box;
        box.m_align = c.align;
        ASSERT_TRUE(box.compile_text("aaaa@bb"));
        const auto q = w.quads([&] { draw_text(&box, Vec2(0, 0), 1.0f); });
        // Four glyphs and then two: the line break gives no quad, so q[4] is the first glyph of
        // the second line.
        ASSERT_EQ(q.size(), 6u) << c.align;
        EXPECT_EQ(left_of(q[0]), c.first) << c.align;
        EXPECT_EQ(left_of(q[4]), c.second) << c.align;
        EXPECT_EQ(q[4].v[0].y, 12) << "the second line is one line lower";
    }
}

// Glyphs of 10.5 pixels: measured from 0 they advance by 10, and a line drawn from its negative left edge
// must advance by the same 10 (rounding toward zero there would give 11 and push the line out of its box).
TEST(RichText, FractionalGlyphsDrawAsWideAsMeasured) {
    TextWorld w;
    // A single line is as wide as its box, so every alignment must start it at the same -20.
    for (int align : {0, 1, 2}) {
        Replica box;
        box.m_align = align;
        box.m_fontscale = 1.05f;
        ASSERT_TRUE(box.compile_text("aaaa"));
        // Each advance of 10.5 is cut to 10 before adding, giving 40 and not 42.
        EXPECT_EQ(box.m_text_width, 40);
        const auto q = w.quads([&] { draw_text(&box, Vec2(0, 0), 1.0f); });
        ASSERT_EQ(q.size(), 4u) << align;
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(left_of(q[k]), -20 + 10.0f * float(k)) << align << " " << k;
    }
}

// The strings are built by hand, which reaches headers and broken codes that compiling would not
// readily give. Spaces give quads too, so they have entries in the lists. In the first row the
// space at 10 is narrowed from 10 to 8, so the next glyph stands at 18.
TEST(RichText, DrawHandsOutJustification) {
    TextWorld w;
    struct Case {
        const char* what;
        std::string str;
        std::vector<float> lefts;
    } cases[] = {
        {"-20 over 4 spaces is -2 each, -8 in all",
         header(90, 0, 0, 0, 4, -20) + "a a a a a",
         {0, 10, 18, 28, 36, 46, 54, 64, 72}},
        {"10 over 3 spaces is 3, 3, 3 and the last pixel kept",
         header(70, 0, 0, 0, 3, 10) + "a a a a",
         {0, 10, 23, 33, 46, 56, 69}},
        {"a missing glyph keeps the pen", header(20, 0, 0, 0, 0, 0) + "a\xc0" + "a", {0, 10}},
        {"a code whose operands pass the end ends the string", header(10, 0, 0, 0, 0, 0) + "a~\x0c\xff", {0}},
        {"a sprite index past the list draws nothing",
         header(10, 0, 0, 0, 0, 0) + std::string("~\x08\x00\x05", 4) + "a",
         {0}},
        {"a string shorter than a header draws nothing", "~\x01\x00", {}},
    };
    for (const Case& c : cases) {
        Replica box;
        box.m_str = c.str;
        // With no width to centre, the line starts at x = 0 and the expected edges read as plain
        // offsets.
        box.m_text_width = 0;
        const auto q = w.quads([&] { draw_text(&box, Vec2(0, 0), 1.0f); });
        ASSERT_EQ(q.size(), c.lefts.size()) << c.what;
        for (size_t i = 0; i < q.size(); ++i)
            EXPECT_EQ(left_of(q[i]), c.lefts[i]) << c.what << " glyph " << i;
    }
    // Centred, the line of 4 spaces is 8 narrower: 90 - 8 = 82 wide.
    Replica box;
    // The align field is 2 here, so the line is centred on the point itself, and half of 82 puts
    // its left edge at -41.
    box.m_str = header(90, 0, 2, 0, 4, -20) + "a a a a a";
    const auto q = w.quads([&] { draw_text(&box, Vec2(0, 0), 1.0f); });
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(left_of(q[0]), -41);
}

TEST(RichText, ScaledCopiesUseTheNextFontAndColoursTakeTheOpacity) {
    TextWorld w;
    Replica box;
    ASSERT_TRUE(box.compile_text("a{color=4294901760}b"));
    // Set after compiling: opacity is applied while drawing and is not part of the control string.
    box.m_opacity = 0.5f;
    const auto plain = w.quads([&] { draw_text(&box, Vec2(0, 0), 1.0f); });
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].tex, w.font0->texture());
    EXPECT_EQ(plain[0].v[0].col >> 24, 127u) << "the text colour at half opacity";
    EXPECT_EQ(plain[0].v[0].col & 0xFFFFFF, 0x6D2509u);
    EXPECT_EQ(plain[1].v[0].col, 0x7FFF0000u) << "alpha 255 at opacity 0.5 is 127";
    // Only the scale argument changes, and that alone moves the glyphs to the other font's
    // texture.
    const auto scaled = w.quads([&] { draw_text(&box, Vec2(0, 0), 1.05f); });
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(scaled[0].tex, w.font1->texture());
}

TEST(RichText, InlineSpritesAndAnimations) {
    TextWorld w;
    Replica box;
    ASSERT_TRUE(box.compile_text("a{sprite=gem}{animation=spin}b"));
    ASSERT_EQ(box.m_text_sprites.size(), 2u);
    // "a" 10, the gem 32, the spin 16, "b" 10.
    EXPECT_EQ(box.m_text_width, 68);
    // One frame of the spin at its 10 frames per second, so a drawing that steps it moves it by
    // exactly one.
    g_real_dt = 0.1f;
    Animation* spin = w.resources->get_animation("spin");
    const auto q = w.quads([&] { draw_text(&box, Vec2(0, 0), 1.0f); });
    ASSERT_EQ(q.size(), 4u);
    // The quads come in text order, so q[2] is the spin. It follows 10 for the letter and 32 for
    // the gem, from a left edge of -68 / 2.
    EXPECT_EQ(left_of(q[2]), -34 + 42) << "the animation after the gem";
    // The first step of a started animation only starts its clock; then each frame time is a frame.
    const int frame = spin->frame();
    w.quads([&] { draw_text(&box, Vec2(0, 0), 1.0f); });
    EXPECT_EQ(spin->frame(), (frame + 1) % 4) << "one step of the frame time";
    // The last argument, false, draws without stepping the animation. Otherwise a text drawn twice
    // in a frame would run its animations at double speed.
    w.quads([&] { draw_text(&box, Vec2(0, 0), 1.0f, false); });
    EXPECT_EQ(spin->frame(), (frame + 1) % 4) << "a copy drawn in the same frame leaves it";
}

// Pushing kept glyphs must look the same as laying them out, down to the state the fonts are left
// in, while inline animations still advance.
TEST(RichText, GlyphsAreBuiltOncePerTextAndPushedAsBuilt) {
    TextWorld w;
    g_real_dt = 0.1f;
    Replica box;
    ASSERT_TRUE(
        box.compile_text("ab {sprite=gem}{animation=spin} cd@{color=4294901760}e{font=1}f{blend=1}g"));
    const Vec2 at(7, 5);
    // The counter runs on across texts and tests, so only differences from this value mean
    // anything.
    const uint64_t start = text_glyph_builds();
    const auto first = w.quads([&] { draw_text(&box, at, 1.0f); });
    ASSERT_EQ(first.size(), 11u) << "nine glyphs (two spaces), the gem and the spin";
    const uint32_t color1 = w.font1->color();
    const int blend1 = w.font1->blend_mode();
    Animation* spin = w.resources->get_animation("spin");
    const int frame = spin->frame();
    for (int f = 0; f < 30; ++f) {
        // Spoils the font's colour before each frame. A kept run has to ignore it in its quads and
        // still leave the font with the colour that a full drawing leaves.
        w.font1->set_color(0xFF00FF00);
        const auto again = w.quads([&] { draw_text(&box, at, 1.0f); });
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            // Quad 4 is the spin: "a", "b", a space and the gem come before it.
            if (i == 4) continue; // the spin's frame moves on
            EXPECT_EQ(again[i], first[i]) << "frame " << f << " quad " << i;
        }
        EXPECT_EQ(w.font1->color(), color1) << "the fonts are left as the drawing left them";
        EXPECT_EQ(w.font1->blend_mode(), blend1);
    }
    EXPECT_EQ(spin->frame(), (frame + 30) % 4) << "the inline animation runs on";
    EXPECT_EQ(text_glyph_builds() - start, 1u) << "built on the first frame only";

    // A glare copy, another place and another opacity are each built once, then kept beside the first.
    for (int f = 0; f < 3; ++f)
        w.quads([&] {
            draw_text(&box, at, 1.0f);
            draw_text(&box, at, 1.05f, false);
            draw_text(&box, Vec2(8, 5), 1.0f);
        });
    // Nine drawings add only two builds, for the scaled copy and for the second place, since the
    // first run is still kept.
    EXPECT_EQ(text_glyph_builds() - start, 3u);
    // Opacity goes into the built colours, so changing it calls for a new run even though the
    // string is the same.
    box.m_opacity = 0.5f;
    const auto faded = w.quads([&] { draw_text(&box, at, 1.0f); });
    EXPECT_EQ(faded[0].v[0].col >> 24, 127u);
    EXPECT_EQ(text_glyph_builds() - start, 4u);

    // A new string is built again, and drawn as the new string.
    ASSERT_TRUE(box.compile_text("xyz"));
    const auto changed = w.quads([&] { draw_text(&box, at, 1.0f); });
    EXPECT_EQ(changed.size(), 3u);
    EXPECT_EQ(text_glyph_builds() - start, 5u);
    w.quads([&] { draw_text(&box, at, 1.0f); });
    EXPECT_EQ(text_glyph_builds() - start, 5u);
}

// A text that moves every frame, as a bubble beside a moving speaker, is built at each new place, but
// keeps only its last few places: the runs looked through on each frame stay few.
TEST(RichText, AMovingTextKeepsOnlyItsLastPlaces) {
    TextWorld w;
    Replica box;
    ASSERT_TRUE(box.compile_text("moving words"));
    const uint64_t start = text_glyph_builds();
    const auto first = w.quads([&] { draw_text(&box, Vec2(0, 5), 1.0f); });
    ASSERT_EQ(first.size(), 12u) << "twelve glyphs, the space one of them";
    // One build for the drawing at x = 0 and 199 for the new places here make 200.
    for (int f = 1; f < 200; ++f) w.quads([&] { draw_text(&box, Vec2(float(f), 5), 1.0f); });
    EXPECT_EQ(text_glyph_builds() - start, 200u);
    EXPECT_LE(box.glyph_cache().runs.size(), 16u);
    const auto last = w.quads([&] { draw_text(&box, Vec2(199, 5), 1.0f); });
    EXPECT_EQ(last.size(), first.size());
    EXPECT_EQ(text_glyph_builds() - start, 200u) << "the last place is pushed as built";
    // Drawing at the first place builds again, which shows that old runs are really dropped and
    // not merely left uncounted.
    w.quads([&] { draw_text(&box, Vec2(0, 5), 1.0f); });
    EXPECT_EQ(text_glyph_builds() - start, 201u) << "the first place was let go";
}

TEST(RichText, MarkupNumbers) {
    // The value is above 2147483647, the highest signed 32-bit number, so it is compared as
    // unsigned: a colour must keep all 32 bits, alpha included.
    EXPECT_EQ(uint32_t(markup_int("4292460416")), 4292460416u);
    // Leading spaces are skipped and reading stops at the first character that is no digit; text
    // with no number gives 0.
    EXPECT_EQ(markup_int("  -5x"), -5);
    EXPECT_EQ(markup_int(""), 0);
    EXPECT_EQ(markup_int("abc"), 0);
    EXPECT_FLOAT_EQ(markup_float(" 0.95"), 0.95f);
    // The word is refused, since a NaN would spread through every width computed from it.
    EXPECT_FLOAT_EQ(markup_float("nan"), 0.0f);
    EXPECT_FLOAT_EQ(markup_clamp(300), 255);
    EXPECT_FLOAT_EQ(markup_clamp(-3), 0);
}

TEST(RichText, KeyNamesAndTextAlongAnAngle) {
    TextWorld w;
    EXPECT_EQ(key_name(124), "");
    // Codes without a name, negative ones included, give an empty string.
    EXPECT_EQ(key_name(-1), "");
    EXPECT_EQ(key_name(65), std::string(w.engine->input_get_key_name(65)));

    const auto q = w.quads(
        [&] { draw_text_rotated("ab", w.font0.get(), Vec2(100, 100), 1.5707964f, 1.0f, 0xFF112233); });
    ASSERT_EQ(q.size(), 2u);
    // 20 wide: it starts 10 before the point along the angle (straight down) and steps 10 per glyph.
    EXPECT_NEAR(q[0].v[0].x, 100, 0.01f);
    // The angle is a quarter turn and y grows downward, so x stays at 100 while the glyphs stand
    // at y = 90 and 100. The tolerance covers the rounding of sine and cosine.
    EXPECT_NEAR(q[0].v[0].y, 90, 0.01f);
    EXPECT_NEAR(q[1].v[0].y, 100, 0.01f);
    EXPECT_EQ(q[0].v[0].col, 0xFF112233u);
    EXPECT_FLOAT_EQ(w.font0->scale(), 1.0f) << "the font's scale is put back";
    w.quads([&] { draw_text_rotated("ab", nullptr, Vec2(), 0, 1, 0); }); // nothing without a font
}

} // namespace richtext_test
