/*
 * Fills the global body and joint buffers by hand and checks how the scene graph draws, updates,
 * unlinks and picks what is in them. For drawing, recorder bodies write their calls into one
 * shared log, so a test compares the complete order. render() has to run first: it draws the
 * ordinary bodies and collects the GUI and superlay ones in lists, which render_gui() and
 * render_superlay() draw and empty afterwards. The buffers outlive a test while the bodies and
 * joints do not, so the counts go back to 0 at the end.
 */
#include "core/input_task.h"
#include "app/pre_task.h"
#include "editor/editor.h"
#include "engine/engine_backend.h"
#include "scene_support.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sg_render_test {

using namespace scene_test;

namespace {

// A body that records the drawing calls it gets; `fail` names the call that answers false.
struct Recorder : Body {
    // Borrowed from the Buffer, whose add() sets it. note() writes through it, so it must be set
    // before the first drawing call.
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::string fail;
    // The call is logged before the answer is given, so a failing call is the last entry in the
    // log. With `fail` empty no call matches and all succeed.
    bool note(const std::string& call) {
        log->push_back(name + "." + call);
        return call != fail;
    }
    bool render() override { return note("render"); }
    bool render_children() override { return note("children"); }
    bool render_decoys(uint8_t layer) override { return note("decoys" + std::to_string(layer)); }
    bool render_effects() override { return note("effects"); }
};

// The frame's body buffer for one test.
struct Buffer {
    std::vector<std::string> log;
    std::vector<Recorder*> bodies;
    // The count is cleared before the bodies are deleted, so the global buffer does not offer
    // freed bodies to later code.
    ~Buffer() {
        g_physics_body_count = 0;
        for (Recorder* r : bodies) delete r;
    }
    // The Buffer owns the new body; the global array just points to it. The order of the add()
    // calls is the order of the walk.
    Recorder* add(const char* name, bool container = false, bool gui = false, bool superlay = false) {
        Recorder* r = new Recorder();
        r->log = &log;
        r->name = name;
        r->m_container = container;
        r->m_gui = gui;
        r->m_superlay = superlay;
        bodies.push_back(r);
        g_physics_bodies[g_physics_body_count++] = r;
        return r;
    }
};

using Calls = std::vector<std::string>;

} // namespace

TEST(SceneGraphRender, OrdinaryContainerGuiAndSuperlayBodiesInTheirOrders) {
    TempGameDir dir;
    SG sg;
    Buffer buf;
    buf.add("a");
    buf.add("c", true);
    buf.add("g", false, true);
    buf.add("s", false, false, true);
    buf.add("t", true, false, true);
    ASSERT_TRUE(sg.render());
    // An ordinary body draws itself before its children, a container after them. Decoy layer 0
    // comes before both, layer 1 after both, and the effects are last. "g", "s" and "t" draw
    // nothing in this pass.
    EXPECT_EQ(buf.log, (Calls{"a.decoys0", "a.render", "a.children", "a.decoys1", "a.effects", //
                              "c.decoys0", "c.children", "c.render", "c.decoys1", "c.effects"}));
    EXPECT_EQ(sg.gui_list().size(), 1u);
    EXPECT_EQ(sg.superlay_list().size(), 2u);

    buf.log.clear();
    ASSERT_TRUE(sg.render_gui());
    EXPECT_EQ(buf.log, (Calls{"g.render", "g.children", "g.effects"}));
    EXPECT_TRUE(sg.gui_list().empty());

    buf.log.clear();
    ASSERT_TRUE(sg.render_superlay());
    // Neither later pass asks for decoys. The container "t" again draws its children first, and it
    // gets no effects call in this pass.
    EXPECT_EQ(buf.log, (Calls{"s.render", "s.children", "s.effects", "t.children", "t.render"}));
    EXPECT_TRUE(sg.superlay_list().empty());
}

TEST(SceneGraphRender, TheFirstFalseStopsTheWalk) {
    TempGameDir dir;
    SG sg;
    Buffer buf;
    buf.add("a")->fail = "children";
    buf.add("b");
    EXPECT_FALSE(sg.render());
    // The false from a.children ends the whole walk: the rest of "a" is skipped and "b" is not
    // reached.
    EXPECT_EQ(buf.log, (Calls{"a.decoys0", "a.render", "a.children"}));

    // A stopped GUI pass keeps its list; the next frame's render starts the lists afresh.
    buf.log.clear();
    buf.bodies[0]->fail = "";
    buf.bodies[0]->m_gui = true;
    buf.bodies[1]->m_gui = true;
    buf.bodies[1]->fail = "render";
    // Both bodies are GUI bodies now, so this pass puts them on the list and logs nothing.
    ASSERT_TRUE(sg.render());
    EXPECT_FALSE(sg.render_gui());
    EXPECT_EQ(buf.log, (Calls{"a.render", "a.children", "a.effects", "b.render"}));
    EXPECT_EQ(sg.gui_list().size(), 2u);
    ASSERT_TRUE(sg.render());
    // The list is rebuilt, not extended: two entries, where keeping the old ones would give four.
    EXPECT_EQ(sg.gui_list().size(), 2u) << "last frame's entries are not kept twice";
}

TEST(SceneGraphRender, SuperlayDrawsTheDeviceCursorsUnlessTheEditorIsOn) {
    TempGameDir dir;
    SG sg;
    Buffer buf;
    Recorder* cursor = buf.add("k");
    g_physics_body_count = 0; // the cursor is not in the frame's buffer
    InputDevice device;
    device.m_cursor.set(cursor);
    g_active_devices.push_back(&device);
    ASSERT_TRUE(sg.render_superlay());
    EXPECT_EQ(buf.log, (Calls{"k.render", "k.children", "k.effects"}));
    buf.log.clear();
    g_editor_on = true;
    // With the editor on the pass still succeeds; it just leaves the cursor out.
    ASSERT_TRUE(sg.render_superlay());
    EXPECT_TRUE(buf.log.empty());
    g_editor_on = false;
    // The list holds the address of a local device, so it must be emptied before the test returns.
    g_active_devices.clear();
}

TEST(SceneGraphJoints, RemoveJointsByIdsAndDropFailingJoints) {
    TempGameDir dir;
    SG sg;
    Body a, b, c;
    a.set_id(10);
    b.set_id(11);
    c.set_id(12);
    Joint ab(&a, &b, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, Joint::FOREVER, false, "", false);
    Joint ac(&a, &c, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, Joint::FOREVER, false, "", false);
    Joint bc(&b, &c, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, Joint::FOREVER, false, "", false);
    // Removal sets a joint's state to -1 and clears its slot, so state, slots and count are all
    // restored before the next call.
    auto fill = [&] {
        Joint* all[] = {&ab, &ac, &bc};
        g_physics_joint_count = 0;
        for (Joint* j : all) {
            j->m_state = 1;
            g_physics_joints[g_physics_joint_count++] = j;
        }
    };
    fill();
    // An id of 0 stands for any body: (10, 0) takes both joints of body 10, (0, 12) below both
    // joints of body 12, and (0, 0) all three.
    EXPECT_TRUE(sg.remove_joints(10, 0));
    EXPECT_EQ(ab.m_state, -1);
    EXPECT_EQ(ac.m_state, -1);
    EXPECT_EQ(bc.m_state, 1);
    EXPECT_EQ(g_physics_joints[0], nullptr);
    // Removed joints leave an empty slot and the others do not move up, so code that walks this
    // array can meet null entries.
    EXPECT_EQ(g_physics_joints[2], &bc);
    EXPECT_FALSE(sg.remove_joints(10, 0)) << "nothing left between those ids";
    fill();
    EXPECT_TRUE(sg.remove_joints(0, 12));
    EXPECT_EQ(ab.m_state, 1);
    EXPECT_EQ(ac.m_state, -1);
    EXPECT_EQ(bc.m_state, -1);
    fill();
    EXPECT_TRUE(sg.remove_joints(0, 0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_physics_joints[i], nullptr);
    g_physics_joint_count = 0;
}

TEST(SceneGraphJoints, UpdateAppliesTheAccumulatedPosesOfActiveBodies) {
    TempGameDir dir;
    SG sg;
    Body a, b;
    a.m_active = 1;
    a.m_pos_sum = Vec2(30, 60);
    a.m_pos_count = 3;
    a.m_angle_sum = 1.0f;
    a.m_angle_count = 2;
    b.m_active = 0; // idle: left alone
    b.m_pos_sum = Vec2(5, 5);
    b.m_pos_count = 1;
    g_physics_bodies[0] = &a;
    g_physics_bodies[1] = &b;
    g_physics_body_count = 2;
    // Without joints the averaging of the poses is tested by itself.
    g_physics_joint_count = 0;
    EXPECT_TRUE(sg.update_joints(0));
    // The pose is the sum divided by the count: (30, 60) / 3 is (10, 20), and the angle is 1.0 / 2
    // = 0.5. The rotation is computed anew from that angle, and the counts return to 0 for the
    // next round.
    EXPECT_EQ(a.m_state->m_pos, Vec2(10, 20));
    EXPECT_FLOAT_EQ(a.m_state->m_angle, 0.5f);
    EXPECT_FLOAT_EQ(a.m_rotation.m1, std::sin(0.5f));
    EXPECT_EQ(a.m_pos_count, 0);
    EXPECT_EQ(a.m_angle_count, 0);
    EXPECT_EQ(b.m_pos_count, 1);
    g_physics_body_count = 0;
}

TEST(SceneGraphPick, PickAndSelectWalkTheWorldFromTheLastBody) {
    HeadlessEngineScope engine;
    TempGameDir dir;
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    auto body = [&](int64_t id, float x, float y) {
        Body* b = new Body();
        // The body is a square of side 20 centred on (x, y). Body a covers -10 to 10 and c covers
        // -5 to 15 both ways, so (2, 2) lies in both and (-8, -8) in a alone.
        b->set_shape(x, y, 20, 20, 1, 0, -1);
        b->set_id(id);
        sg.add(b);
        return b;
    };
    Body* a = body(10, 0, 0);
    Body* b = body(11, 100, 0);
    Body* c = body(12, 5, 5); // overlaps a, added later
    EXPECT_EQ(sg.pick(Vec2(100, 2), false, false), b);
    EXPECT_EQ(sg.pick(Vec2(2, 2), false, false), c) << "the last body drawn is picked first";
    EXPECT_EQ(sg.pick(Vec2(-8, -8), false, false), a);
    EXPECT_EQ(sg.pick(Vec2(50, 50), false, false), nullptr);

    std::vector<Node*> found;
    sg.select_in_rect(Vec2(-20, -20), Vec2(20, 20), found);
    // Body b starts at x = 90 and is outside this rectangle. The results come in the order of
    // picking, the body added last first.
    EXPECT_EQ(found, (std::vector<Node*>{c, a}));
    found.clear();
    sg.select_in_rect(Vec2(-200, -200), Vec2(200, 200), found);
    EXPECT_EQ(found, (std::vector<Node*>{c, b, a}));
}

} // namespace sg_render_test
