// The keyboard handlers: the modifier flags in any order of presses and releases, the arrows that
// mark the last release, Alt's help, the edit box that takes every key, the editor that takes the
// releases, and the profiles of the active slots.
#include "input_support.h"

namespace keyboard_test {

using namespace input_test;

namespace {
class KeyboardTest : public InputTest {
  protected:
    static void down(int key) { InputTask::key_down(event(INPUT_KEYDOWN, key)); }
    static void up(int key) { InputTask::key_up(event(INPUT_KEYUP, key)); }
};

enum : int { SHIFT = 0x10, CTRL = 0x11, ALT = 0x12, ENTER = 0x0D, ESC = 0x1B, SPACE = 0x20, LEFT = 0x25 };
} // namespace

TEST_F(KeyboardTest, ModifierFlagsFollowTheirOwnKeysInAnyOrder) {
    // Each step: a key pressed (+) or released (-), then Shift, Ctrl, Alt.
    const struct {
        int sign, key;
        bool shift, ctrl, alt;
    } steps[] = {
        {+1, SHIFT, true, false, false}, {+1, CTRL, true, true, false},   {+1, ALT, true, true, true},
        {-1, CTRL, true, false, true},   {-1, SHIFT, false, false, true}, {+1, CTRL, false, true, true},
        {-1, ALT, false, true, false},   {+1, 'A', false, true, false},   {-1, 'A', false, true, false},
        {-1, CTRL, false, false, false},
    };
    for (const auto& s : steps) {
        s.sign > 0 ? down(s.key) : up(s.key);
        EXPECT_EQ(g_key_shift, s.shift) << s.sign << " " << s.key;
        EXPECT_EQ(g_key_ctrl, s.ctrl) << s.sign << " " << s.key;
        EXPECT_EQ(g_key_alt, s.alt) << s.sign << " " << s.key;
    }
}

TEST_F(KeyboardTest, HeldKeysEndAtAnyReleaseArrowsMarkTheLastRelease) {
    down(ENTER);
    down(SPACE);
    down(ESC);
    EXPECT_TRUE(g_key_enter && g_key_space && g_key_escape);
    up('B');
    EXPECT_FALSE(g_key_enter || g_key_space || g_key_escape);
    up(LEFT);
    EXPECT_TRUE(g_key_left);
    up(LEFT);
    EXPECT_TRUE(g_key_left);
    down('C');
    EXPECT_TRUE(g_key_left);
    up('C');
    EXPECT_FALSE(g_key_left);
    // A level load clears every flag but Space.
    down(SPACE);
    down(SHIFT);
    g_level.reset();
    EXPECT_TRUE(g_key_space);
    EXPECT_FALSE(g_key_shift);
}

TEST_F(KeyboardTest, AltShowsTheHelpOnceAndTheQuitMenuKeepsItAway) {
    static std::vector<std::string>* log = nullptr;
    log = &calls;
    g_widget_hooks.show_help_popup = [] { log->push_back("help"); };
    g_widget_hooks.close_help = [] { log->push_back("close"); };
    down(ALT);
    EXPECT_TRUE(g_quit_requested);
    up(ALT);
    EXPECT_FALSE(g_quit_requested);
    EXPECT_EQ(calls, (std::vector<std::string>{"help", "close"}));

    // The quit menu is up (it sets the flag): Alt shows no help, and its release clears the flag.
    calls.clear();
    g_quit_requested = true;
    down(ALT);
    EXPECT_TRUE(calls.empty());
    up(ALT);
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    EXPECT_FALSE(g_quit_requested);
}

TEST_F(KeyboardTest, EscapeOpensTheQuitMenuOrClosesTheOneThatIsOpen) {
    static bool open = false;
    static int closed = 0;
    open = false;
    closed = 0;
    g_application_hooks.open_pause = [] { return open ? false : (open = true); };
    g_application_hooks.close_pause = [] {
        open = false;
        ++closed;
    };
    up(ESC);
    EXPECT_TRUE(open);
    up(ESC);
    EXPECT_FALSE(open);
    EXPECT_EQ(closed, 1);
}

TEST_F(KeyboardTest, AnEditBoxTakesEveryKeyAndTheEditorTakesTheReleases) {
    m_pm->set_slot(0, new RecordingProfile(&calls));
    m_pm->activate_slot(0, nullptr);
    down('Q');
    up('Q');
    EXPECT_EQ(calls, (std::vector<std::string>{"key_down(81)", "key_up(81)"}));

    // The edit box: a Button-family object holds the keyboard.
    static Node* edit = nullptr;
    static std::vector<std::string>* log = nullptr;
    log = &calls;
    Node box;
    box.m_code = BUTTON_CODE;
    edit = &box;
    g_widget_hooks.edit_focus = [] { return edit; };
    g_widget_hooks.edit_char = [](Node*, const InputEvent& e) {
        log->push_back("char " + std::to_string(e.key));
    };
    g_widget_hooks.edit_key = [](Node*, const InputEvent& e) {
        log->push_back("edit " + std::to_string(e.key));
    };
    static bool quit_asked = false;
    g_application_hooks.open_pause = [] { return quit_asked = true; };
    calls.clear();
    down(ESC);
    up(ESC);
    EXPECT_EQ(calls, (std::vector<std::string>{"char 27", "edit 27"}));
    EXPECT_FALSE(quit_asked);
    EXPECT_FALSE(g_key_escape);

    // An object of another class holding the focus does not take the keys.
    box.m_code = 0x1f;
    calls.clear();
    down(SHIFT);
    EXPECT_TRUE(g_key_shift);
    EXPECT_EQ(calls, std::vector<std::string>{"key_down(16)"});
    edit = nullptr;

    // The editor: releases go to it and not to the profiles; presses still reach the profiles.
    g_tool_layer_hooks.active = [] { return true; };
    g_tool_layer_hooks.key = [](int key) { log->push_back("editor " + std::to_string(key)); };
    calls.clear();
    down('W');
    up('W');
    EXPECT_EQ(calls, (std::vector<std::string>{"key_down(87)", "editor 87"}));

    // No active slot: the profiles hear nothing.
    g_tool_layer_hooks.active = nullptr;
    m_pm->remove_active_slot(0);
    calls.clear();
    down('W');
    up('W');
    EXPECT_TRUE(calls.empty());
}

TEST_F(KeyboardTest, EnterAnswersThePromptAndSpaceClosesTheHintUnlessAnOverlayStands) {
    static Node* prompt = nullptr;
    static Node* hint = nullptr;
    static Node* overlay = nullptr;
    static int closed = 0;
    Node a, b;
    prompt = hint = overlay = nullptr;
    closed = 0;
    g_stage_hooks.prompt_box = [] { return prompt; };
    g_stage_hooks.hint_box = [] { return hint; };
    g_stage_hooks.screen_overlay = [] { return overlay; };
    g_widget_hooks.close_replica = [](Node*, bool result) { closed += result ? 1 : 100; };
    up(ENTER);
    EXPECT_EQ(STATE, 0);
    prompt = &a;
    up(ENTER);
    EXPECT_EQ(STATE, 101);
    up(SPACE);
    EXPECT_EQ(closed, 0);
    hint = &b;
    overlay = &a;
    up(SPACE);
    EXPECT_EQ(closed, 0);
    overlay = nullptr;
    up(SPACE);
    EXPECT_EQ(closed, 1);
}

} // namespace keyboard_test
