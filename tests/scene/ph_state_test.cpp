#include "scene/ph_state.h"
#include "scene/sg.h"
#include "scene_support.h"

#include <gtest/gtest.h>

namespace ph_state_test {

using namespace scene_test;

namespace {

struct RadiusScope {
    float saved = WORLD_RADIUS;
    explicit RadiusScope(float r) { WORLD_RADIUS = r; }
    ~RadiusScope() { WORLD_RADIUS = saved; }
};

std::string block(const char* nine) {
    return std::string("{\r\nm_classname=phState\r\n") + nine + "}\r\n";
}

} // namespace

TEST(PhState, WritesNineKeylessValuesAndReadsThemBack) {
    TempGameDir dir;
    RadiusScope radius(2000);
    phState s(10.5f, -20, 3, 4, 0.25f, -1.5f);
    s.m_prev_pos.set(9.5f, -21);
    s.m_prev_angle = 0.125f;
    const std::string text = to_text(s);
    EXPECT_EQ(text, block("10.5\r\n-20\r\n9.5\r\n-21\r\n3\r\n4\r\n0.25\r\n0.125\r\n-1.5\r\n"));

    phState t;
    ASSERT_TRUE(from_text(t, text));
    EXPECT_EQ(t.m_pos, Vec2(10.5f, -20));
    EXPECT_EQ(t.m_prev_pos, Vec2(9.5f, -21));
    EXPECT_EQ(t.m_vel, Vec2(3, 4));
    EXPECT_EQ(t.m_angle, 0.25f);
    EXPECT_EQ(t.m_prev_angle, 0.125f);
    EXPECT_EQ(t.m_ang_vel, -1.5f);
    EXPECT_EQ(to_text(t), text);
    EXPECT_EQ(dir.errors(), "");
}

// A body just across the seam of a round world: its position is folded for the file, but the live
// state stays where it is, and the previous position moves by the same period, so the body keeps its
// speed instead of leaping half a world when the level is read back.
TEST(PhState, SavingAtTheSeamKeepsTheLiveStateAndTheVelocity) {
    TempGameDir dir;
    RadiusScope radius(2000);
    phState s;
    s.m_pos.set(2001, 10);
    s.m_prev_pos.set(1995, 10); // moving right at 6 units a step, across +R
    const std::string text = to_text(s);
    EXPECT_EQ(s.m_pos, Vec2(2001, 10));
    EXPECT_EQ(s.m_prev_pos, Vec2(1995, 10));

    phState t;
    ASSERT_TRUE(from_text(t, text));
    EXPECT_EQ(t.m_pos, Vec2(-1999, 10));
    EXPECT_EQ(t.m_prev_pos, Vec2(-2005, 10));
    EXPECT_FLOAT_EQ(t.m_pos.x - t.m_prev_pos.x, 6);
}

TEST(PhState, ReadingFoldsOnlyPositionsBeyondTwoRadii) {
    TempGameDir dir;
    RadiusScope radius(2000);
    struct Case {
        float x, prev_x, want_x, want_prev_x;
    } cases[] = {
        {5000, 4990, 1000, 990},    // |p| > 4000: folded, the previous position follows
        {3000, 2990, 3000, 2990},   // |p| <= 4000: kept
        {-4500, -4490, -500, -490}, // the other side
    };
    for (const Case& c : cases) {
        phState t;
        const std::string nine = std::to_string(int(c.x)) + "\r\n0\r\n" + std::to_string(int(c.prev_x)) +
                                 "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
        ASSERT_TRUE(from_text(t, block(nine.c_str()))) << c.x;
        EXPECT_EQ(t.m_pos.x, c.want_x) << c.x;
        EXPECT_EQ(t.m_prev_pos.x, c.want_prev_x) << c.x;
    }
    // Writing a state read at (3000, 0) stores it folded, at (-1000, 0).
    phState w;
    w.m_pos.set(3000, 0);
    w.m_prev_pos.set(3000, 0);
    phState back;
    ASSERT_TRUE(from_text(back, to_text(w)));
    EXPECT_EQ(back.m_pos, Vec2(-1000, 0));
    EXPECT_EQ(w.m_pos, Vec2(3000, 0));
}

TEST(PhState, BrokenBlocksFailWithAnErrorLine) {
    TempGameDir dir;
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "corrupted script."},
        {"{ \r\nm_classname=phState\r\n", "corrupted script."},
        {"{\r\nm_classname=phState\r\n1\r\n2\r\n3\r\n", "script ends incorrect."},
        {block("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n"), "script ends incorrect."},
        {block("1\r\nnan\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"), "wrong number"},
        {block("1\r\n2\r\nx\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"), "wrong number"},
    };
    for (const Case& c : cases) {
        phState t;
        t.m_pos.set(7, 7);
        EXPECT_FALSE(from_text(t, c.text)) << c.text;
        const std::string errors = dir.errors();
        EXPECT_NE(errors.find(std::string("ERROR: Deser of phState failed, ") + c.error), std::string::npos)
            << c.text << " -> " << errors;
        EXPECT_EQ(t.m_pos, Vec2(7, 7)) << "a failed read leaves the pose alone";
    }
}

} // namespace ph_state_test
