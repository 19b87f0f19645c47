/*
 * Checks the scene tree: how nodes are added, moved, found, copied, saved, killed and purged, and
 * how links, joints and the physics buffers follow those changes. A parent holds its children in
 * m_children, or in m_decoyes for decoys, and the child points back through m_master and holder().
 * Killing a node marks it dead, and a later purge_dead destroys it and clears the links to it. The
 * buffer tests then fill plain arrays of bodies and joints from the tree, within a capacity given
 * by the caller.
 */
#include "core/factory.h"
#include "core/frame_buffers.h"
#include "physics/body_buffers.h"
#include "core/script_id.h"

#include "scene_support.h"

#include <algorithm>
#include <unordered_set>

namespace node_test {

namespace {

using NodeTest = SceneTest;

// Adding a node that already has a parent moves it: it leaves the old list, and both m_master and
// holder() name the new parent.
TEST_F(NodeTest, AddGivesIdsAndMovesBetweenParents) {
    Node* a = make(m_world);
    Node* b = make(m_world);
    Node* child = make(a);
    EXPECT_NE(child->m_iId, 0);
    EXPECT_NE(child->m_iId, a->m_iId);
    child->m_active = 1;

    ASSERT_TRUE(b->add(child, 1));
    EXPECT_TRUE(a->m_children.empty());
    EXPECT_EQ(children_of(b), std::vector<Node*>{child});
    EXPECT_EQ(child->m_master.get(), b);
    EXPECT_EQ(child->m_active, 0); // moved nodes become idle
    EXPECT_EQ(child->holder(), b);

    // A node never goes under itself or its own subtree.
    EXPECT_FALSE(child->add(b, 0));
    // After the refused adds both holders are checked, since a child detached before the check
    // would be left without a parent.
    EXPECT_FALSE(child->add(child, 0));
    EXPECT_EQ(child->holder(), b);
    EXPECT_EQ(b->holder(), m_world);
}

TEST_F(NodeTest, AddNextToSiblingChecksBeforeDetaching) {
    Node* p = make(m_world);
    Node* q = make(m_world);
    Node* s1 = make(p);
    Node* s2 = make(p);
    Node* child = make(q);

    // The last argument chooses the side of the sibling: false puts the child before it, true
    // after it. The second call moves the child within the same parent.
    ASSERT_TRUE(p->add(child, s2, false));
    EXPECT_EQ(children_of(p), (std::vector<Node*>{s1, child, s2}));
    ASSERT_TRUE(p->add(child, s2, true));
    EXPECT_EQ(children_of(p), (std::vector<Node*>{s1, s2, child}));

    // A refused add leaves the child where it was: null sibling, a sibling of another parent, a sibling
    // in the other list, a bad place.
    Node* other = make(q);
    Node* decoy = new Node();
    decoy->m_decoy = 1;
    ASSERT_TRUE(p->add(decoy, 0));
    m_log.errors();
    struct Case {
        Node* sibling;
    } refused[] = {{nullptr}, {other}, {decoy}, {child}};
    // The last case names the child as its own sibling, which would be gone from the list once the
    // child was detached.
    for (const Case& c : refused) {
        EXPECT_FALSE(p->add(child, c.sibling, false));
        EXPECT_EQ(child->holder(), p);
        EXPECT_EQ(child->m_master.get(), p);
        EXPECT_NE(m_log.errors().find("ERROR: Node::add failed with Node, BIT_AXE_PIKE"), std::string::npos);
    }
    // Place 7 is not a valid one, and the refusal must come before the child leaves p.
    EXPECT_FALSE(q->add(child, 7));
    EXPECT_EQ(child->holder(), p);
    EXPECT_EQ(children_of(p), (std::vector<Node*>{s1, s2, child}));
}

TEST_F(NodeTest, RemoveOnlyOwnChildren) {
    Node* p = make(m_world);
    Node* q = make(m_world);
    Node* child = make(p);
    EXPECT_EQ(q->remove(child), nullptr);
    EXPECT_EQ(q->remove(nullptr), nullptr);
    EXPECT_EQ(child->holder(), p);
    // remove hands the node back without destroying it, so from here on the test owns the child
    // and has to delete it.
    EXPECT_EQ(p->remove(child), child);
    EXPECT_TRUE(child->m_master.is_null());
    EXPECT_EQ(child->holder(), nullptr);
    EXPECT_EQ(p->remove(child), nullptr);
    delete child;
}

TEST_F(NodeTest, PurgeDestroysDeadSubtreesAndTheirLinks) {
    Node* keep = make(m_world);
    Node* dead = make(m_world);
    Node* below = make(dead);
    Node* deep = make(below);
    Node* living_grandchild = make(keep);
    Link to_deep(deep), to_keep(keep);
    Body* ba = make<Body>(keep);
    Body* bb = make<Body>(keep);
    m_world->create_joint(ba, bb, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1e6f, false, "", false);
    ba->create_joint(ba, bb, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1e6f, false, "", false);
    // A dropped joint is marked dead but stays in its list until a purge, which lets the checks
    // below tell which purge removes which joint.
    ba->drop_joint(ba->m_joints.front());
    m_world->drop_joint(m_world->m_joints.front());
    // The id is kept because the purge destroys deep, and it must not be read after that.
    int64_t deep_id = deep->m_iId;

    EXPECT_TRUE(m_sg->kill(dead));
    // An m_active of 0 means idle, not dead, so the purge has to leave this node in place.
    living_grandchild->m_active = 0;
    m_world->purge_dead();
    EXPECT_EQ(children_of(m_world), std::vector<Node*>{keep});
    EXPECT_TRUE(to_deep.is_null());
    EXPECT_EQ(to_keep.get(), keep);
    EXPECT_EQ(m_sg->find(deep_id), nullptr);
    EXPECT_TRUE(ba->m_joints.empty());       // the dead joints of the nodes below go
    EXPECT_EQ(m_world->m_joints.size(), 1u); // those of the node purged from stay till its parent purges
    m_sg->root()->purge_dead();
    EXPECT_TRUE(m_world->m_joints.empty());
}

// Decoys sit in a list of their own that find and the text record pass over. The parent therefore
// writes no m_children entry at all, and the decoy's id appears nowhere in the text.
TEST_F(NodeTest, DecoysAreNeitherFoundNorSaved) {
    Node* p = make(m_world);
    Node* decoy = new Node();
    decoy->m_decoy = 1;
    decoy->m_decoy_layer = 1;
    ASSERT_TRUE(p->add(decoy, 0));
    EXPECT_TRUE(p->m_children.empty());
    EXPECT_EQ(p->m_decoyes.size(), 1u);
    EXPECT_EQ(m_sg->find(decoy->m_iId), nullptr);
    EXPECT_EQ(p->find(decoy->m_iId), nullptr);
    std::string text = to_text(*p);
    EXPECT_EQ(text.find("m_children="), std::string::npos);
    EXPECT_EQ(text.find(std::to_string(decoy->m_iId)), std::string::npos);
    // A decoy is removed like a child, and purged when dead.
    EXPECT_EQ(p->remove(decoy), decoy);
    ASSERT_TRUE(p->add(decoy, 0));
    decoy->disable();
    p->purge_dead();
    EXPECT_TRUE(p->m_decoyes.empty());
}

// Links name their target by id, so a new id has to be carried into the children's m_master and
// into each outside link, or they would point at nothing. An id of 0 asks for a fresh one, and the
// old id must no longer be found.
TEST_F(NodeTest, SetIdCarriesChildrenAndLinks) {
    Node* p = make(m_world);
    Node* c1 = make(p);
    Node* c2 = make(p);
    Link l(p);
    int64_t old = p->m_iId;
    p->set_id(0);
    EXPECT_NE(p->m_iId, old);
    EXPECT_NE(p->m_iId, 0);
    for (Node* c : {c1, c2}) EXPECT_EQ(c->m_master.id(), p->m_iId);
    EXPECT_EQ(l.id(), p->m_iId);
    EXPECT_EQ(m_sg->find(p->m_iId), p);
    EXPECT_EQ(m_sg->find(old), nullptr);
    p->set_id(424242);
    EXPECT_EQ(m_sg->find(424242), p);
    EXPECT_EQ(c1->m_master.id(), 424242);
}

TEST_F(NodeTest, FindHonoursTreeOrderAndIdsWrittenDirectly) {
    Node* a = make(m_world);
    Node* b = make(m_world);
    Node* in_a = make(a);
    Node* in_b = make(b);
    // Two nodes share an id on purpose. The search from the root takes the first in tree order,
    // while a search below b finds b's own child.
    in_a->set_id(99);
    in_b->set_id(99);
    EXPECT_EQ(m_sg->find(99), in_a); // depth first, front to back
    EXPECT_EQ(b->find(99), in_b);
    EXPECT_EQ(a->find(a->m_iId), nullptr); // only below, never the node itself
    in_b->m_iId = 555;                     // not through set_id
    // The id was written past set_id, so a lookup that relied on set_id alone to learn of ids
    // would miss this node.
    EXPECT_EQ(m_sg->find(555), in_b);
    Node* loose = new Node();
    loose->set_id(777);
    EXPECT_EQ(m_sg->find(777), nullptr); // not in the scene
    // The node never joined the scene, so nothing else will free it.
    delete loose;
}

// A copy takes the whole subtree with new ids, while its m_owner link still names the same owner
// as the source. The children's m_master must point into the copy, or purging the source would
// break it.
TEST_F(NodeTest, CopyGivesAnIndependentTree) {
    Node* src = make(m_world);
    Node* c1 = make(src);
    Node* c2 = make(src);
    make(c1);
    src->m_container = true;
    src->m_desowning_time = 2.5f;
    Node* owner = make(m_world);
    src->m_owner.set(owner);

    ISerializable* made = copy_object(src);
    ASSERT_NE(made, nullptr);
    Node* copy = dynamic_cast<Node*>(made);
    ASSERT_NE(copy, nullptr);
    // The copy stands outside the scene until it is added here.
    ASSERT_TRUE(m_world->add(copy, 0));
    ASSERT_EQ(copy->m_children.size(), 2u);
    EXPECT_EQ(copy->m_children.front()->m_children.size(), 1u);
    EXPECT_TRUE(copy->m_container);
    EXPECT_EQ(copy->m_desowning_time, 2.5f);
    EXPECT_EQ(copy->m_owner.get(), owner);
    for (Node* c : copy->m_children) {
        EXPECT_NE(c->m_iId, c1->m_iId);
        EXPECT_NE(c->m_iId, c2->m_iId);
        EXPECT_EQ(c->m_master.get(), copy);
    }
    EXPECT_EQ(children_of(src), (std::vector<Node*>{c1, c2}));
    // Each tree goes on its own: no double free under AddressSanitizer.
    m_sg->kill(src);
    m_world->purge_dead();
    EXPECT_EQ(copy->m_children.size(), 2u);

    // Assigning over a node with children replaces them.
    Node* target = make(m_world);
    // The target gets one child first, so a count of 2 after the assignment shows that it was
    // replaced and not kept beside the copied ones.
    make(target);
    *target = *copy;
    EXPECT_EQ(target->m_children.size(), 2u);
}

// The joints form the ring a, b, c, a with d hanging on c. The walk has to notice bodies it has
// already reached, otherwise it would go round the ring without end.
TEST_F(NodeTest, KillConnectedFollowsChainsAndEndsOnRings) {
    Body* a = make<Body>(m_world);
    Body* b = make<Body>(m_world);
    Body* c = make<Body>(m_world);
    Body* d = make<Body>(m_world);
    auto join = [](Body* x, Body* y) {
        x->create_joint(x, y, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1e6f, false, "", false);
    };
    join(a, b);
    join(b, c);
    join(c, a); // a ring back to the start
    join(c, d);
    a->kill_connected(true);
    EXPECT_EQ(a->m_active, 0); // the node it started from is left to its caller
    for (Body* x : {b, c, d}) EXPECT_EQ(x->m_active, -1);
    // d is left out because join stores each joint on its first body, so d holds none of its own.
    for (Body* x : {a, b, c})
        for (Joint* j : x->m_joints) EXPECT_EQ(j->m_state, -1);
}

// The flag right after the necess value chooses the end of the list: true appends the joint, false
// puts it in front. The joint to c is created second and is still the front one.
TEST_F(NodeTest, JointQueriesAndCreateJointPlacement) {
    Body* a = make<Body>(m_world);
    Body* b = make<Body>(m_world);
    Body* c = make<Body>(m_world);
    a->create_joint(a, b, 1, 20, 0.5f, 2, 1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 7, true, 5, true, "hook", true);
    a->create_joint(a, c, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, false, 1e6f, false, "", false);
    ASSERT_EQ(a->m_joints.size(), 2u);
    Joint* front = a->m_joints.front();
    Joint* back = a->m_joints.back();
    EXPECT_EQ(front->m_b.get(), c);
    EXPECT_EQ(back->m_b.get(), b);
    EXPECT_EQ(back->m_type, 1);
    EXPECT_EQ(back->m_radius, 20);
    EXPECT_EQ(back->m_shift_b.y, 4);
    EXPECT_EQ(back->m_necess, 7);
    EXPECT_EQ(back->m_life, 5);
    EXPECT_TRUE(back->m_carry);
    EXPECT_TRUE(back->m_isoverlay);
    EXPECT_TRUE(back->m_softup);
    EXPECT_EQ(back->m_overlay_sprite, "hook");
    EXPECT_FALSE(front->m_isoverlay);

    // The two ids may be given in either order. b and c are both tied to a but not to each other,
    // so that pair is not found.
    EXPECT_TRUE(a->find_joint(b->m_iId, a->m_iId));
    EXPECT_FALSE(a->find_joint(b->m_iId, c->m_iId));
    EXPECT_TRUE(a->has_joint_to(c->m_iId));
    EXPECT_FALSE(a->has_joint_to(0));
    // The joint is marked dead with state -1, not taken out of the list, so front can still be
    // read.
    EXPECT_TRUE(a->remove_joints_to(c->m_iId));
    EXPECT_EQ(front->m_state, -1);
    EXPECT_FALSE(a->remove_joints_to(12345));
}

// Bodies that get into the buffer become active, and the first one past the capacity stays idle.
TEST_F(NodeTest, BodyBufferTakesAtMostTheCapacity) {
    std::vector<Node*> bodies;
    make(m_world); // not a body: skipped
    for (int i = 0; i < PHYSICS_BUFFER_SIZE + 5; ++i) bodies.push_back(make<Body>(m_world));
    // The array is longer than the capacity passed to the fill, so a write past the limit would
    // show up as a non-null entry instead of damaging memory.
    std::vector<Body*> buffer(PHYSICS_BUFFER_SIZE + 10, nullptr);
    int n = fill_bodies_buffer(m_world, buffer.data(), PHYSICS_BUFFER_SIZE, false);
    EXPECT_EQ(n, PHYSICS_BUFFER_SIZE);
    EXPECT_EQ(buffer[0], bodies[0]);
    EXPECT_EQ(buffer[PHYSICS_BUFFER_SIZE - 1], bodies[PHYSICS_BUFFER_SIZE - 1]);
    EXPECT_EQ(buffer[PHYSICS_BUFFER_SIZE], nullptr);
    EXPECT_EQ(bodies[PHYSICS_BUFFER_SIZE - 1]->m_active, 1);
    EXPECT_EQ(bodies[PHYSICS_BUFFER_SIZE]->m_active, 0);

    // Only in view: a body outside the simulated rectangle around the simulation centre stays out.
    const Vec2 centre = g_sim_centre;
    // The simulation centre is global, so it is put back straight after the fill for the tests
    // that follow.
    g_sim_centre = Vec2(0, 0);
    // Bodies with an odd id are moved ten simulation widths away, so the buffer may hold none but
    // even ids.
    for (Node* b : bodies)
        if (b->m_iId & 1) static_cast<Body*>(b)->position() = Vec2(10 * SIM_WIDTH, 0);
    n = fill_bodies_buffer(m_world, buffer.data(), 10, true);
    g_sim_centre = centre;
    EXPECT_GT(n, 0);
    for (int i = 0; i < n; ++i) EXPECT_EQ(buffer[i]->m_iId & 1, 0);
}

TEST_F(NodeTest, JointBufferCapacityIdleBodiesAndMissingBodies) {
    Body* hub = make<Body>(m_world);
    std::vector<Body*> spokes;
    for (int i = 0; i < PHYSICS_BUFFER_SIZE + 3; ++i) {
        Body* s = make<Body>(m_world);
        // The spokes have to be active, because a joint to an idle body is left out and the buffer
        // would not fill up.
        s->m_active = 1;
        spokes.push_back(s);
        hub->create_joint(hub, s, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1e6f, false, "", false);
    }
    std::vector<Joint*> out(PHYSICS_BUFFER_SIZE);
    Body* list[] = {hub, hub};
    int n = fill_joints_buffer(m_world, out.data(), PHYSICS_BUFFER_SIZE, list, 2);
    // The hub has three joints more than the buffer holds; the fill stops at the capacity and logs
    // the overflow.
    EXPECT_EQ(n, PHYSICS_BUFFER_SIZE);
    EXPECT_NE(m_log.errors().find("ERROR: fill_joints_buffer overflow"), std::string::npos);

    // A joint to an idle body stays out and idles the first body too; one with a missing body is dropped.
    Body* x = make<Body>(m_world);
    Body* idle = make<Body>(m_world);
    Body* gone = make<Body>(m_world);
    x->m_active = 1;
    x->create_joint(x, idle, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1e6f, false, "", false);
    x->create_joint(x, gone, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1e6f, false, "", false);
    m_sg->kill(gone);
    m_world->purge_dead();
    // The list holds a null entry as well, which the fill has to pass over.
    Body* only[] = {x, nullptr};
    EXPECT_EQ(fill_joints_buffer(m_world, out.data(), 10, only, 2), 0);
    EXPECT_EQ(x->m_active, 0);
    // The joints were appended, so the back one leads to the purged body and is now dead. The
    // front one leads to the idle body; it is left out this time but stays alive for later fills.
    EXPECT_EQ(x->m_joints.back()->m_state, -1);
    EXPECT_EQ(x->m_joints.front()->m_state, 1);
}

// The fills follow the last fill's trail only as a guess: after bodies died (the trail naming freed
// places and bodies) and others came, a fill with the trail gives what one without gives.
TEST_F(NodeTest, BufferFillsWithAStaleTrailGiveTheSameBuffers) {
    // Sixty bodies are joined in a chain, each joint stored on the earlier body, which gives 59
    // joints.
    std::vector<Body*> bodies;
    for (int i = 0; i < 60; ++i) {
        make(m_world); // not a body: skipped
        bodies.push_back(make<Body>(m_world));
        if (i > 0)
            bodies[size_t(i) - 1]->create_joint(bodies[size_t(i) - 1], bodies.back(), 5, 10, 0, 1, 0, 0, 0, 0,
                                                0, 0, 0, 999, true, 1e6f, false, "", false);
    }
    ChildTrail trail;
    std::vector<Body*> with(PHYSICS_BUFFER_SIZE), without(PHYSICS_BUFFER_SIZE);
    std::vector<Joint*> joints_with(PHYSICS_BUFFER_SIZE), joints_without(PHYSICS_BUFFER_SIZE);
    int n = fill_bodies_buffer(m_world, with.data(), PHYSICS_BUFFER_SIZE, false, &trail);
    EXPECT_EQ(fill_joints_buffer(m_world, joints_with.data(), PHYSICS_BUFFER_SIZE, with.data(), n, &trail),
              59);
    // Killing every third body removes 20 of 60, and with the five new ones 45 remain. Joints
    // between two survivors are those of pairs such as 1 and 2, or 4 and 5.
    for (size_t i = 0; i < bodies.size(); i += 3) m_sg->kill(bodies[i]);
    m_world->purge_dead();
    for (int i = 0; i < 5; ++i) make<Body>(m_world);
    n = fill_bodies_buffer(m_world, with.data(), PHYSICS_BUFFER_SIZE, false, &trail);
    // The fill without a trail is the reference, and the bodies must match it in order as well as
    // in number.
    int plain = fill_bodies_buffer(m_world, without.data(), PHYSICS_BUFFER_SIZE, false);
    ASSERT_EQ(n, plain);
    EXPECT_EQ(n, 45);
    EXPECT_TRUE(std::equal(with.begin(), with.begin() + n, without.begin()));
    int joints = fill_joints_buffer(m_world, joints_with.data(), PHYSICS_BUFFER_SIZE, with.data(), n, &trail);
    ASSERT_EQ(joints,
              fill_joints_buffer(m_world, joints_without.data(), PHYSICS_BUFFER_SIZE, without.data(), n));
    EXPECT_GT(joints, 0);
    EXPECT_TRUE(std::equal(joints_with.begin(), joints_with.begin() + joints, joints_without.begin()));
}

TEST_F(NodeTest, RelinkReportsUnknownIds) {
    Node* p = make(m_world);
    Node* c = make(p);
    *c->m_owner.id_field() = 987654321;
    // One unknown id fails the whole relink and is reported at each level: by the link, by the
    // child for m_owner and by the parent for m_children. The other links are still restored, as
    // the child's m_master shows.
    EXPECT_FALSE(p->relink());
    std::string errors = m_log.errors();
    EXPECT_NE(errors.find("ERROR: Link::relink failed, with id = 987654321."), std::string::npos);
    EXPECT_NE(errors.find("ERROR: Node::relink failed with m_owner."), std::string::npos);
    EXPECT_NE(errors.find("ERROR: Node::relink failed with m_children."), std::string::npos);
    EXPECT_EQ(c->m_master.get(), p);
    EXPECT_TRUE(p->relink()); // the failed id was cleared
}

TEST_F(NodeTest, ActivityAndOwnedChildren) {
    Node* n = make(m_world);
    n->set_active(3);
    EXPECT_TRUE(n->is_active());
    // take_active returns the value and sets it back to 0 in one step.
    EXPECT_EQ(n->take_active(), 3);
    EXPECT_EQ(n->m_active, 0);
    n->disable();
    // A disabled node stays at -1: set_active cannot bring it back.
    n->set_active(1);
    EXPECT_EQ(n->m_active, -1);

    Node* owner = make(m_world);
    Node* owned = make(m_world);
    Node* leaving = make(m_world);
    owned->m_owner.set(owner);
    leaving->m_owner.set(owner);
    // A node with time left in m_desowning_left is not taken, though its m_owner still names the
    // owner.
    leaving->m_desowning_left = 0.5f;
    std::vector<Node*> out;
    EXPECT_EQ(m_sg->take_owned(owner->m_iId, out), 1);
    EXPECT_EQ(out, std::vector<Node*>{owned});
}

} // namespace

// A node that counts its drawings and, while drawn, may hand some of its holder's children to another
// node, as a part burning out while it is drawn blows up the machine it hangs on.
struct DrawnNode : Node {
    int drawn = 0;
    std::vector<Node*> handed;
    Node* into = nullptr;
    bool render() override {
        ++drawn;
        // add moves the node out of the holder's list while render_children is still walking that
        // list.
        for (Node* n : handed) into->add(n, 0);
        return true;
    }
};

// The second child, index 1, hands over the listed children during its own drawing. A later
// sibling that leaves is skipped and the walk goes on to index 3. When the drawn child itself
// leaves, the walk ends there, so 2 and 3 are not drawn even if they stayed; index 0 had its turn
// before and keeps its count of 1.
TEST_F(NodeTest, ChildrenLeavingWhileDrawnEndNoWalk) {
    struct Case {
        const char* what;
        std::vector<int> handed; // indices among the four children, handed by the second
        std::vector<int> drawn;  // how often each child was drawn
    } cases[] = {
        {"nothing leaves", {}, {1, 1, 1, 1}},
        {"a later sibling leaves", {2}, {1, 1, 0, 1}},
        {"every child leaves, the drawn one too", {3, 2, 1, 0}, {1, 1, 0, 0}},
        {"the drawn one leaves alone", {1}, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* holder = make(m_world);
        Node* elsewhere = make(m_world);
        holder->m_active = 1;
        std::vector<DrawnNode*> kids;
        for (int i = 0; i < 4; ++i) kids.push_back(make<DrawnNode>(holder));
        for (int i : c.handed) kids[1]->handed.push_back(kids[size_t(i)]);
        kids[1]->into = elsewhere;
        EXPECT_TRUE(holder->render_children());
        for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->drawn, c.drawn[i]) << i;
    }
}

} // namespace node_test
