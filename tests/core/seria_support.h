// Shared by the object-model tests: a log opened in a temporary folder whose error lines can be read
// back, and small serialisable classes covering every property kind.
#pragma once

#include "../support/temp_game_dir.h"
#include "core/factory.h"
#include "core/log.h"
#include "core/property.h"
#include "core/serializable.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using TempLog = test_support::TempGameDir;

// Every scalar kind.
class Scalars : public ISerializable {
  public:
    // Decimal 1048579 in the text form. The low bits 3 are the code of ISerializable itself, so a
    // mask test for the base class also succeeds.
    static constexpr int CODE = 0x100003;
    Scalars() { declare_properties(); }
    // Descriptors hold the addresses of fields, so the copy takes the values from o but declares
    // its properties anew, bound to its own members.
    Scalars(const Scalars& o)
        : ISerializable(o), m_count(o.m_count), m_id(o.m_id), m_mask(o.m_mask), m_flag(o.m_flag), m_x(o.m_x),
          m_text(o.m_text) {
        declare_properties();
    }
    // The order of these calls is the order of the keys in the written text. The key is the name
    // passed here, not the member's name: m_id is written as m_iId and m_mask as m_lockbit.
    void declare_properties() override {
        m_classname = "Scalars";
        m_code = CODE;
        add_property(new IntProperty("m_count", &m_count));
        add_property(new Int64Property("m_iId", &m_id));
        add_property(new BitMaskProperty("m_lockbit", &m_mask));
        add_property(new BoolProperty("m_flag", &m_flag));
        add_property(new FloatProperty("m_x", &m_x));
        add_property(new StringProperty("m_text", &m_text));
    }
    int m_count = 5;
    std::int64_t m_id = -7;
    std::uint64_t m_mask = 0;
    bool m_flag = false;
    float m_x = 0.75f;
    std::string m_text = "default";
};

// A tree node standing in for the scene's nodes: children told their owner, joints, an owned object.
class TreeNode : public ISerializable {
  public:
    static constexpr int CODE = 0x400003;
    TreeNode() { declare_properties(); }
    // The node owns all it points to except m_owner, which only refers back. Deleting a child runs
    // this destructor again, so a whole subtree goes with its root.
    ~TreeNode() override {
        for (TreeNode* c : m_children) delete c;
        for (Scalars* j : m_links) delete j;
        for (ISerializable* v : m_items) delete v;
        delete m_state;
        if (m_relations) {
            for (int r = 0; r < 2; ++r) delete[] m_relations[r];
            delete[] m_relations;
        }
    }
    void declare_properties() override {
        m_classname = "TreeNode";
        m_code = CODE;
        add_property(new IntProperty("m_active", &m_active));
        add_property(new ObjectProperty<Scalars>("m_state", &m_state));
        // Takes the address of the pointer, because the rows do not exist yet when the constructor
        // declares the properties; make_relations allocates them later.
        add_property(new FloatTableProperty("m_relations", 2, 3, &m_relations));
        add_property(new FloatTableProperty("m_stones", 2, 2, m_stones));
        add_property(new OwnedContainerProperty<std::list<Scalars*>, 4, false>("m_joints", &m_links));
        add_property(new ObjectVectorProperty<>("m_routs", &m_items));
        add_property(new OwnedContainerProperty<std::list<TreeNode*>, 6, true>("m_children", &m_children));
    }
    void on_attach(ISerializable* owner) override { m_owner = owner; }
    // Optional, and called at most once per node, as it overwrites the pointer. The 2 rows of 3
    // must agree with the sizes declared for m_relations and with the destructor's loop.
    void make_relations() {
        m_relations = new float*[2];
        for (int r = 0; r < 2; ++r) m_relations[r] = new float[3]{0, 0, 0};
    }

    int m_active = 0;
    Scalars* m_state = nullptr;
    float** m_relations = nullptr;
    // A 2x2 table stored row by row, so index 3 is the second cell of the second row.
    float m_stones[4] = {0, 0, 0, 0};
    std::list<Scalars*> m_links;
    std::vector<ISerializable*> m_items;
    std::list<TreeNode*> m_children;
    ISerializable* m_owner = nullptr;
};

// Owned objects are created through these factories by class code, so call this before reading
// text that contains any.
inline void register_test_classes() {
    register_object_class(Scalars::CODE, [] { return static_cast<ISerializable*>(new Scalars); });
    register_object_class(TreeNode::CODE, [] { return static_cast<ISerializable*>(new TreeNode); });
}

using test_support::from_text;
using test_support::to_text;
