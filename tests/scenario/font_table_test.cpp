#include "../support/temp_game_dir.h"

#include "scene/font_table.h"
#include "scene/font.h"

#include "engine/engine_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace font_table_test {

namespace {
// CORE_FONTS for the life of the object, emptied after.
struct FontTable {
    explicit FontTable(std::vector<Font*> fonts) { CORE_FONTS = std::move(fonts); }
    ~FontTable() { CORE_FONTS.clear(); }
};
// Counts the lines of the text that hold the part.
int count_lines(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
} // namespace

TEST(FontTable, EmptyTableGivesNoFontAndSaysSoEachTime) {
    test_support::TempGameDir dir;
    {
        FontTable t({});
        EXPECT_EQ(get_font(0, 1, 2, 0), nullptr);
        EXPECT_EQ(get_font(2, 1.5f, 2, 0xFFFFFFFF), nullptr);
    }
    EXPECT_EQ(count_lines(dir.errors(), "ERROR: empty CORE_FONTS set."), 2);
    EXPECT_EQ(count_lines(dir.read("client.log"), "ERROR: empty CORE_FONTS set."), 2) << "both logs";
    // A table whose fonts are missing from the data set is not empty: no font, and nothing logged here
    // (the missing fonts were reported when the resources were read).
    FontTable holes({nullptr, nullptr});
    EXPECT_EQ(get_font(1, 1, 2, 0), nullptr);
    EXPECT_EQ(dir.errors(), "");
}

TEST(FontTable, IndexSizeBlendAndColour) {
    HeadlessEngineScope e;
    // Fonts without their files still exist as objects; the table only hands them out.
    Font a("missing_a.fnt"), b("missing_b.fnt");
    FontTable t({&a, &b});
    Font* f = get_font(1, 2.0f, 3, 0);
    EXPECT_EQ(f, &b);
    EXPECT_FLOAT_EQ(b.scale(), 0.5f);
    EXPECT_EQ(b.blend_mode(), 3);
    const uint32_t kept = b.color();
    get_font(1, 1.0f, 2, 0); // colour 0 leaves the colour
    EXPECT_EQ(b.color(), kept);
    get_font(1, 1.0f, 2, 0xFF00FF00);
    EXPECT_EQ(b.color(), 0xFF00FF00u);
    EXPECT_EQ(get_font(7, 1, 2, 0), &a); // out of range: the first
    EXPECT_EQ(get_font(-1, 1, 2, 0), &a);
}

} // namespace font_table_test
