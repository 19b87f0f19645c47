// Selection operations: drawing order, static toggle, kill, grouping into a frame and taking frames
// apart, layer bits; and objects killed while selected.
#include "editor_world.h"

#include "core/factory.h"
#include "physics/frame.h"

#include <map>
#include <sstream>

namespace selection_test {

using namespace editor_test;

namespace {

// Each node must really be a Graphics, since the result of the cast is used unchecked.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(dynamic_cast<Graphics*>(n)->m_spritename);
    return out;
}

} // namespace

TEST_F(EditorTest, ReorderingPutsTheSelectionAtTheBottomInOrderOrAtTheTopReversed) {
    std::map<std::string, Body*> b;
    for (const char* n : {"X", "A", "Y", "B", "C"}) {
        // The right side is evaluated first under C++17, so the size is taken before b[n] adds its
        // entry: X lands at 0, A at 30, and so on to C at 120.
        b[n] = box(float(b.size()) * 30, 0);
        b[n]->m_spritename = n;
    }
    for (const char* n : {"A", "B", "C"}) ed().select(b[n]);
    ed().selection_to_bottom();
    // Index 0 is the bottom. The selected three move ahead of X and Y, and both groups keep their
    // own order.
    EXPECT_EQ(names(layer()), (std::vector<std::string>{"A", "B", "C", "X", "Y"}));
    ed().selection_to_top();
    // The first one selected ends up last in the layer, which is the very top, so A, B, C come out
    // as C, B, A after X and Y.
    EXPECT_EQ(names(layer()), (std::vector<std::string>{"X", "Y", "C", "B", "A"}));
    EXPECT_EQ(names(ed().selection()), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(EditorTest, GroupingMakesAStaticFrameOfTheSelectionAndUngroupingGivesItBack) {
    Body* a = box(100, 100, 20, 20, 2);
    Body* b = box(200, 140, 20, 20, 3);
    a->m_spritename = "A";
    b->m_spritename = "B";
    // One object: nothing.
    ed().select(a);
    ed().group_selection();
    EXPECT_EQ(ed().selection(), std::vector<Node*>{a});
    // A is still selected after the refused grouping, so this makes two.
    ed().select(b);
    ed().group_selection();
    EXPECT_TRUE(ed().selection().empty());
    ASSERT_EQ(layer().size(), 1u);
    Frame* f = dynamic_cast<Frame*>(layer()[0]);
    ASSERT_NE(f, nullptr);
    // The children stand in reverse order of selection.
    EXPECT_EQ(names({f->m_children.begin(), f->m_children.end()}), (std::vector<std::string>{"B", "A"}));
    // The frame sits midway between its members: (100 + 200) / 2 = 150 and (100 + 140) / 2 = 120.
    EXPECT_FLOAT_EQ(f->position().x, 150);
    EXPECT_FLOAT_EQ(f->position().y, 120);
    EXPECT_EQ(f->m_fDensity, 0);
    EXPECT_EQ(a->m_fDensity, 0);
    // The member's own density is parked in m_fDensity2 while m_fDensity is 0, which is what lets
    // the toggle below restore it.
    EXPECT_EQ(a->m_fDensity2, 2);
    // The frame keeps 0: the static toggle leaves it static.
    ed().select(f);
    ed().toggle_selection_static();
    EXPECT_EQ(f->m_fDensity, 0);

    ed().ungroup_selection();
    EXPECT_TRUE(ed().selection().empty());
    // An m_active of -1 marks a killed object. It can still be read here because no frame has run
    // since the kill.
    EXPECT_EQ(f->m_active, -1);
    std::vector<Node*> l = layer();
    // The killed frame keeps its place in the layer until the next frame, so the two bodies follow
    // it at 1 and 2, in child order B, A.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1], b);
    EXPECT_EQ(l[2], a);
    EXPECT_FLOAT_EQ(a->position().x, 100);
    EXPECT_FLOAT_EQ(b->position().y, 140);
    // Former members stay static until toggled back to their density.
    ed().select(a);
    ed().toggle_selection_static();
    EXPECT_EQ(a->m_fDensity, 2);
    frame();
}

TEST_F(EditorTest, UngroupingLeavesAnEmptyFrameAndStopsAtAChildThatWillNotLeave) {
    Frame* empty = new Frame();
    world()->add(empty, 0);
    ed().select(empty);
    ed().ungroup_selection();
    // With no children to release the frame stays alive, yet the selection is cleared all the
    // same.
    EXPECT_NE(empty->m_active, -1);
    EXPECT_TRUE(ed().selection().empty());

    // A node that is no body refuses the frame's removal: the frame stays, with a line in the log.
    Frame* f = new Frame();
    world()->add(f, 0);
    Node* stubborn = new Node();
    // The qualified call goes straight to Node's add, so that a child that is no Body gets into
    // the frame.
    f->Node::add(stubborn, 0);
    Body* after = new Body();
    after->set_shape(0, 0, 5, 5, 1, 0, -1);
    f->add(after, 0);
    ungroup_frame(f);
    EXPECT_NE(f->m_active, -1);
    EXPECT_EQ(stubborn->holder(), f);
    EXPECT_NE(m_dir.errors().find("ERROR: ungroup_frame stopped"), std::string::npos);
}

TEST_F(EditorTest, BodyOrFrameIsToldByTheRealTypeNotByTheCodeInTheFile) {
    // A body whose file claims the frame's code.
    Body* liar = new Body();
    liar->set_shape(100, 100, 20, 20, 1, 0, -1);
    std::ostringstream text;
    liar->Ser(text);
    delete liar;
    std::string s = text.str();
    const std::string code = "m_code=" + std::to_string(BODY_CODE);
    const size_t at = s.find(code);
    // Without a match, replace below would throw on npos.
    ASSERT_NE(at, std::string::npos) << s;
    s.replace(at, code.size(), "m_code=" + std::to_string(FRAME_CODE));
    Body* read = new Body();
    std::istringstream in(s);
    read->Deser(in);
    EXPECT_EQ(read->m_code, BODY_CODE);
    // Even were the file's code taken, the body would be no frame to the editor.
    read->m_code = FRAME_CODE;
    world()->add(read, 0);
    Body* child = new Body();
    child->set_shape(0, 0, 5, 5, 1, 0, -1);
    read->add(child, 0);
    // A layer unlike the parent's, so that a value passed down would show.
    child->m_layer = 16;
    ed().select(read);
    ed().ungroup_selection();
    EXPECT_NE(read->m_active, -1);
    EXPECT_EQ(child->m_master.get(), read);
    toggle_layer_bits(read, 4);
    // 3 with bit 4 flipped is 7. The child keeps 16, because only a real Frame hands its layer
    // down.
    EXPECT_EQ(read->m_layer, 7);
    EXPECT_EQ(child->m_layer, 16);
    read->m_code = BODY_CODE;
}

TEST_F(EditorTest, LayerBitsFlipOnTheObjectAndAFramePassesItsLayerToItsBodies) {
    Frame* f = new Frame();
    world()->add(f, 0);
    f->m_layer = 3;
    Body* c1 = new Body();
    Body* c2 = new Body();
    f->add(c1, 0);
    f->add(c2, 0);
    c1->m_layer = 1;
    c2->m_layer = 16;
    toggle_layer_bits(f, 4);
    EXPECT_EQ(f->m_layer, 7);
    // The bodies take the frame's result and are not flipped themselves: that would give 1 ^ 4 = 5
    // and 16 ^ 4 = 20.
    EXPECT_EQ(c1->m_layer, 7);
    EXPECT_EQ(c2->m_layer, 7);
    toggle_layer_bits(c1, 1);
    EXPECT_EQ(c1->m_layer, 6);
    // A null object is accepted and ignored.
    toggle_layer_bits(nullptr, 1);
}

TEST_F(EditorTest, TheStaticToggleTwiceGivesTheDensityBack) {
    Body* a = box(0, 0, 20, 20, 2.5f);
    Body* fixed = box(50, 0, 20, 20, 0);
    ed().select(a);
    ed().select(fixed);
    ed().toggle_selection_static();
    EXPECT_EQ(a->m_fDensity, 0);
    // The first toggle moves 2.5 into m_fDensity2 and drops the mass to 0; the second moves it
    // back and clears the store.
    EXPECT_EQ(a->m_fDensity2, 2.5f);
    EXPECT_EQ(a->m_mass, 0);
    ed().toggle_selection_static();
    EXPECT_EQ(a->m_fDensity, 2.5f);
    EXPECT_EQ(a->m_fDensity2, 0);
    EXPECT_GT(a->m_mass, 0);
    EXPECT_EQ(fixed->m_fDensity, 0);
}

TEST_F(EditorTest, KilledSelectedObjectsLeaveTheSelectionBeforeAnythingReadsThem) {
    Body* a = box(100, 100);
    Body* b = box(200, 100);
    Body* c = box(300, 100);
    ed().select(a);
    ed().select(b);
    ed().select(c);
    SG::instance()->kill(b);
    frame(); // b is freed here
    select_pointer();
    EXPECT_EQ(ed().selection(), (std::vector<Node*>{a, c}));
    g_editor_on = true;
    // Drawing and grouping both come after b is freed, so a pointer to it left in the selection
    // would be followed here.
    ed().render();
    ed().group_selection();
    ASSERT_EQ(layer().size(), 2u); // the pointer and the frame
    Frame* f = dynamic_cast<Frame*>(layer()[1]);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_children.size(), 2u);
    ed().select(a);
    ed().select(c);
    // This time no frame runs in between: c is killed but not yet freed when kill_selection meets
    // it.
    SG::instance()->kill(c);
    ed().kill_selection();
    EXPECT_TRUE(ed().selection().empty());
    EXPECT_EQ(a->m_active, -1);
    frame();
    // Both objects are gone by now, and killing an empty selection must do nothing.
    ed().kill_selection();
    ed().render();
}

} // namespace selection_test
