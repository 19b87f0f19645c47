/*
 * Exercises the text form and the activation of Script_ID. Text goes out through to_text and comes
 * back through from_text, with good and broken headers, while activate fills the global
 * g_running_scripts according to level. That list and LEVEL_ID outlive a single test, so the
 * fixture resets both after each one.
 */
#include "core/script_id.h"

#include "scene/sg.h"
#include "seria_support.h"

#include <gtest/gtest.h>

namespace script_id_test {

namespace {

class ScriptIdTest : public ::testing::Test {
  protected:
    // The list holds raw pointers to Script_ID objects local to a test body, which are already
    // destroyed when this runs. Left in place, they would dangle into the next test.
    void TearDown() override {
        g_running_scripts.clear();
        LEVEL_ID = 0;
    }
    TempLog m_log;
};

TEST_F(ScriptIdTest, FramedHeaderRoundTrip) {
    Script_ID r;
    r.ID = 12;
    r.NAME = "intro=part two";
    r.m_master_id = 3;
    r.m_level_id = 40;
    r.m_state = 7;
    r.m_param1 = -2;
    // m_step is not part of the text, so the object read back keeps 0 instead of 5.
    r.m_step = 5;
    std::string text = to_text(r);
    EXPECT_EQ(text, "{\r\n=====================================\r\nID=12\r\nNAME=intro=part two\r\n"
                    "=====================================\r\nm_classname=Script_ID\r\nm_code=16777219\r\n"
                    "m_master_id=3\r\nm_level_id=40\r\nm_state=7\r\nm_param1=-2\r\n}\r\n");
    Script_ID back;
    ASSERT_TRUE(from_text(back, text));
    EXPECT_EQ(back.ID, 12);
    EXPECT_EQ(back.NAME, "intro=part two");
    EXPECT_EQ(back.m_level_id, 40);
    EXPECT_EQ(back.m_state, 7);
    EXPECT_EQ(back.m_param1, -2);
    EXPECT_EQ(back.m_step, 0);

    // The frame lines are read, not compared.
    Script_ID loose;
    EXPECT_TRUE(from_text(loose, "{\r\nxx\r\nID=1\r\nNAME=a\r\n\r\nm_state=4\r\n}\r\n"));
    EXPECT_EQ(loose.m_state, 4);
}

TEST_F(ScriptIdTest, BrokenHeadersFail) {
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {"{\r\n====\r\nNAME=a\r\nID=1\r\n====\r\n}\r\n",
         "ERROR: Deser of noname failed, incorrect data order."},
        {"{\r\n====\r\nID=1\r\nNAME=a\r\n====\r\nm_state=1\r\n",
         "ERROR: Deser of a failed, script ends incorrect."},
        {"x\r\n", "Deser of noname failed, corrupted script."},
    };
    for (const Case& c : cases) {
        Script_ID r;
        EXPECT_FALSE(from_text(r, c.text)) << c.text;
        EXPECT_NE(m_log.errors().find(c.logged), std::string::npos) << c.text;
    }
}

TEST_F(ScriptIdTest, ActivateByLevel) {
    Script_ID never, here, elsewhere;
    here.m_level_id = 5;
    elsewhere.m_level_id = 6;
    EXPECT_TRUE(never.activate(0));
    EXPECT_TRUE(g_running_scripts.empty()); // level 0 is never activated
    // A level that does not match still returns true; only the list shows what was activated.
    // Passing the same object twice enters it twice.
    for (Script_ID* r : {&never, &here, &elsewhere, &here}) EXPECT_TRUE(r->activate(5));
    EXPECT_EQ(g_running_scripts, (std::vector<Script_ID*>{&here, &here}));
}

} // namespace

} // namespace script_id_test
