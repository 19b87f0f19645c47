// The text box: where a speech bubble goes beside its speaker, what a box draws, its glare copies, its
// point test, its OK and Cancel buttons and its portraits.
#include "text_world.h"

#include "core/kernel.h"
#include "scene/distortion_mesh.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace replica_test {

using namespace ui_test;

namespace {

// The screen of 800 x 600 with the view centred, put back afterwards.
struct Screen {
    // These initializers run before the constructor's body, so they hold the former values when
    // the body overwrites the globals.
    Vec2 centre = g_screen_center, view = g_view_center, camera = g_camera;
    Screen() {
        // With the camera at zero, the world's origin falls on the screen point (400, 300), which
        // is why the tests add that offset to compare places.
        g_screen_center = Vec2(400, 300);
        g_view_center = Vec2(400, 300);
        g_camera = Vec2(0, 0);
    }
    ~Screen() {
        g_screen_center = centre;
        g_view_center = view;
        g_camera = camera;
    }
};

// Each call renders the box once and so counts as a frame: lifetime, glare and animations move on
// with it. Tests call it again just to let time pass.
std::vector<EngineCall> calls_of(TextWorld& w, Replica& box) {
    return test_support::draw_calls(w.engine.get(), [&] { box.render(); });
}

// The texture is compared only when any_tex is false; by default `tex` is ignored and every call
// of the kind counts.
size_t count(const std::vector<EngineCall>& calls, EngineCall::Kind kind, HTEXTURE tex = 0,
             bool any_tex = true) {
    size_t n = 0;
    for (const EngineCall& c : calls)
        if (c.kind == kind && (any_tex || c.tex == tex)) ++n;
    return n;
}

// Glyphs are told from frames, portraits and meshes by texture, so only quads drawn with one of
// the two fonts count.
size_t glyph_quads(TextWorld& w, const std::vector<EngineCall>& calls) {
    return count(calls, EngineCall::Quad, w.font0->texture(), false) +
           count(calls, EngineCall::Quad, w.font1->texture(), false);
}

} // namespace

TEST(Replica, SpeechBubbleKeepsBesideItsSpeakerAwayFromTheEdges) {
    TextWorld w;
    Screen screen;
    struct Case {
        const char* what;
        Vec2 speaker; // world, which is the screen point less (400, 300) here
        int right;    // the sign of the bubble's side: 1 right, -1 left
        int below;    // 1 below, -1 above
    } cases[] = {
        {"at the centre: to the right and above", {0, 0}, 1, -1},
        {"left of the centre and high: to the right and below", {-200, -200}, 1, 1},
        {"near the right edge: to the left", {350, 0}, -1, -1},
        {"in the lower half: above", {-100, 200}, 1, -1},
        {"near the top: below", {-100, -260}, 1, 1},
    };
    // For example, the speaker at (350, 0) stands at the screen point (750, 300); the tail's tip
    // is at (750, 292) and its base must lie to the left of 750 and above 300.
    for (const Case& c : cases) {
        Body speaker;
        speaker.position() = c.speaker;
        Replica box;
        box.attach(&speaker, 0, "hello", 10);
        // Cleared before load(), which builds the background mesh from this name; the case then
        // needs no background.
        box.m_backname.clear();
        box.load();
        const auto calls = calls_of(w, box);
        ASSERT_EQ(count(calls, EngineCall::Triple), 1u) << c.what << ": the tail";
        const EngineCall tail = test_support::only(calls, EngineCall::Triple)[0];
        const Vec2 s = c.speaker + Vec2(400, 300);
        EXPECT_FLOAT_EQ(tail.v[0].x, s.x) << c.what;
        EXPECT_FLOAT_EQ(tail.v[0].y, s.y - 8) << c.what;
        // The tail's first point is its tip at the speaker; the middle of the other two marks
        // where the box was drawn.
        const Vec2 base((tail.v[1].x + tail.v[2].x) / 2, (tail.v[1].y + tail.v[2].y) / 2);
        EXPECT_EQ(base.x > s.x ? 1 : -1, c.right) << c.what;
        EXPECT_EQ(base.y > s.y ? 1 : -1, c.below) << c.what;
        // The box follows: its own place is where it was drawn.
        EXPECT_NEAR(box.position().x + 400, base.x, 0.01f) << c.what;
        EXPECT_GT(glyph_quads(w, calls), 0u) << c.what;
    }
}

TEST(Replica, OneSpaceBoxDrawsTailAndPortraitOnly) {
    TextWorld w;
    Screen screen;
    Body speaker;
    Replica box;
    box.attach(&speaker, 0, " ", 10);
    box.m_backname = "panel";
    box.m_portray = 1;
    box.load();
    // The mesh does get loaded, so the four quads counted below show that render() leaves it out,
    // not that it was absent.
    ASSERT_NE(box.m_back_mesh, nullptr);
    const auto calls = calls_of(w, box);
    EXPECT_EQ(count(calls, EngineCall::Triple), 2u) << "speaker to portrait, portrait to box";
    EXPECT_EQ(glyph_quads(w, calls), 0u);
    EXPECT_EQ(count(calls, EngineCall::Quad), 4u) << "frame, background, eyes and mouth; no mesh";
    EXPECT_LT(box.m_lifetime, 10) << "it ages";
}

TEST(Replica, BackgroundMeshStretchesWithBordersKept) {
    TextWorld w;
    Replica box;
    box.m_backname = "panel";
    box.m_text = "aaaaa@a";
    box.load();
    ASSERT_NE(box.m_back_mesh, nullptr);
    const float xs[4] = {0, 8, 50 + 14, 50 + 22}, ys[4] = {0, 8, 24 + 14, 24 + 22};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            EXPECT_FLOAT_EQ(box.m_back_mesh->vertex(col, row).x, xs[col]);
            EXPECT_FLOAT_EQ(box.m_back_mesh->vertex(col, row).y, ys[row]);
        }
    // A failed load must leave the pointer null, not the mesh of the earlier name, and must write
    // to the error log.
    box.m_backname = "no_such_mesh";
    box.load();
    EXPECT_EQ(box.m_back_mesh, nullptr);
    EXPECT_NE(w.dir.errors().find("Texture load failed (parce_color_string)"), std::string::npos);
}

TEST(Replica, GlareCopiesAndTheirDecay) {
    TextWorld w;
    Screen screen;
    Replica box;
    box.m_backname.clear();
    // The number of copies is glare_ex + 1: 0 gives one copy here, and 3 gives four further down.
    box.m_text = "a{glare=1}{glare_ex=0}";
    box.load();
    auto calls = calls_of(w, box);
    auto quads = test_support::only(calls, EngineCall::Quad);
    ASSERT_EQ(glyph_quads(w, calls), 2u) << "the text and one copy";
    EXPECT_EQ(quads[0].blend, 2);
    EXPECT_EQ(quads[1].blend, 0) << "the copy is additive";
    // The copies are drawn by changing the box's own blend mode, so it has to be restored or the
    // next frame's text would be additive too.
    EXPECT_EQ(box.m_fontblend, 2) << "put back";

    // With a timeout of 2, a frame of 0.25 s takes 0.25 / 2 = 0.125 off the glare, so 0.5 lasts
    // four frames. The counted render is the first of them and the loop makes the other three.
    box.m_text = "a{glare=0.5}{glare_timeout=2}{glare_ex=3}";
    box.load();
    g_real_dt = 0.25f;
    EXPECT_EQ(glyph_quads(w, calls_of(w, box)), 5u) << "the text and four copies";
    for (int i = 0; i < 3; ++i) calls_of(w, box);
    EXPECT_FLOAT_EQ(box.m_glare, 0);
    EXPECT_EQ(glyph_quads(w, calls_of(w, box)), 1u) << "gone after one second";
}

TEST(Replica, AHugeGlareCountCannotHoldTheFrame) {
    TextWorld w;
    Screen screen;
    Replica box;
    box.m_backname.clear();
    // The count comes from the text itself, so it has to be capped: without a limit one render
    // would loop a billion times.
    box.m_text = "a{glare=1}{glare_ex=1e9}";
    box.load();
    EXPECT_EQ(glyph_quads(w, calls_of(w, box)), 1u + 255u) << "the text and at most 255 copies";
}

TEST(Replica, AnimationsStepOncePerFrameWhateverTheCopies) {
    TextWorld w;
    Screen screen;
    Replica box;
    box.m_backname.clear();
    box.m_text = "{animation=spin}{glare=1}{glare_ex=3}";
    box.load();
    Animation* spin = w.resources->get_animation("spin");
    g_real_dt = 0.1f;
    calls_of(w, box); // starts the animation's clock
    const int frame = spin->frame();
    calls_of(w, box);
    // The modulo covers a step from the last of the four frames back to the first.
    EXPECT_EQ(spin->frame(), (frame + 1) % 4);
}

TEST(Replica, PointTest) {
    TextWorld w;
    Screen screen;
    Body speaker;
    Replica owned;
    owned.attach(&speaker, 0, "hello", 10);
    owned.load();
    // Having a speaker is what rules the box out: even its own position gives no hit.
    EXPECT_EQ(owned.hit_test(Vec2(0, 0), false, false), nullptr) << "a speech bubble is never hit";
    EXPECT_EQ(owned.hit_test(owned.position(), false, false), nullptr);

    Replica box;
    box.m_backname.clear();
    box.m_text = "aaaaaaaaaa"; // 100 x 12, the origin at the middle of its top edge
    box.load();
    // The box spans x from -50 to 50 and y from 0 to 12, so (49, 1) is just inside while x = 50
    // lies on the edge and misses.
    EXPECT_EQ(box.hit_test(Vec2(0, 6), false, false), &box);
    EXPECT_EQ(box.hit_test(Vec2(49, 1), false, false), &box);
    EXPECT_EQ(box.hit_test(Vec2(50, 6), false, false), nullptr) << "edges excluded";
    EXPECT_EQ(box.hit_test(Vec2(0, -1), false, false), nullptr);
    // Centring moves the box up about its origin, so a point above the origin, outside until now,
    // is hit.
    box.m_centered = 1;
    EXPECT_EQ(box.hit_test(Vec2(0, -5), false, false), &box);
    // Nothing has been loaded, so there is no text area to hit, not even at the origin.
    Replica empty;
    EXPECT_EQ(empty.hit_test(Vec2(0, 0), false, false), nullptr);
}

TEST(Replica, CancelOkButtonsCloseTheBox) {
    TextWorld w;
    Screen screen;
    Scene scene;
    SG& sg = scene.sg;
    Replica* box = new Replica();
    box->m_backname.clear();
    box->m_text = "aaaaaaaaaa{cancelok}";
    ASSERT_TRUE(sg.add(box));
    box->load();
    ASSERT_EQ(box->m_children.size(), 2u);
    // The casts rely on the order of creation: Cancel is the first child and OK the second. Their
    // m_action values, 0 and 1, tell them apart.
    Button* cancel = static_cast<Button*>(box->m_children.front());
    Button* ok = static_cast<Button*>(box->m_children.back());
    EXPECT_EQ(cancel->m_name, "MENUE_DIALOG");
    EXPECT_EQ(cancel->m_action, 0);
    EXPECT_EQ(ok->m_action, 1);
    // Both are placed from the right edge of the text, which is 100 wide about the origin and so
    // ends at x = 50: Cancel at 10, OK at 35.
    EXPECT_FLOAT_EQ(cancel->position().x, 50 - 40);
    EXPECT_FLOAT_EQ(ok->position().x, 50 - 15);
    EXPECT_EQ(box->m_text_height, 20) << "the buttons' line";
    // The point test finds the button over the box.
    EXPECT_EQ(box->hit_test(Vec2(35, 12), false, false), ok);
    box->load();
    EXPECT_EQ(box->m_children.size(), 2u) << "a new compile replaces them";

    // The second load() replaced the buttons, so the earlier pointers are stale and OK must be
    // fetched again.
    ok = static_cast<Button*>(box->m_children.back());
    ok->click(true, nullptr);
    // Closing marks the box with a negative m_active; the object can still be read right after the
    // click.
    EXPECT_EQ(box->m_active, -1) << "OK closed the box";
}

TEST(Replica, ClickDelayHoldsClicks) {
    TextWorld w;
    Replica box;
    box.m_spritename_click = "gem";
    box.m_click_delay = 0.2f;
    box.click(true, nullptr);
    EXPECT_EQ(box.m_sprite, nullptr) << "ignored";
    // The step is longer than the 0.2 s delay, which must stop at exactly 0 and not run below it.
    g_real_dt = 0.5f;
    box.update_effects();
    EXPECT_EQ(box.m_click_delay, 0);
    box.click(true, nullptr);
    // The delay is over, so the same click now goes through and swaps in the sprite named by
    // m_spritename_click.
    EXPECT_EQ(box.m_sprite, w.resources->get_sprite("gem"));
}

TEST(Replica, PortraitSheets) {
    struct Case {
        int portray;
        const char* sheet;
        int cell_w, first;
    } cases[] = {{1, "face", 67, 0},   {10, "face", 67, 36},  {11, "face2", 67, 0},  {22, "face2", 67, 44},
                 {23, "face3", 67, 0}, {34, "face3", 67, 44}, {35, "face4", 157, 0}, {36, "face4", 157, 4}};
    // Each portrait takes four cells in a row, counted from the first portrait on its sheet:
    // number 10 starts at (10 - 1) x 4 = 36 and number 22 at (22 - 11) x 4 = 44. The first sheet
    // holds ten portraits, the next two twelve each, and the fourth begins at 35 with wider cells.
    for (const Case& c : cases) {
        PortraitCell cell;
        ASSERT_TRUE(portrait_cell(c.portray, cell)) << c.portray;
        EXPECT_STREQ(cell.sheet, c.sheet) << c.portray;
        EXPECT_EQ(cell.cell_w, c.cell_w) << c.portray;
        EXPECT_EQ(cell.first_cell, c.first) << c.portray;
    }
    PortraitCell none;
    // Numbers start at 1; zero and negative ones mean no portrait, and the caller learns it from
    // the return value.
    EXPECT_FALSE(portrait_cell(0, none));
    EXPECT_FALSE(portrait_cell(-3, none));
}

TEST(Replica, KeysRoundTrip) {
    TextWorld w;
    Replica box;
    box.m_lifetime = 12;
    box.m_backname = "dialog_brown";
    box.m_forename = "gem";
    box.m_portray = 35;
    box.m_background = 3;
    box.m_portray_scale = 0.5f;
    box.m_monoring = true;
    box.m_text = "hi";
    std::stringstream out;
    ASSERT_TRUE(box.Ser(out));
    // A fresh box reads the stream, so a key that is not written or not read back shows up as the
    // field's default.
    Replica back;
    std::stringstream in(out.str());
    ASSERT_TRUE(back.Deser(in));
    EXPECT_FLOAT_EQ(back.m_lifetime, 12);
    EXPECT_EQ(back.m_backname, "dialog_brown");
    EXPECT_EQ(back.m_forename, "gem");
    EXPECT_EQ(back.m_portray, 35);
    EXPECT_EQ(back.m_background, 3);
    EXPECT_FLOAT_EQ(back.m_portray_scale, 0.5f);
    EXPECT_TRUE(back.m_monoring);
    EXPECT_EQ(back.m_text, "hi");
}

// A hint placed near a side of the screen moves in until its whole text shows; one that fits stays.
TEST(Replica, AHintNearASideIsPulledOnScreen) {
    TextWorld w;
    struct Case {
        const char* what;
        float x;
        int text_width;
        float kept_x;
    } cases[] = {
        {"fits: stays", -300, 180, -300},
        {"runs past the right edge", 220, 376, 400 - 188 - 8},
        {"runs past the left edge", -330, 200, -400 + 100 + 8},
        {"wider than the screen: centred", 330, 900, 0},
    };
    // The box's x is the middle of its text, and a margin of 8 is kept to the sides at -400 and
    // 400. At 220 a text 376 wide would end at 408, so it moves to 400 - 188 - 8 = 204. At -300 a
    // text 180 wide begins at -390, just within the margin, and stays. A text 900 wide fits
    // nowhere and goes to 0.
    for (const Case& c : cases) {
        Replica box;
        box.attach(nullptr, 0, "hint", 10);
        box.position() = Vec2(c.x, 260);
        // Set by hand with no load() afterwards, so the case's width stands in place of the real
        // width of "hint".
        box.m_text_width = c.text_width;
        keep_on_screen(&box);
        EXPECT_FLOAT_EQ(box.position().x, c.kept_x) << c.what;
        EXPECT_FLOAT_EQ(box.position().y, 260) << c.what;
        // The old position is moved along with the new one, so the shift leaves no difference
        // between the two.
        EXPECT_FLOAT_EQ(box.old_position().x, c.kept_x) << c.what;
    }
}

} // namespace replica_test
