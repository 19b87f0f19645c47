// The shipped dialog file holds every line the code reads: each named entry of the dialog lines is
// there, text lines carry their four-byte prefix, and the records are numbered as the code expects.
#include "core/dialog_lines.h"
#include "ui/dm.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cctype>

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
