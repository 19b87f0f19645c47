#include "core/node.h"
#include "level_support.h"
#include "scene/graphics.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace level_test;

// Each shipped level loads without an error line, has its id, a world layer and bodies in it, and
// writes back to exactly the text it was read from.
TEST(ShippedLevels, LoadCleanlyAndWriteBackUnchanged) {
    TempGameDir dir;
    const std::filesystem::path shipped = std::filesystem::path(ZARVOLETH_DATA) / "Data" / "Levels";
    std::filesystem::create_directories("Data/Levels");
    SG sg;
    for (const char* name : {"LANGSELECT.seria", "PRESCREEN.seria", "MENUE.seria", "ARIA.seria"}) {
        SCOPED_TRACE(name);
        const std::string text = TempGameDir::file_text(shipped / name);
        ASSERT_FALSE(text.empty());
        TempGameDir::write_file(std::filesystem::path("Data/Levels") / name, text);
        sg_reset_level_defaults();
        ASSERT_TRUE(sg_read_level(name));
        ASSERT_TRUE(sg.load());
        EXPECT_EQ(dir.errors().find("ERROR: "), std::string::npos);
        EXPECT_NE(LEVEL_ID, 0);
        ASSERT_NE(sg.world(), nullptr);
        EXPECT_FALSE(sg.world()->m_children.empty());
        for (const Node* n : sg.world()->m_children) EXPECT_TRUE(is_a(n, 0xf)) << n->m_classname;
        EXPECT_EQ(to_text(sg), text);
    }
    sg_reset_level_defaults();
}
