/*
 * Checks how a mesh keeps its outline and the sizes derived from it, and how it travels through
 * copies and text records. add_vertex, scale and make_ellipse change the vertices, and width,
 * height and radius are read back after them. Text records are written and read by the
 * serialisation helpers, and a record that breaks the format must fail and leave a line in the
 * temporary log.
 */
#include "core/mesh.h"

#include "seria_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mesh_test {

namespace {

class MeshTest : public ::testing::Test {
  protected:
    void SetUp() override { sqrt_cash_create(); }
    void TearDown() override { sqrt_cash_free(); }
    TempLog m_log;
};

// The box is off centre on purpose: x runs from -1 to 3, so recentring has to move each vertex by
// -1 in x.
Mesh box() {
    Mesh m;
    for (Vec2 v : {Vec2(-1, -1), Vec2(3, -1), Vec2(3, 1), Vec2(-1, 1)}) m.add_vertex(v);
    return m;
}

TEST_F(MeshTest, BoundsAndRecentre) {
    Mesh m = box();
    EXPECT_EQ(m.m_size, 4);
    EXPECT_FLOAT_EQ(m.m_width, 4);
    EXPECT_FLOAT_EQ(m.m_height, 2);
    EXPECT_FLOAT_EQ(m.m_radius, std::sqrt(10.0f));
    m.update_bounds(true);
    std::vector<Vec2> expected = {Vec2(-2, -1), Vec2(2, -1), Vec2(2, 1), Vec2(-2, 1)};
    EXPECT_EQ(m.m_vertices, expected);
    EXPECT_FLOAT_EQ(m.m_radius, std::sqrt(10.0f)); // measured about the old origin

    m.scale(2, 3);
    EXPECT_FLOAT_EQ(m.m_width, 8);
    EXPECT_FLOAT_EQ(m.m_height, 6);

    // Without vertices the width and height come out negative, so code that uses them as sizes has
    // to allow for an empty mesh.
    Mesh empty;
    empty.update_bounds(false);
    EXPECT_EQ(empty.m_radius, 0);
    EXPECT_EQ(empty.m_width, -19998);
    EXPECT_EQ(empty.m_height, -19998);
}

// A mesh saves itself by its own code, not by properties: a deep copy of an owned mesh (the class
// factory's, or into a mesh already held) still takes the outline.
TEST_F(MeshTest, OwnedCopiesTakeTheOutline) {
    Mesh m = box();
    std::unique_ptr<ISerializable> copy(copy_owned_object(&m));
    auto* mesh = dynamic_cast<Mesh*>(copy.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_vertices, m.m_vertices);
    EXPECT_FLOAT_EQ(mesh->m_width, 4);
    Mesh held;
    ASSERT_TRUE(held.assign_from(m));
    EXPECT_EQ(held.m_size, 4);
    // An object of another class is refused.
    EXPECT_FALSE(held.assign_from(Scalars()));
}

// A single point lands on the origin whatever the axes are, and an axis of 0 leaves the old
// outline in place. With four points the first lies half a step, 45 degrees, past the positive y
// axis toward negative x.
TEST_F(MeshTest, Ellipse) {
    Mesh one;
    one.make_ellipse(1, 5, 5);
    ASSERT_EQ(one.m_size, 1);
    EXPECT_EQ(one.m_vertices[0], Vec2(0, 0));
    EXPECT_EQ(one.m_radius, 0);

    Mesh flat = box();
    flat.make_ellipse(8, 0, 5); // nothing changes
    EXPECT_EQ(flat.m_size, 4);

    Mesh four;
    four.make_ellipse(4, 10, 20);
    ASSERT_EQ(four.m_size, 4);
    const float h = 1 / std::sqrt(2.0f);
    Vec2 expected[4] = {{-10 * h, 20 * h}, {-10 * h, -20 * h}, {10 * h, -20 * h}, {10 * h, 20 * h}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(four.m_vertices[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(four.m_vertices[i].y, expected[i].y, 1e-4f) << i;
    }
}

TEST_F(MeshTest, WritesAndReadsItsRecord) {
    Mesh m = box();
    m.add_vertex(Vec2(0.1234567f, 1000000));
    std::string text = to_text(m);
    // Numbers are written with six significant digits and a three-digit exponent. What is read
    // back is therefore the rounded value, and writing it again gives the same text.
    EXPECT_EQ(text.substr(0, 31), "{\r\nm_classname=Mesh\r\nm_size=5\r\n");
    EXPECT_NE(text.find("0.123457\r\n1e+006\r\n}\r\n"), std::string::npos);
    Mesh back;
    ASSERT_TRUE(from_text(back, text));
    ASSERT_EQ(back.m_size, 5);
    EXPECT_FLOAT_EQ(back.m_vertices[4].x, 0.123457f);
    EXPECT_EQ(back.m_vertices[4].y, 1000000);
    EXPECT_EQ(to_text(back), text);
}

// m_size counts vertices, each taking two numbers. With size 1 a third number stands where the
// closing brace must be, and with size 3 the brace comes after two of six numbers. 2000000000 is
// refused for its size alone, while 60000 passes that check and fails when the data runs out.
TEST_F(MeshTest, BrokenRecordsFail) {
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {"{\r\nm_size=1\r\n0\r\n0\r\n}\r\n", "script suppose different classname."},
        {"{\r\nm_classname=Mesh\r\nm_size=1\r\n1\r\n2\r\n3\r\n}\r\n", "script ends incorrect."},
        {"{\r\nm_classname=Mesh\r\nm_size=3\r\n1\r\n2\r\n}\r\n", "script ends incorrect."},
        {"{\r\nm_classname=Mesh\r\n1\r\n", "incorrect data order."},
        {"{\r\nm_classname=Mesh\r\nm_size=2000000000\r\n1\r\n", "m_size=2000000000 is above"},
        {"{\r\nm_classname=Mesh\r\nm_size=60000\r\n1\r\n2\r\n", "script ends incorrect."},
        {"{\r\nm_classname=Mesh\r\nm_size=1\r\nnan\r\n0\r\n}\r\n", "is not a finite number"},
        {"", "corrupted script."},
    };
    for (const Case& c : cases) {
        Mesh m;
        EXPECT_FALSE(from_text(m, c.text)) << c.text;
        EXPECT_NE(m_log.errors().find(c.logged), std::string::npos) << c.text;
    }
    // A negative size is read as an empty mesh, not as an error.
    Mesh negative;
    EXPECT_TRUE(from_text(negative, "{\r\nm_classname=Mesh\r\nm_size=-4\r\n}\r\n"));
    EXPECT_EQ(negative.m_size, 0);
}

} // namespace

} // namespace mesh_test
