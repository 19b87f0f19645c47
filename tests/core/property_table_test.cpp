// The descriptors of a class are made once and shared: every object of the class, copies among them,
// reads and writes its own fields through them; descriptors bound to globals stay bound to them.
#include "core/config.h"
#include "core/config_file.h"
#include "core/node.h"
#include "core/property.h"
#include "seria_support.h"

#include <gtest/gtest.h>

namespace property_table_test {

namespace {

TEST(PropertyTable, ObjectsOfAClassShareItsDescriptorsAndKeepTheirOwnValues) {
    TempLog log;
    Node a, b;
    a.set_id(11);
    b.set_id(22);
    a.m_desowning_time = 1.5f;
    EXPECT_EQ(&a.properties(), &b.properties());
    EXPECT_EQ(a.find_property("m_iId"), b.find_property("m_iId"));
    const std::string text_a = to_text(a), text_b = to_text(b);
    EXPECT_NE(text_a.find("m_iId=11\r\n"), std::string::npos) << text_a;
    EXPECT_NE(text_a.find("m_desowning_time=1.5"), std::string::npos) << text_a;
    EXPECT_NE(text_b.find("m_iId=22\r\n"), std::string::npos) << text_b;

    // A read through the shared descriptors lands in the object read, not in the first one made.
    Node c;
    ASSERT_TRUE(from_text(c, text_a));
    EXPECT_EQ(c.m_iId, 11);
    EXPECT_EQ(c.m_desowning_time, 1.5f);
    EXPECT_EQ(a.m_iId, 11);
    EXPECT_EQ(b.m_iId, 22);
}

TEST(PropertyTable, CopiesTakeTheirClassDescriptorsAndCopyThroughThem) {
    TempLog log;
    Node a;
    a.set_id(5);
    a.m_container = true;
    Node copy(a);
    EXPECT_EQ(&copy.properties(), &a.properties());
    Node other;
    ASSERT_TRUE(other.copy_properties(a));
    EXPECT_TRUE(other.m_container);
    EXPECT_EQ(copy.m_classname, "Node");
    EXPECT_EQ(copy.m_code, 7);
    EXPECT_NE(to_text(copy).find("m_container=true"), std::string::npos);
}

TEST(PropertyTable, DescriptorsOfGlobalsStayBoundToTheGlobal) {
    TempLog log;
    const float fx = CORE_FX;
    CORE_FX = 0.25f;
    ConfigFile one, two;
    EXPECT_EQ(&one.properties(), &two.properties());
    EXPECT_NE(to_text(two).find("CORE_FX=0.25"), std::string::npos);
    CORE_FX = 0.5f;
    EXPECT_NE(to_text(one).find("CORE_FX=0.5"), std::string::npos);
    CORE_FX = fx;
}

// A class whose objects add no descriptors of their own at first, and one object that adds one: the
// extra descriptor belongs to that object alone.
TEST(PropertyTable, AnObjectMayAddDescriptorsOfItsOwn) {
    TempLog log;
    int outside = 7;
    Node plain, extended;
    extended.add_property(new IntProperty("m_extra", &outside));
    EXPECT_EQ(plain.find_property("m_extra"), nullptr);
    ASSERT_NE(extended.find_property("m_extra"), nullptr);
    EXPECT_EQ(extended.properties().size(), plain.properties().size() + 1);
    EXPECT_NE(to_text(extended).find("m_extra=7"), std::string::npos);
    EXPECT_EQ(to_text(plain).find("m_extra"), std::string::npos);
}

} // namespace

} // namespace property_table_test
