/*
 * Checks how objects are made, classified and copied by their integer class code. Creation needs a
 * code that matches exactly, while the class test asks whether all bits of a mask are set in the
 * code. Copying works for some classes only and reports the others in the log.
 */
#include "core/factory.h"
#include "core/link.h"
#include "core/mesh.h"
#include "core/script_id.h"

#include "scene_support.h"

#include <memory>

namespace factory_test {

namespace {

using FactoryTest = SceneTest;

// 0x13f contains all the bits of Body's 0x1f and still creates nothing: a near match is not
// rounded to a known class.
TEST_F(FactoryTest, CreatesByExactCode) {
    struct Case {
        int code;
        const char* name; // null: no object
    } cases[] = {
        {0x3, "SLink"},       {0x7, "Node"},
        {0x1f, "Body"},       {0x1000003, "Script_ID"},
        {0x10000003, "Mesh"}, {0x20000003, "Joint"},
        {0x1, nullptr},       {0x13f, nullptr},
        {0x0, nullptr},       {int(0xf0000003), nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ISerializable> o(create_object(c.code));
        if (!c.name) {
            EXPECT_EQ(o, nullptr) << std::hex << c.code;
            continue;
        }
        ASSERT_NE(o, nullptr) << std::hex << c.code;
        EXPECT_EQ(o->m_classname, c.name);
        EXPECT_EQ(o->m_code, c.code);
    }
}

TEST_F(FactoryTest, ClassTestsByMask) {
    struct Case {
        int code, mask;
        bool is;
    } cases[] = {
        {0x3f, 0x1f, true},       {0x7, 0x1f, false},         {0x1bf, 0xbf, true},
        {0x2bf, 0x1bf, false},    {0x281f, 0x81f, true},      {0x40281f, 0x281f, true},
        {0x6001f, 0x2001f, true}, {0x80001f, 0x1f, true},     {0x10000003, 7, false},
        {0x1f, 7, true},          {int(0x80000003), 3, true}, {0x20000003, 0x10000003, false},
    };
    for (const Case& c : cases) {
        // A plain IObject with a code set by hand is enough, since the answer comes from m_code.
        // For 0x2bf and mask 0x1bf the common bits are 0xbf, not the whole mask, so the result is
        // false.
        IObject o;
        o.m_code = c.code;
        EXPECT_EQ(is_a(&o, c.mask), c.is) << std::hex << c.code << " " << c.mask;
    }
}

// A refused copy returns null and logs an error naming the class; a successful one keeps the code
// and logs nothing.
TEST_F(FactoryTest, CopyOnlyCopyableClasses) {
    Node node;
    Body body;
    Mesh mesh;
    Script_ID record;
    SLink link;
    Joint joint;
    struct Case {
        ISerializable* object;
        bool copied;
    } cases[] = {{&node, true},    {&body, true},  {&mesh, false},
                 {&record, false}, {&link, false}, {&joint, false}};
    for (const Case& c : cases) {
        std::unique_ptr<ISerializable> copy(copy_object(c.object));
        EXPECT_EQ(copy != nullptr, c.copied) << c.object->m_classname;
        std::string errors = m_log.errors();
        if (copy) {
            EXPECT_EQ(copy->m_code, c.object->m_code);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_NE(errors.find("ERROR: copy_object failed, for " + c.object->m_classname),
                      std::string::npos);
        }
    }
}

} // namespace

} // namespace factory_test
