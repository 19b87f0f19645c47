// Dropping a held body: the child goes to the world layer with the holder's motion, lifted clear of it;
// the thrown items get their flight values and attachments, and the charged item hangs on a chain.
#include "../support/hook_tables.h"
#include "physics_world.h"

#include "physics/joint.h"

#include <gtest/gtest.h>

#include <vector>

namespace drop_test {

using physics_test::World;

namespace {

struct Held {
    World w;
    Body* holder;
    Body* item;
    explicit Held(Vec2 v, int code = BODY_CODE) {
        holder = w.add(0, 0, 20, 20, 1);
        holder->velocity() = v;
        item = new Body();
        item->set_shape(0, 0, 6, 6, 0, 5, -1);
        item->m_code = code;
        holder->add(item, 0);
    }
};

int s_item_id = 0;
std::vector<int> s_crests;

} // namespace

TEST(DropChild, TheChildLeavesWithTheHoldersMotion) {
    for (Vec2 v : {Vec2(), Vec2(100, 0)}) {
        Held h(v);
        const float r = h.holder->mesh_radius();
        ASSERT_TRUE(h.holder->drop_child(nullptr));
        EXPECT_EQ(h.item->m_master.get(), h.w.world());
        EXPECT_FALSE(h.item->is_static()); // woken with its saved density
        EXPECT_NEAR(h.item->position().y, -(r + 2), 1e-4f);
        const Vec2 start = h.item->position() - h.item->old_position();
        EXPECT_NEAR(start.y, -2, 1e-4f);
        EXPECT_NEAR(start.x, v.x * g_game_dt, 1e-4f);
    }
    World w;
    Body* lone = w.add(0, 0, 20, 20, 1);
    EXPECT_FALSE(lone->drop_child(nullptr));
}

// A holder that is itself held lets its child go into the world layer before the body that carries it
// all; a holder outside the scene keeps its child, and says so.
TEST(DropChild, AGrandchildGoesToTheWorldLayerAndNothingIsLeftOutsideTheScene) {
    Held h{Vec2()};
    Body* grandchild = new Body();
    grandchild->set_shape(0, 0, 4, 4, 0, 5, -1);
    h.item->add(grandchild, 0);
    Body* other = h.w.add(50, 0, 10, 10, 1);
    ASSERT_TRUE(h.item->drop_child(grandchild));
    EXPECT_EQ(grandchild->m_master.get(), h.w.world());
    const Node::NodeList& layer = h.w.world()->m_children;
    const std::vector<Node*> order(layer.begin(), layer.end());
    EXPECT_EQ(order, (std::vector<Node*>{grandchild, h.holder, other}));
    EXPECT_TRUE(h.item->m_children.empty());

    // Out of the scene there is nowhere to drop it: it stays held.
    Body* loose = new Body();
    loose->set_shape(0, 0, 20, 20, 1, 0, -1);
    Body* held = new Body();
    held->set_shape(0, 0, 6, 6, 0, 5, -1);
    loose->add(held, 0);
    EXPECT_FALSE(loose->drop_child(held));
    EXPECT_EQ(held->m_master.get(), loose);
    delete loose;
    // A body never drops itself or what holds it.
    EXPECT_FALSE(h.holder->drop_child(h.holder));
    EXPECT_EQ(h.holder->m_master.get(), h.w.world());
}

TEST(DropChild, OverlaysAndChildrenOutsideEveryLayerAreKilled) {
    Held h{Vec2()};
    h.item->m_isoverlay = true;
    EXPECT_TRUE(h.holder->drop_child(h.item));
    EXPECT_EQ(h.item->m_active, -1);
}

TEST(DropChild, TheItemTable) {
    test_support::HookTablesScope saved;
    g_actor_hooks.item_code = [](Body*) { return s_item_id; };
    g_builder_hooks.attach_crest = [](Body*, const Vec2& at, int type) {
        s_crests.push_back(int(at.y));
        s_crests.push_back(type);
    };
    struct Case {
        int id;
        float moves; // the start in steps of the holder's motion
        int effect_type;
        std::vector<int> crests;
    } cases[] = {
        {45, 1, 0, {}},
        {46, 1, 0, {}},
        {48, 2, 13, {}},
        {49, 2, 14, {15, 0}},
        {50, 2, 0, {27, 173, 27, 1}},
        {51, 2, 0, {26, 173, 26, 1}},
        {52, 2, 0, {20, 1}},
        {53, 2, 0, {25, 173, 25, 1}},
    };
    const Vec2 v(100, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        s_item_id = c.id;
        s_crests.clear();
        Held h(v, BONUS_CODE);
        ASSERT_TRUE(h.holder->drop_child(h.item));
        const Vec2 start = h.item->position() - h.item->old_position();
        EXPECT_NEAR(start.x, c.moves * v.x * g_game_dt, 1e-4f);
        EXPECT_EQ(h.item->m_effect_type, c.effect_type);
        EXPECT_EQ(s_crests, c.crests);
        if (c.id >= 49) {
            EXPECT_NEAR(h.item->angle(), v.angle_to(Vec2(0, -1)), 1e-5f);
        }
    }
}

TEST(DropChild, TheChargedItemHangsOnAChainOfFourLinks) {
    test_support::HookTablesScope saved;
    g_actor_hooks.item_code = [](Body*) { return 47; };
    Held h{Vec2(), BONUS_CODE};
    const size_t before = h.w.world()->m_children.size();
    ASSERT_TRUE(h.holder->drop_child(h.item));
    EXPECT_EQ(h.item->m_desowning_left, 999);
    EXPECT_EQ(h.w.world()->m_children.size(), before + 1 + 4);
    // Links in order: the charged one first; each joined to the one before, the last to the item.
    std::vector<Body*> links;
    for (Node* n : h.w.world()->m_children) {
        Body* b = as_body(n);
        if (b != h.holder && b != h.item) links.push_back(b);
    }
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0]->m_meta, 0x4000);
    EXPECT_EQ(links[0]->m_energy, 10000);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(links[k]->m_meta, 8);
        ASSERT_EQ(links[k - 1]->m_joints.size(), 1u);
        EXPECT_EQ(links[k - 1]->m_joints.front()->m_b.get(), links[k]);
    }
    ASSERT_EQ(links[3]->m_joints.size(), 1u);
    EXPECT_EQ(links[3]->m_joints.front()->m_b.get(), h.item);
}

} // namespace drop_test
