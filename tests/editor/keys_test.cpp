/*
 * Sends key codes to the editor and checks what they change in the held object, the selection, the
 * world layer's order and the files in the temporary folder. Nothing passes through the input
 * task: a test puts a node in hand, sets the modifier globals for one key and calls the handler
 * directly. What is in hand or selected decides what a key means, so the order of hold, select and
 * press matters in each test.
 */
#include "editor_world.h"

#include "core/factory.h"
#include "physics/frame.h"

#include <filesystem>

namespace editor_test {
namespace {

// Windows virtual-key codes of the arrow keys; letters and digits use their character codes, which
// are the same as their key codes.
constexpr int LEFT = 0x25, RIGHT = 0x27, DOWN = 0x28;

class KeysTest : public EditorTest {
  protected:
    // Sets the cursor link without a click, so the mouse position stays put; tests that compare
    // the two call move_to first.
    void hold(Node* n) { m_mouse.m_cursor.set(n); }
    // The modifiers are cleared again after the key, so one press cannot colour the next key or
    // click.
    void press(int key, bool shift = false, bool ctrl = false, bool alt = false) {
        modifiers(shift, ctrl, alt);
        ed().on_key(key);
        modifiers(false, false, false);
    }
    // The cast is not checked: the node must be a Graphics that already has a state.
    Vec2 pos(Node* n) { return dynamic_cast<Graphics*>(n)->m_state->m_pos; }
    Vec2 prev(Node* n) { return dynamic_cast<Graphics*>(n)->m_state->m_prev_pos; }
};

} // namespace

TEST_F(KeysTest, ArrowsNudgeTheSelectionOrStepTheHeldObjectByHalfItsMesh) {
    Body* a = box(100, 100);
    Body* b = box(200, 100);
    ed().select(a);
    ed().select(b);
    press(RIGHT);
    // The plain press moves by 1 and the CTRL press by 10, so 100 becomes 111 and 200 becomes 211.
    press(RIGHT, false, true);
    for (Body* n : {a, b}) {
        // The previous position moves along with the current one, so a nudge leaves no difference
        // between them.
        EXPECT_FLOAT_EQ(pos(n).x - prev(n).x, 0);
        EXPECT_FLOAT_EQ(n->position().y, 100);
    }
    EXPECT_FLOAT_EQ(a->position().x, 111);
    EXPECT_FLOAT_EQ(b->position().x, 211);

    // With the selection empty the arrows act on the held object instead.
    ed().clear_selection();
    Body* h = box(300, 300, 40, 30);
    move_to(300, 300);
    hold(h);
    press(LEFT);
    EXPECT_FLOAT_EQ(h->position().x, 300 - 0.5f * h->m_mesh->m_width);
    EXPECT_FLOAT_EQ(prev(h).x, h->position().x);
    // The mouse goes with the object, because a held object is placed at the mouse on its next
    // move.
    EXPECT_FLOAT_EQ(m_mouse.m_pos.x, h->position().x);
    press(DOWN);
    EXPECT_FLOAT_EQ(h->position().y, 300 + 0.5f * h->m_mesh->m_height);
    EXPECT_FLOAT_EQ(m_mouse.m_pos.y, h->position().y);
}

TEST_F(KeysTest, ThreeCtrlRightPressesLeaveFourCopiesHalfAWidthApart) {
    Body* h = box(300, 300, 40, 30);
    h->m_spritename = "stamp";
    move_to(300, 300);
    hold(h);
    const float step = 0.5f * h->m_mesh->m_width;
    // Each press leaves a body behind and steps the new one on: the original plus three copies, at
    // 300 and then one, two and three steps further.
    for (int i = 0; i < 3; ++i) press(RIGHT, false, true);
    std::vector<Node*> l = layer();
    ASSERT_EQ(l.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dynamic_cast<Body*>(l[i])->m_spritename, "stamp");
        EXPECT_NEAR(pos(l[i]).x, 300 + i * step, 1e-3);
    }
    EXPECT_EQ(held(), l[3]);
}

TEST_F(KeysTest, AStampThatWouldPassTheBodyTableIsRefused) {
    Frame* big = new Frame();
    big->set_shape(0, 0, 10, 10, 0, 0, -1);
    // Half the table in children plus the frame itself is just over half, so the original fits and
    // a second one does not.
    for (int i = 0; i < PHYSICS_BUFFER_SIZE / 2; ++i) {
        Body* c = new Body();
        c->set_shape(0, 0, 2, 2, 0, 0, -1);
        big->add(c, 0);
    }
    world()->add(big, 0);
    hold(big);
    press(RIGHT, false, true); // 3001 + 3001 passes 6000
    EXPECT_EQ(layer().size(), 1u);
    EXPECT_EQ(held(), big);
    EXPECT_NE(m_dir.read("client.log").find("refused"), std::string::npos);
}

TEST_F(KeysTest, DigitsSetRouteKindsWithTheRoutingToolAndLayersOtherwise) {
    press('R');
    ASSERT_EQ(tool(), ROUTING_POINTER);
    // Indexed by digit: 0 clears the kind, and digit k from 1 up gives the bit 1 << (k - 1), so 5
    // gives 16.
    const int kinds[] = {0, 1, 2, 4, 8, 16};
    for (int k = 0; k <= 5; ++k) {
        press('0' + k);
        EXPECT_EQ(ed().m_route_kind, kinds[k]) << k;
    }
    Body* s = box(10, 10);
    // With a body in hand instead of the routing pointer the same digits set its layer.
    hold(s);
    for (int k = 0; k <= 3; ++k) {
        press('0' + k);
        EXPECT_EQ(s->m_layer, k);
    }
    // Layers end at 3, so 5 and 4 change neither the layer nor the route kind, which keeps the 16
    // of the first loop.
    press('5');
    press('4');
    EXPECT_EQ(s->m_layer, 3);
    EXPECT_EQ(ed().m_route_kind, 16);
}

TEST_F(KeysTest, ToolKeysSwitchBetweenToolsAndBackToTheSelectPointer) {
    select_pointer();
    struct Case {
        int key;
        const char* on;
    };
    const Case cases[] = {{'G', GARLAND_POINTER}, {'J', JOINING_POINTER}, {'R', ROUTING_POINTER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        Body* pick = box(0, 0);
        press(c.key);
        EXPECT_EQ(tool(), c.on);
        // Both pending picks are set by hand, so that each tool's key can be seen to drop its own.
        ed().m_join_first.set(pick);
        ed().m_route_first.set(pick);
        // Another tool keeps the pending pick; its own key drops it.
        press(c.key == 'G' ? 'J' : 'G');
        EXPECT_EQ(ed().m_join_first.get(), pick);
        // The first press takes the tool up again after the other one; the second, with it already
        // in hand, puts it away.
        press(c.key);
        EXPECT_EQ(tool(), c.on);
        press(c.key);
        EXPECT_EQ(tool(), SELECT_POINTER);
        // Garlands and joints share one pending pick, while routes have their own.
        Link& pending = c.key == 'R' ? ed().m_route_first : ed().m_join_first;
        EXPECT_EQ(pending.get(), nullptr);
    }
    // M with the meshing tool held returns to the select pointer even with a selection.
    Body* a = box(50, 50);
    ed().select(a);
    press('M');
    EXPECT_EQ(tool(), MESHING_POINTER);
    press('M');
    EXPECT_EQ(tool(), SELECT_POINTER);
    frame();
    // Pointer bodies are killed when switched off: only the boxes and the select pointer stay.
    for (Node* n : layer()) EXPECT_NE(dynamic_cast<Body*>(n)->m_spritename, GARLAND_POINTER);
}

TEST_F(KeysTest, BracketsSwapTheHeldObjectWithItsNeighbourUpToTheEnds) {
    Body* x = box(0, 0);
    Body* h = box(10, 0);
    Body* y = box(20, 0);
    hold(h);
    // 0xDB moves the held object one place towards the front of the child list and 0xDD one place
    // towards the back.
    press(0xDB);
    EXPECT_EQ(layer(), (std::vector<Node*>{h, x, y}));
    press(0xDB);
    EXPECT_EQ(layer(), (std::vector<Node*>{h, x, y}));
    press(0xDD);
    press(0xDD);
    EXPECT_EQ(layer(), (std::vector<Node*>{x, y, h}));
    press(0xDD);
    EXPECT_EQ(layer(), (std::vector<Node*>{x, y, h}));
    EXPECT_EQ(held(), h);
    // A held object under a body is not moved.
    Body* child = new Body();
    child->set_shape(0, 0, 5, 5, 0, 0, -1);
    x->add(child, 0);
    hold(child);
    press(0xDB);
    EXPECT_EQ(layer(), (std::vector<Node*>{x, y, h}));
}

TEST_F(KeysTest, CtrlDMakesTheHeldBodyStaticAndBack) {
    Body* b = box(0, 0, 20, 20, 2.5f);
    hold(b);
    // The density is parked in m_fDensity2 while the body is static: 2.5 and 0 become 0 and 2.5,
    // and the second press swaps them back.
    press('D', false, true);
    EXPECT_EQ(b->m_fDensity, 0);
    EXPECT_EQ(b->m_fDensity2, 2.5f);
    EXPECT_TRUE(b->is_static());
    press('D', false, true);
    EXPECT_EQ(b->m_fDensity, 2.5f);
    EXPECT_EQ(b->m_fDensity2, 0);
    EXPECT_FALSE(b->is_static());
}

TEST_F(KeysTest, DSavesTheHeldFrameUnderItsClassNameAndLeavesItWhereItIs) {
    Body* a = box(100, 100, 20, 20, 2);
    Body* b = box(200, 140, 20, 20, 3);
    ed().select(a);
    ed().select(b);
    ed().group_selection();
    Frame* f = dynamic_cast<Frame*>(layer()[0]);
    ASSERT_NE(f, nullptr);
    hold(f);
    const Vec2 before = f->position();
    const Vec2 child_before = a->position();
    press('D');
    const std::string first = m_dir.read("Frame");
    ASSERT_FALSE(first.empty());
    // A second save must give the same bytes, which shows that the first one left the frame
    // unchanged.
    press('D');
    EXPECT_EQ(m_dir.read("Frame"), first);
    EXPECT_EQ(f->position(), before);
    EXPECT_EQ(a->position(), child_before);

    Frame loaded;
    ASSERT_TRUE(load_object(&loaded, "Frame"));
    EXPECT_EQ(loaded.m_children.size(), f->m_children.size());
    // Saving the loaded copy again must reproduce the file, so a field lost in either direction
    // shows up here.
    ASSERT_TRUE(save_object(&loaded, "Frame.again"));
    EXPECT_EQ(m_dir.read("Frame.again"), first);
    EXPECT_EQ(m_dir.read("error.log").find("Ser of"), std::string::npos);
}

TEST_F(KeysTest, BuilderKeysReplaceTheHeldObjectAndUnboundKeysDoNothing) {
    Body* old = box(0, 0);
    hold(old);
    move_to(400, 300);
    press('N');
    auto* post = dynamic_cast<Body*>(held());
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->m_spritename, "whitestoik");
    // The replaced object is marked dead but can still be read, since no frame has run to purge
    // it.
    EXPECT_EQ(old->m_active, -1);

    press('H', true, true);
    auto* figure = dynamic_cast<Body*>(held());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->m_layer, ed().m_new_layer);
    EXPECT_EQ(figure->m_arm, 111);
    EXPECT_EQ(figure->m_belongs, 2);

    // B needs a selection.
    press('B');
    EXPECT_EQ(held(), figure);
    Body* owner = box(50, 50);
    ed().select(owner);
    press('B');
    ASSERT_NE(held(), figure);
    EXPECT_EQ(held()->m_owner.get(), owner);

    // A and I on the selection.
    press('A');
    EXPECT_FLOAT_EQ(owner->m_energy, 1000);
    owner->m_z = 0.3f;
    press('I');
    EXPECT_FLOAT_EQ(owner->m_z, 1.0f);
    EXPECT_TRUE(ed().selection().empty());

    Node* now = held();
    const size_t count = layer().size();
    for (int key : {int('S'), int('Z'), int('9'), 0x61, 0x1B, 0x20}) press(key);
    EXPECT_EQ(held(), now);
    EXPECT_EQ(layer().size(), count);
}

} // namespace editor_test
