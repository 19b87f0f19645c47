// The button widget: its edit box, its look under the pointer, its saved keys and its one-line text.
#include "text_world.h"

#include "core/input_device.h"
#include "core/property.h"
#include "engine/engine.h"
#include "physics/hooks.h"
#include "scene/sg.h"
#include "scene/sx.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "../scene/sound_support.h"
#include "../support/hook_tables.h"

#include <gtest/gtest.h>

#include <sstream>

namespace button_test {

using namespace ui_test;

namespace {

// An event with nothing but its character set. The tests pass it to edit_char() for a key press
// and to edit_key() for a release.
InputEvent typed(int chr) {
    InputEvent e;
    e.chr = chr;
    return e;
}

// A name entry taking keys, with a sound manager and a scene to play its sounds in.
struct EditBox {
    sound_test::SoundWorld sound{"Sound \"cancel_sound\" { filename = \"short.wav\" }\n"};
    SG sg;
    DM dm; // the prompt is line 11 of dialog 2
    Button box;
    EditBox() {
        sg.add_to_root(new Body()); // the scene's first object, where interface sounds play
        // Typing needs both the flag and the keyboard focus: a box that has the focus without the
        // flag gives it up at the next key.
        box.m_editing = true;
        g_edit_focus.set(&box);
    }
    // The focus link is global and the box is a member, so the link is cleared before the box
    // goes.
    ~EditBox() { g_edit_focus.set(nullptr); }
    void type(const std::string& keys) {
        // Sends presses only, no releases. The cast matters where char is signed: the byte 0xC0
        // would otherwise arrive as -64 and not as 192.
        for (char c : keys) box.edit_char(typed(static_cast<unsigned char>(c)));
    }
};

} // namespace

TEST(Button, EditBoxTakesSixteenCharactersThenRefusesWithASound) {
    EditBox e;
    e.type("abcdefghijklmnop");
    EXPECT_EQ(e.box.m_text, "abcdefghijklmnop");
    // Sixteen characters are taken without a sound, so the one channel counted after the "q"
    // belongs to the refusal.
    EXPECT_EQ(e.sound.sx->channel_count(), 0);
    e.type("q");
    EXPECT_EQ(e.box.m_text, "abcdefghijklmnop");
    EXPECT_EQ(e.sound.sx->channel_count(), 1) << "cancel_sound";
    // Backspace takes away the "p", which leaves room for exactly one more character.
    e.type("\b");
    e.type("z");
    EXPECT_EQ(e.box.m_text, "abcdefghijklmnoz");
}

TEST(Button, EditBoxTakesPrintableBytesOnly) {
    struct Case {
        const char* what;
        std::string keys;
        const char* text;
    } cases[] = {
        {"a leading space is ignored, a later one kept", "  a b", "a b"},
        {"backspace on an empty box", "\b\ba", "a"},
        {"control bytes, delete and the markup bytes are refused", "a\n\r\t\x1b\x01\x7f~{}b", "ab"},
        {"letters of the code page above 127", "\xc0\xff", "\xc0\xff"},
    };
    for (const Case& c : cases) {
        // A new box for each case, so that the leading space and the backspace really meet an
        // empty text.
        EditBox e;
        e.type(c.keys);
        EXPECT_EQ(e.box.m_text, c.text) << c.what;
    }
}

TEST(Button, EditBoxReplacesThePromptAndAnswersEnterAndEscapeOnRelease) {
    EditBox e;
    // The prompt stands in the text itself as a placeholder, so it has to vanish at the first key
    // and not be added to.
    e.box.m_text = edit_prompt();
    e.type("x");
    EXPECT_EQ(e.box.m_text, "x") << "the first key replaces the prompt";
    e.box.m_text = edit_prompt();
    e.box.edit_key(typed('y'));
    EXPECT_EQ(e.box.m_text, "") << "releasing a key clears the prompt too";
    // Enter and Escape do their work in edit_key(), on release. As presses they neither add a
    // character nor end the editing.
    e.type("ab\r\x1b");
    EXPECT_EQ(e.box.m_text, "ab") << "pressing Enter and Escape appends nothing";
    EXPECT_TRUE(e.box.m_editing);
    // Releasing Enter ends the editing, gives up the focus and keeps the text.
    e.box.edit_key(typed(13));
    EXPECT_FALSE(e.box.m_editing);
    EXPECT_EQ(g_edit_focus.get(), nullptr);
    EXPECT_EQ(e.box.m_text, "ab") << "accepted";

    // Enter closed the box, so both the flag and the focus are set again before Escape is tried,
    // which also ends the editing but empties the text.
    e.box.m_editing = true;
    g_edit_focus.set(&e.box);
    e.box.edit_key(typed(27));
    EXPECT_FALSE(e.box.m_editing);
    EXPECT_EQ(e.box.m_text, "") << "cancelled";

    // Only the focus is given back here; m_editing is still false from the Escape. The key must
    // not reach the text, and the box lets go of the focus.
    g_edit_focus.set(&e.box);
    e.type("c");
    EXPECT_EQ(e.box.m_text, "") << "a box that is not editing drops the keyboard";
    EXPECT_EQ(g_edit_focus.get(), nullptr);
}

TEST(Button, HoverFocusesTheNewWidgetBeforeFreeingTheOld) {
    TextWorld w;
    test_support::HookTablesScope hooks;
    // The sprites the look switches between.
    w.dir.write("look.script", "Texture \"t\" { filename = \"t.png\" }\n"
                               "Sprite \"free\" { texture = \"t\" rect = 0, 0, 8, 8 }\n"
                               "Sprite \"hover\" { texture = \"t\" rect = 8, 0, 8, 8 }\n"
                               "Sprite \"down\" { texture = \"t\" rect = 16, 0, 8, 8 }\n");
    ResourceManager look("look.script");
    // This manager is a local of the test, so the world's own one is put back before it goes.
    g_resources = &look;
    Scene scene;
    SG& sg = scene.sg;
    Button* a = new Button();
    Button* b = new Button();
    a->setup(-100, 0, 50, 50, "free", "hover", "down", 2, 1.0f, "A", "");
    // The second button has no hover sprite, so getting the focus must leave its free look in
    // place.
    b->setup(100, 0, 50, 50, "free", "", "down", 2, 1.0f, "B", "");
    ASSERT_TRUE(sg.add(a));
    ASSERT_TRUE(sg.add(b));
    a->load();
    b->load();
    a->set_id(101); // the pointer tells widgets apart by their ids
    b->set_id(102);
    Sprite* free_look = look.get_sprite("free");
    EXPECT_EQ(a->m_sprite, free_look);

    // The hook lambdas capture nothing, so what they share with the test lives in statics. These
    // outlast the test body, hence the clear() before use.
    static std::vector<std::string> order;
    static Button *left, *right;
    order.clear();
    left = a;
    right = b;
    // Replaces the search under the pointer: the left half of the screen gives A, the right half
    // B.
    g_scene_graph_hooks.pick = [](const Vec2& p, bool) -> Node* { return p.x < 0 ? left : right; };
    g_scene_graph_hooks.place_pointer = nullptr;
    // Each hook notes its call and then passes it on to the button, so the test can check both the
    // order of the calls and the sprites that result.
    g_body_hooks.focus = [](Node* n, InputDevice* d) {
        order.push_back("focus " + static_cast<Button*>(n)->m_name);
        static_cast<Button*>(n)->focus(d);
    };
    g_body_hooks.unfocus = [](Node* n, InputDevice* d) {
        order.push_back("unfocus " + static_cast<Button*>(n)->m_name);
        static_cast<Button*>(n)->unfocus(d);
    };
    InputDevice device(0, "test", 0);
    device.m_absolute = false; // the motion is 0: the pointer stays where it is put
    Body pointer;
    device.m_cursor.set(&pointer);
    // The first move finds no earlier widget, so it only focuses A. The second goes from A to B
    // and must focus B before A is let go, which gives the three entries checked below.
    device.m_pos = Vec2(-100, 0);
    device.move();
    EXPECT_EQ(a->m_sprite, look.get_sprite("hover"));
    device.m_pos = Vec2(100, 0);
    device.move();
    EXPECT_EQ(order, (std::vector<std::string>{"focus A", "focus B", "unfocus A"}));
    EXPECT_EQ(b->m_sprite, free_look) << "an empty hover sprite keeps the look";
    EXPECT_EQ(a->m_sprite, free_look);
    // A press through click() and one through apply_value() both lead to the down sprite, on A and
    // on B.
    a->click(true, &device);
    EXPECT_EQ(a->m_sprite, look.get_sprite("down"));
    b->apply_value(Vec2(), &device);
    EXPECT_EQ(b->m_sprite, look.get_sprite("down"));
    // The pointer body is a local, so the device's link to it is cleared before both go.
    device.m_cursor.set(nullptr);
    g_resources = w.resources.get();
}

TEST(Button, KeysRoundTripAndTheControlStringIsNeverTrusted) {
    TextWorld w;
    Button b;
    // The fields get values of their own, so that a key that is lost or mixed up on the way shows
    // in the loaded button.
    b.m_color = 0xFF102030;
    b.m_name = "MENUE_X";
    b.m_spritename_focus = "f";
    b.m_spritename_click = "c";
    b.m_bagetname = "main";
    b.m_shift_x = 1.5f;
    b.m_shift_y = -2;
    b.m_action = 7;
    b.m_param2 = 9;
    b.m_param3 = "level.seria";
    b.m_text = "hello";
    // A control string that does not match the text. It is written out under its key like the
    // others, but loading must leave m_str empty and not take it over.
    b.m_str = "~\x01 crafted";
    b.m_fontid = 3;
    b.m_fontscale = 0.5f;
    b.m_fontblend = 0;
    b.m_border = 4;
    b.m_maxlength = 120;
    b.m_align = 2;
    b.m_centered = 1;
    std::stringstream out;
    ASSERT_TRUE(b.Ser(out));
    const std::string text = out.str();
    for (const char* key : {"m_color=",
                            "m_name=",
                            "m_spritename_focus=",
                            "m_spritename_click=",
                            "m_bagetname=",
                            "m_shift_x=",
                            "m_shift_y=",
                            "m_action=",
                            "m_param1=",
                            "m_param2=",
                            "m_param3=",
                            "m_text=",
                            "m_str=",
                            "m_fontid=",
                            "m_fontscale=",
                            "m_fontblend=",
                            "m_border=",
                            "m_maxlength=",
                            "m_align=",
                            "m_centered="})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // Reads into a new button, so a value that matches can only have come from the text.
    Button c;
    std::stringstream in(text);
    ASSERT_TRUE(c.Deser(in));
    EXPECT_EQ(c.m_color, 0xFF102030u);
    EXPECT_EQ(c.m_name, "MENUE_X");
    EXPECT_EQ(c.m_bagetname, "main");
    EXPECT_FLOAT_EQ(c.m_shift_x, 1.5f);
    EXPECT_EQ(c.m_action, 7);
    EXPECT_EQ(c.m_param3, "level.seria");
    EXPECT_EQ(c.m_text, "hello");
    EXPECT_EQ(c.m_fontid, 3);
    EXPECT_FLOAT_EQ(c.m_fontscale, 0.5f);
    EXPECT_EQ(c.m_maxlength, 120);
    EXPECT_EQ(c.m_centered, 1);
    EXPECT_EQ(c.m_str, "") << "a loaded control string is made again from the text";
    // The copy constructor is checked as well: it carries the name and parameters over, and the
    // copy is not in editing mode.
    Button copy(b);
    EXPECT_EQ(copy.m_name, "MENUE_X");
    EXPECT_EQ(copy.m_param3, "level.seria");
    EXPECT_FALSE(copy.m_editing);
}

TEST(Button, RenderCentresItsTextAsPlainLetters) {
    TextWorld w;
    Button b;
    // The braces would be markup in a rich text. Here they must come out as letters, which makes
    // three quads for three characters.
    b.setup(0, 0, 40, 20, "", "", "", 0, 1.0f, "", "{x}");
    // The colour has no alpha of its own; the opacity supplies it: 0.5 * 255 = 127.5, cut to 127,
    // which is 0x7F in the top byte.
    b.m_color = 0x102030;
    b.m_opacity = 0.5f;
    const auto q = w.quads([&] { b.render(); });
    ASSERT_EQ(q.size(), 3u) << "braces drawn as they stand";
    // Three glyphs of 10: 30 wide, so the line starts 14 left of the widget's screen point (400, 300).
    EXPECT_EQ(left_of(q[0]), 400 - 14);
    EXPECT_EQ(q[0].v[0].col, 0x7F102030u);
}

// A text wider than its button's picture is drawn smaller, inside the picture with 4 pixels to spare at
// each side; one that fits keeps the font's own size. A button without a picture never shrinks its text.
TEST(Button, ATextWiderThanItsPictureIsDrawnSmallerInsideIt) {
    TextWorld w;
    w.dir.write("plate.script",
                "Texture \"t\" { filename = \"t.png\" }\n"
                "Sprite \"plate\" { texture = \"t\" rect = 0, 0, 68, 25 hotspot = 34, 12.5 }\n");
    ResourceManager plates("plate.script");
    g_resources = &plates;
    struct Case {
        const char* what;
        const char* sprite;
        const char* text;
        float left, right; // the letters' extent about the widget's screen point x 400
    } cases[] = {
        {"fits: its own size", "plate", "aaaaa", -24, 26},
        {"80 wide on a 68 picture: 60", "plate", "aaaaaaaa", -29, 31},
        {"no picture: its own size", "", "aaaaaaaa", -39, 41},
    };
    // The picture leaves 68 - 2 * 4 = 60 for the text. Five letters of 10 make 50 and fit. Eight
    // make 80 and are drawn at 60 / 80 = 0.75 of their size, from -29 to 31. Without a picture the
    // same eight keep their 80, from -39 to 41.
    for (const Case& c : cases) {
        Button b;
        b.setup(0, 0, 68, 25, c.sprite, "", "", 0, 1.0f, "", c.text);
        b.load();
        auto q = w.quads([&] { b.render(); });
        // The letters are the last quads (the picture, when the body draws it, comes first).
        const size_t letters = std::string(c.text).size();
        ASSERT_GE(q.size(), letters) << c.what;
        q.erase(q.begin(), q.end() - long(letters));
        EXPECT_NEAR(left_of(q.front()) - 400, c.left, 1.0f) << c.what;
        // Vertex 1 lies on the right edge of a quad, so on the last letter it gives the end of the
        // line.
        EXPECT_NEAR(q.back().v[1].x - 400, c.right, 1.0f) << c.what;
    }
    g_resources = w.resources.get();
}

TEST(Button, APlainLineIsBuiltOnceWhileItsTextFontAndPlaceStay) {
    TextWorld w;
    Button b;
    b.setup(0, 0, 40, 20, "", "", "", 0, 1.0f, "", std::string(2048, 'a').c_str());
    // The counter runs on across tests, so only the difference from this start value is checked.
    const uint64_t start = text_glyph_builds();
    const auto first = w.quads([&] { b.render(); });
    ASSERT_EQ(first.size(), 2048u);
    // Twenty more frames must give exactly the same quads without another build, so the count
    // stays at 1 after 21 drawings.
    for (int f = 0; f < 20; ++f) EXPECT_EQ(w.quads([&] { b.render(); }), first);
    EXPECT_EQ(text_glyph_builds() - start, 1u);
    b.m_text = "abc";
    const auto changed = w.quads([&] { b.render(); });
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(left_of(changed[0]), 400 - 14);
    // Opacity goes into the colour of the letters, so changing it makes the kept line stale
    // although the text is the same.
    b.m_opacity = 0.5f;
    EXPECT_EQ(w.quads([&] { b.render(); })[0].v[0].col >> 24, 127u) << "a new colour builds again";
    // A move of 10 shifts the line's start from 386 to 396 and needs a build too. The total is
    // four: the first line, the new text, the new opacity and the new place.
    b.position().x += 10;
    EXPECT_EQ(left_of(w.quads([&] { b.render(); })[0]), 410 - 14);
    EXPECT_EQ(text_glyph_builds() - start, 4u);
}

} // namespace button_test
