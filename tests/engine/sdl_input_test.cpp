// Input through the sdl-gl backend: SDL key, text and mouse events become the game's events with
// Windows virtual-key codes, Windows-1251 characters and motion relative to where the game put
// the pointer.
#include "engine/engine_backend.h"
#include "engine/input_keys.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace sdl_input_test {

namespace {
// Drives the real SDL path: the static helpers push raw events onto SDL's own process-wide queue,
// and drain() reads back what the engine made of them. They need no engine pointer, but
// system_initiate() must have succeeded first.
class SdlInput : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its video driver from the environment when video starts, so this must come
        // before system_initiate().
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine_select_backend(EngineBackend::SdlGl);
        e = engine_create(ENGINE_VERSION);
        // GTEST_SKIP returns from SetUp, yet TearDown still runs; the null pointer keeps it from
        // shutting down and releasing the engine again.
        if (!e->system_initiate()) {
            e->release();
            e = nullptr;
            GTEST_SKIP() << "no offscreen video driver";
        }
        // Throws away whatever start-up left queued, since the tests check exact event counts and
        // indices.
        InputEvent ev;
        while (e->input_get_event(&ev)) {
        }
    }
    void TearDown() override {
        if (e) {
            e->system_shutdown();
            e->release();
        }
    }
    // The keycode stays zero, so the expected virtual keys have to come from the scancode alone.
    static void key(Uint32 type, SDL_Scancode sc) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.scancode = sc;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&ev);
    }
    // The event is zeroed and the copy stops one byte short of the buffer, so the text stays
    // terminated even when it is cut.
    static void text(const char* utf8) {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
        SDL_PushEvent(&ev);
    }
    // Fills in just the relative motion; the absolute position stays zero, so expected coordinates
    // must be built up from the deltas.
    static void motion(int dx, int dy) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.xrel = dx;
        ev.motion.yrel = dy;
        SDL_PushEvent(&ev);
    }
    static void button(Uint32 type, Uint8 b) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = b;
        SDL_PushEvent(&ev);
    }
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> out;
        InputEvent ev;
        while (e->input_get_event(&ev)) out.push_back(ev);
        return out;
    }
    Engine* e = nullptr;
};
} // namespace

// Eleven pushed events become nine, because text is joined to the key press before it: the first
// "a" fills in the A press, and the release repeats it. In the last text, Ё (0xA8) lands on the
// waiting keypad 7 press, while № (0xB9) finds no press left and arrives as a key-down with key 0.
TEST_F(SdlInput, KeysCarryVirtualKeyCodesAndWindows1251Characters) {
    key(SDL_KEYDOWN, SDL_SCANCODE_A);
    text("a");
    key(SDL_KEYUP, SDL_SCANCODE_A);
    key(SDL_KEYDOWN, SDL_SCANCODE_SEMICOLON);
    text("ж"); // the same key on a Russian layout
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    key(SDL_KEYDOWN, SDL_SCANCODE_F5);
    key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
    key(SDL_KEYDOWN, SDL_SCANCODE_KP_7);
    text("Ё№"); // typed without a key event of its own (an input method)
    auto ev = drain();
    struct Want {
        int type, key, chr;
    } want[] = {{INPUT_KEYDOWN, 'A', 'a'}, {INPUT_KEYUP, 'A', 'a'},     {INPUT_KEYDOWN, 0xBA, 0xE6},
                {INPUT_KEYDOWN, 0x0D, 13}, {INPUT_KEYDOWN, 0x74, 0},    {INPUT_KEYDOWN, 0x25, 0},
                {INPUT_KEYDOWN, 0x10, 0},  {INPUT_KEYDOWN, 0x67, 0xA8}, {INPUT_KEYDOWN, 0, 0xB9}};
    // Has to stop the test on a mismatch, because the loop indexes want by the size of ev.
    ASSERT_EQ(ev.size(), std::size(want));
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].type, want[i].type) << i;
        EXPECT_EQ(ev[i].key, want[i].key) << i;
        EXPECT_EQ(ev[i].chr, want[i].chr) << i;
    }
}

// What a hand types and clicks, pushed as window events through the engine's hooks: on the sdl-gl
// backend they come back out of SDL's queue, on the headless one they pass the same translation.
// Every release carries the character its press typed (the name box acts on released keys).
static void expect_hand_translated(Engine* e) {
    auto drain = [e] {
        std::vector<InputEvent> out;
        InputEvent ev;
        while (e->input_get_event(&ev)) out.push_back(ev);
        return out;
    };
    drain();
    // Gives the later motion a known start: 400 + 7 = 407 and 300 - 3 = 297. The placement itself
    // must not yield an event, or the count of 16 fails.
    e->input_set_mouse_pos(400, 300);
    engine_push_key('R', true);
    engine_push_text("r");
    engine_push_key('R', false);
    engine_push_key(0x20, true);
    engine_push_text(" ");
    engine_push_key(0x20, false);
    // No text is pushed for Enter, Escape and Backspace, so their characters 13, 27 and 8 must
    // come from the key itself, on press and release alike.
    for (int vk : {0x0D, 0x1B, 0x08}) {
        engine_push_key(vk, true);
        engine_push_key(vk, false);
    }
    engine_push_key(0x10, true);
    engine_push_key(0x10, false);
    engine_push_mouse_motion(7, -3);
    engine_push_mouse_button(2, true);
    engine_push_mouse_button(2, false);
    engine_push_mouse_wheel(1);
    const auto ev = drain();
    struct Want {
        int type, key, chr;
    } want[] = {{INPUT_KEYDOWN, 'R', 'r'}, {INPUT_KEYUP, 'R', 'r'},   {INPUT_KEYDOWN, 0x20, ' '},
                {INPUT_KEYUP, 0x20, ' '},  {INPUT_KEYDOWN, 0x0D, 13}, {INPUT_KEYUP, 0x0D, 13},
                {INPUT_KEYDOWN, 0x1B, 27}, {INPUT_KEYUP, 0x1B, 27},   {INPUT_KEYDOWN, 0x08, 8},
                {INPUT_KEYUP, 0x08, 8},    {INPUT_KEYDOWN, 0x10, 0},  {INPUT_KEYUP, 0x10, 0},
                {INPUT_MOUSEMOVE, 0, 0},   {INPUT_MBUTTONDOWN, 2, 0}, {INPUT_MBUTTONUP, 2, 0},
                {INPUT_MOUSEWHEEL, 0, 0}};
    ASSERT_EQ(ev.size(), std::size(want));
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].type, want[i].type) << i;
        EXPECT_EQ(ev[i].key, want[i].key) << i;
        EXPECT_EQ(ev[i].chr, want[i].chr) << i;
    }
    // Index 12 is the motion, 15 the wheel, and 10 and 11 the press and release of Shift. The flag
    // is already set on Shift's own press and already cleared on its own release.
    EXPECT_EQ(ev[12].x, 407.0f);
    EXPECT_EQ(ev[12].y, 297.0f);
    EXPECT_EQ(ev[15].wheel, 1);
    EXPECT_TRUE(ev[10].flags & INPUT_FLAG_SHIFT);
    EXPECT_FALSE(ev[11].flags & INPUT_FLAG_SHIFT);
}

TEST_F(SdlInput, PushedHandPassesTheWindowsTranslation) {
    expect_hand_translated(e);
}

TEST(HeadlessInput, PushedHandPassesTheWindowsTranslation) {
    HeadlessEngineScope engine;
    expect_hand_translated(engine.get());
}

// Keypad Enter shares code 0x0D with the main Enter, and its release carries 13 although no text
// event was sent.
TEST_F(SdlInput, KeypadEnterReleasesWithItsCharacter) {
    key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER);
    key(SDL_KEYUP, SDL_SCANCODE_KP_ENTER);
    const auto ev = drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].type, INPUT_KEYUP);
    EXPECT_EQ(ev[1].key, 0x0D);
    EXPECT_EQ(ev[1].chr, 13);
}

// Six events go in and five come out, as the middle button is dropped. SDL numbers the right
// button 3, but the game expects 2.
TEST_F(SdlInput, MouseMovesFromWhereTheGamePutThePointer) {
    e->input_set_mouse_pos(400, 300);
    motion(10, -5);
    motion(3, 0);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE); // the game has no middle button
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    auto ev = drain();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].type, INPUT_MOUSEMOVE);
    EXPECT_EQ(ev[0].x, 410.0f);
    EXPECT_EQ(ev[0].y, 295.0f);
    // Motion adds up between events: 410 + 3 = 413.
    EXPECT_EQ(ev[1].x, 413.0f);
    EXPECT_EQ(ev[2].type, INPUT_MBUTTONDOWN);
    EXPECT_EQ(ev[2].key, 1);
    EXPECT_EQ(ev[3].type, INPUT_MBUTTONUP);
    EXPECT_EQ(ev[3].key, 2);
    EXPECT_EQ(ev[4].type, INPUT_MOUSEWHEEL);
    EXPECT_EQ(ev[4].wheel, -2);

    // Re-centred each frame, the next event is the motion since then.
    e->input_set_mouse_pos(400, 300);
    // Without the new placement this would continue from 413, 295 and give 412, 297 instead of
    // 399, 302.
    motion(-1, 2);
    ev = drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].x, 399.0f);
    EXPECT_EQ(ev[0].y, 302.0f);
}

TEST(Windows1251, TextConversion) {
    struct Case {
        const char* utf8;
        std::string cp1251;
    } cases[] = {
        {"Hello, 1!", "Hello, 1!"},
        {"АЯая", "\xC0\xDF\xE0\xFF"},
        {"Ёё№€—«»", "\xA8\xB8\xB9\x88\x97\xAB\xBB"},
        {"Їїє", "\xAF\xBF\xBA"},
        {"日本", "??"},
        {"\xD0", "?"}, // cut short
        {"a\xFF"
         "b",
         "a?b"},                   // not UTF-8
        {"\xF0\x9F\x98\x80", "?"}, // outside the code page
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_cp1251(c.utf8), c.cp1251) << c.utf8;
}

// SDL places the scancode for 0 after the one for 9, so both ends of the digit row are checked.
// Left Ctrl and right Alt map to the codes that don't tell sides apart, and an unknown scancode
// gives 0.
TEST(VirtualKeys, ScancodeTable) {
    struct Case {
        SDL_Scancode sc;
        int vk;
    } cases[] = {{SDL_SCANCODE_Z, 'Z'},       {SDL_SCANCODE_0, '0'},      {SDL_SCANCODE_9, '9'},
                 {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, 0x20}, {SDL_SCANCODE_LCTRL, 0x11},
                 {SDL_SCANCODE_RALT, 0x12},   {SDL_SCANCODE_F12, 0x7B},   {SDL_SCANCODE_DOWN, 0x28},
                 {SDL_SCANCODE_KP_0, 0x60},   {SDL_SCANCODE_UNKNOWN, 0}};
    for (const Case& c : cases) EXPECT_EQ(vk_from_scancode(c.sc), c.vk) << int(c.sc);
}

} // namespace sdl_input_test
