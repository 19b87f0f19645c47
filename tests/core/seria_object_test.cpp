#include "core/link.h"
#include "seria_support.h"

#include <gtest/gtest.h>

namespace seria_object_test {

namespace {
// A tree holding every owned kind: an object, a 2x3 table of row pointers, a flat 2x2 table, a joint
// list, a vector of objects and two children, one with a child of its own.
std::unique_ptr<TreeNode> sample_tree() {
    auto root = std::make_unique<TreeNode>();
    root->m_active = 1;
    root->m_state = new Scalars;
    root->m_state->m_count = 9;
    root->make_relations();
    root->m_relations[0][1] = -50.5f;
    root->m_relations[1][2] = 1e6f;
    root->m_stones[3] = 0.25f;
    auto* joint = new Scalars;
    joint->m_id = 42;
    root->m_links.push_back(joint);
    root->m_items.push_back(new SLink); // code 3 names the link record
    auto* routed = new Scalars;
    routed->m_text = "route";
    root->m_items.push_back(routed);
    auto* first = new TreeNode;
    first->m_active = 2;
    auto* grandchild = new TreeNode;
    grandchild->m_active = 3;
    first->m_children.push_back(grandchild);
    auto* second = new TreeNode;
    second->m_active = -1;
    root->m_children.push_back(first);
    root->m_children.push_back(second);
    return root;
}
} // namespace

TEST(SeriaObject, EveryOwnedKindRoundTrips) {
    TempLog log;
    register_test_classes();
    auto tree = sample_tree();
    const std::string text = to_text(*tree);

    // The owned object: its key line carries the unsigned class code, then its own block.
    EXPECT_NE(text.find("m_state=1048579\r\n{\r\nm_classname=Scalars\r\n"), std::string::npos);
    // The tables: the key alone, then one cell per line, row by row.
    EXPECT_NE(text.find("m_relations\r\n0\r\n-50.5\r\n0\r\n0\r\n0\r\n1e+006\r\n"), std::string::npos);
    EXPECT_NE(text.find("m_stones\r\n0\r\n0\r\n0\r\n0.25\r\n"), std::string::npos);
    EXPECT_NE(text.find("m_routs=3\r\n{\r\nm_classname=SLink\r\n"), std::string::npos);

    TreeNode copy;
    copy.make_relations();
    ASSERT_TRUE(from_text(copy, text)) << log.errors();
    EXPECT_EQ(to_text(copy), text);
    ASSERT_NE(copy.m_state, nullptr);
    EXPECT_EQ(copy.m_state->m_count, 9);
    EXPECT_EQ(copy.m_relations[1][2], 1e6f);
    EXPECT_EQ(copy.m_stones[3], 0.25f);
    ASSERT_EQ(copy.m_links.size(), 1u);
    EXPECT_EQ(copy.m_links.front()->m_id, 42);
    ASSERT_EQ(copy.m_items.size(), 2u);
    EXPECT_EQ(copy.m_items[0]->m_code, 3);
    EXPECT_EQ(static_cast<Scalars*>(copy.m_items[1])->m_text, "route");
    ASSERT_EQ(copy.m_children.size(), 2u);
    EXPECT_EQ(copy.m_children.front()->m_owner, &copy);
    EXPECT_EQ(copy.m_children.front()->m_children.front()->m_owner, copy.m_children.front());
    EXPECT_EQ(copy.m_children.back()->m_active, -1);
    EXPECT_EQ(log.errors(), "");
}

TEST(SeriaObject, ResetEmptiesOwnedKindsAndKeepsScalars) {
    TempLog log;
    register_test_classes();
    auto tree = sample_tree();
    // Reading a block that names none of the owned keys leaves them empty: the reset deleted them.
    ASSERT_TRUE(from_text(*tree, "{\nm_classname=TreeNode\n}\n"));
    EXPECT_EQ(tree->m_state, nullptr);
    EXPECT_TRUE(tree->m_links.empty());
    EXPECT_TRUE(tree->m_items.empty());
    EXPECT_TRUE(tree->m_children.empty());
    EXPECT_EQ(tree->m_active, 1);
    EXPECT_EQ(tree->m_relations[0][1], -50.5f);
    // A null object and empty containers write nothing; a missing table of row pointers neither.
    TreeNode empty;
    EXPECT_EQ(to_text(empty), "{\r\nm_classname=TreeNode\r\nm_code=4194307\r\nm_active=0\r\n"
                              "m_stones\r\n0\r\n0\r\n0\r\n0\r\n}\r\n");
}

TEST(SeriaObject, DeepCopyOfEveryKind) {
    TempLog log;
    register_test_classes();
    auto tree = sample_tree();
    TreeNode copy;
    copy.make_relations();
    ASSERT_TRUE(copy.copy_properties(*tree));
    EXPECT_EQ(to_text(copy), to_text(*tree));
    EXPECT_NE(copy.m_state, tree->m_state);
    EXPECT_EQ(copy.m_children.front()->m_owner, &copy);
    tree.reset(); // the copy owns nothing of the original
    EXPECT_EQ(copy.m_children.front()->m_children.front()->m_active, 3);
}

TEST(SeriaObject, UnsignedClassCodeOnKeyLineSignedOnOwnLine) {
    TempLog log;
    class High : public ISerializable {
      public:
        High() { declare_properties(); }
        void declare_properties() override {
            m_classname = "High";
            m_code = int(0x90000003u);
        }
    };
    register_object_class(int(0x90000003u), [] { return static_cast<ISerializable*>(new High); });
    High* held = nullptr;
    class Holder : public ISerializable {
      public:
        explicit Holder(High** field) { add_property(new ObjectProperty<High>("m_state", field)); }
    } holder(&held);
    held = new High;
    const std::string text = to_text(holder);
    EXPECT_NE(text.find("m_state=2415919107\r\n{\r\nm_classname=High\r\nm_code=-1879048189\r\n"),
              std::string::npos)
        << text;
    ASSERT_TRUE(from_text(holder, text));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(unsigned(held->m_code), 0x90000003u);
    delete held;
    held = nullptr;
}

} // namespace seria_object_test
