// The shipped dialog file holds every line the code reads: each named entry of the dialog lines is
// there, text lines carry their four-byte prefix, and the records are numbered as the code expects.
#include "core/cp1251.h"
#include "core/dialog_lines.h"
#include "core/hooks.h"
#include "core/input_task.h"
#include "core/node.h"
#include "core/quit_request.h"
#include "engine/engine.h"
#include "ui/dm.h"
#include "../support/hook_tables.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dialog_lines_test {

TEST(DialogLines, TheShippedFileHoldsEveryLineTheCodeReads) {
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped({"Data/Dialogs/russian.seria"}));
    DM dm;
    ASSERT_TRUE(dm.load());
    EXPECT_EQ(dm.dialog_count(), 202);
    EXPECT_EQ(dir.read("error.log").find("Deser"), std::string::npos) << dir.read("error.log");
    for (const DialogLines* e : dialog_lines::ALL) {
        const Dialog* d = dm.get_dialog(e->dialog);
        ASSERT_NE(d, nullptr) << e->name;
        ASSERT_GE(int(d->m_lines.size()), e->end) << e->name << ": dialog " << e->dialog << " is too short";
        for (int line = e->first; line < e->end; ++line) {
            const std::string& text = d->m_lines[line];
            if (e->kind == DialogLineKind::Text) {
                ASSERT_GE(text.size(), 4u) << e->name << " line " << line;
                const bool prefix = std::isdigit((unsigned char)text[0]) &&
                                    std::isdigit((unsigned char)text[1]) &&
                                    std::isdigit((unsigned char)text[2]) && text[3] == ' ';
                EXPECT_TRUE(prefix) << e->name << " line " << line << ": the \"NNN \" prefix";
            } else {
                EXPECT_FALSE(text.empty()) << e->name << " line " << line << ": a spoken line says something";
            }
        }
    }
}

TEST(DialogLines, AnOffsetOutsideItsEntryReadsNothing) {
    constexpr DialogLines e{"e", 1, 22, 44, DialogLineKind::Text};
    EXPECT_EQ(e.line(0), 22);
    EXPECT_EQ(e.line(21), 43);
    EXPECT_EQ(e.line(22), -1);
    EXPECT_EQ(e.line(-1), -1);
}

// A scene waits until the last line of each range it plays has passed, so a dialog shorter than that end
// stalls its scene for good. Each entry is a scene dialog and the number of lines its scene needs.
TEST(DialogLines, EverySceneDialogReachesTheLastLineItsScenePlays) {
    struct Need {
        int dialog;
        int lines;
    };
    static constexpr Need NEEDS[] = {
        {7, 1},    {8, 1},   {9, 25},  {10, 31}, {11, 18},  {23, 1},   {25, 3},   {27, 9},   {28, 18},
        {29, 8},   {30, 40}, {31, 8},  {32, 9},  {33, 19},  {34, 17},  {35, 29},  {36, 25},  {41, 9},
        {42, 13},  {43, 14}, {44, 4},  {45, 4},  {46, 1},   {47, 1},   {48, 8},   {49, 1},   {50, 1},
        {62, 5},   {63, 3},  {64, 3},  {65, 5},  {66, 8},   {67, 2},   {68, 3},   {69, 3},   {70, 2},
        {71, 8},   {72, 24}, {73, 2},  {74, 6},  {75, 3},   {76, 2},   {77, 8},   {78, 62},  {79, 6},
        {80, 7},   {82, 1},  {83, 5},  {84, 2},  {85, 1},   {86, 14},  {87, 12},  {88, 18},  {89, 3},
        {90, 54},  {91, 1},  {93, 1},  {94, 3},  {95, 54},  {96, 10},  {97, 19},  {98, 1},   {100, 17},
        {101, 1},  {102, 1}, {103, 1}, {104, 1}, {105, 7},  {106, 1},  {107, 4},  {109, 13}, {110, 1},
        {114, 10}, {117, 1}, {118, 1}, {119, 1}, {120, 7},  {121, 1},  {126, 16}, {127, 13}, {128, 1},
        {133, 2},  {140, 2}, {141, 2}, {142, 1}, {143, 1},  {144, 1},  {145, 9},  {146, 4},  {149, 7},
        {150, 2},  {151, 2}, {152, 1}, {161, 6}, {162, 38}, {163, 12}, {164, 1},  {165, 6},  {166, 17},
        {167, 13}, {168, 3}, {169, 9}, {170, 1}, {171, 1},  {172, 1},  {173, 1},  {174, 1},  {177, 1},
        {178, 7},  {183, 5}, {184, 3}, {187, 7}, {188, 1},  {199, 9},  {200, 11},
    };
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped({"Data/Dialogs/russian.seria"}));
    DM dm;
    ASSERT_TRUE(dm.load());
    for (const Need& need : NEEDS) {
        const Dialog* d = dm.get_dialog(need.dialog);
        ASSERT_NE(d, nullptr) << "dialog " << need.dialog;
        EXPECT_GE(int(d->m_lines.size()), need.lines)
            << "dialog " << need.dialog << " is too short for its scene";
        for (size_t line = 0; line < d->m_lines.size(); ++line)
            EXPECT_FALSE(d->m_lines[line].empty())
                << "dialog " << need.dialog << " line " << line << " says nothing";
    }
}

// Lines whose words must fit where the game shows them: (dialog, line, a word it holds, a word it must
// not hold), in UTF-8.
TEST(DialogLines, LinesSayWhatHappensWhereTheyAreShown) {
    struct Case {
        int dialog, line;
        const char* holds;
        const char* lacks;
    };
    static constexpr Case CASES[] = {
        // The shopkeeper's answer to a purse too small for the item clicked.
        {135, 6, "карман", "Спасибо"},
        {135, 7, "монет", "Удачи"},
        // The death screen's hall prompt: the key that takes the player to the hall.
        {0, 123, "Enter", "Выбирай"},
    };
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped({"Data/Dialogs/russian.seria"}));
    DM dm;
    ASSERT_TRUE(dm.load());
    for (const Case& c : CASES) {
        const Dialog* d = dm.get_dialog(c.dialog);
        ASSERT_TRUE(d && int(d->m_lines.size()) > c.line) << c.dialog << "/" << c.line;
        const std::string text = cp1251_to_utf8(d->m_lines[size_t(c.line)]);
        EXPECT_NE(text.find(c.holds), std::string::npos) << c.dialog << "/" << c.line << ": " << text;
        EXPECT_EQ(text.find(c.lacks), std::string::npos) << c.dialog << "/" << c.line << ": " << text;
    }
}

namespace {
// The controls a line of the help may name, and the key the game reads for it (0: a mouse control or an
// item's own key, which the player chooses).
struct Control {
    const char* name; // UTF-8, as the help writes it before " — "
    int key;
};
constexpr Control CONTROLS[] = {
    {"Мышь", 0},    {"Левая кнопка", 0},     {"Правая кнопка", 0},    {"Колесо", 0},
    {"клавиша", 0}, {"Клавиша предмета", 0}, {"Alt (держать)", 0x12}, {"Пробел", 0x20},
    {"Esc", 0x1B},
};

// What a key did when pressed and released through the input task.
std::vector<std::string> g_effects;

std::vector<std::string> press(int key) {
    g_effects.clear();
    InputEvent e;
    e.type = INPUT_KEYDOWN;
    e.key = key;
    InputTask::key_down(e);
    e.type = INPUT_KEYUP;
    InputTask::key_up(e);
    return g_effects;
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
        out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
    return out;
}
} // namespace

// The help popup names the controls the game reads: every line is "controls — what they do", each
// control is one the input task binds, each key it names does something when pressed, and every key the
// game gives the player is named. A key the game does not read (F1, F12) does nothing.
TEST(DialogLines, TheHelpNamesTheKeysTheGameReads) {
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped({"Data/Dialogs/russian.seria"}));
    DM dm;
    ASSERT_TRUE(dm.load());
    test_support::HookTablesScope hooks;
    static Node hint;
    g_widget_hooks.edit_focus = nullptr;
    g_widget_hooks.show_help_popup = [] { g_effects.push_back("help"); };
    g_widget_hooks.close_help = [] { g_effects.push_back("help closed"); };
    g_widget_hooks.close_replica = [](Node* box, bool) {
        g_effects.push_back(box == &hint ? "hint closed" : "?");
    };
    g_stage_hooks.hint_box = [] { return &hint; };
    g_stage_hooks.screen_overlay = [] { return static_cast<Node*>(nullptr); };
    g_application_hooks.open_pause = [] {
        g_effects.push_back("pause");
        return true;
    };
    g_stage_hooks.prompt_box = nullptr;
    const bool saved_quit = g_quit_requested;
    g_quit_requested = false;

    const std::map<int, std::vector<std::string>> effect = {
        {0x12, {"help", "help closed"}}, {0x20, {"hint closed"}}, {0x1B, {"pause"}}};
    std::set<std::string> named;
    for (int line = 1; line < dialog_lines::HELP_POPUP.end; ++line) {
        const std::string text = cp1251_to_utf8(dialog_text(dialog_lines::HELP_POPUP, line));
        const std::vector<std::string> halves = split(text, " — ");
        ASSERT_EQ(halves.size(), 2u) << "help line " << line << ": " << text;
        for (const std::string& control : split(halves[0], " + ")) {
            const Control* c = nullptr;
            for (const Control& k : CONTROLS)
                if (control == k.name) c = &k;
            ASSERT_NE(c, nullptr) << "help line " << line
                                  << " names a control the game does not read: " << control;
            named.insert(c->name);
            if (c->key) {
                EXPECT_EQ(press(c->key), effect.at(c->key)) << control;
            }
        }
    }
    for (const auto& [key, what] : effect) {
        bool in_help = false;
        for (const Control& k : CONTROLS) in_help |= k.key == key && named.count(k.name);
        EXPECT_TRUE(in_help) << "the help leaves out the key " << key;
    }
    for (int key : {0x70, 0x7B}) EXPECT_TRUE(press(key).empty()) << "F" << key - 0x6F;
    g_quit_requested = saved_quit;
}

} // namespace dialog_lines_test
