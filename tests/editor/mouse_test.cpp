// Mouse commands: box and click selection, picking up and stamping, meshing, joining, routing,
// garlands, the master tool and the wheel.
#include "editor_world.h"

#include "core/link.h"
#include "physics/frame.h"
#include "physics/joint.h"
#include "scene/camera.h"
#include "ui/button.h"

#include <cmath>

namespace mouse_test {

using namespace editor_test;

namespace {

// A press at one point and a release at another with the select pointer.
struct Drag {
    Vec2 press, release;
};

} // namespace

TEST_F(EditorTest, ABoxNeedsADragOfMoreThanTenUnitsAndAClickPicksWhateverTheOrigin) {
    struct Case {
        Drag drag;
        // Whether the drag counts as a box. From (100, 100) to (108, 95) is sqrt(64 + 25), about
        // 9.4 units, so a click; from (100, 100) to (100, 111) is 11, so a box.
        bool box;
    };
    // The press point's own distance from the origin plays no part.
    const Case cases[] = {
        {{{100, 100}, {100, 100}}, false}, {{{5, 5}, {60, 60}}, true},      {{{100, 100}, {108, 95}}, false},
        {{{100, 100}, {100, 111}}, true},  {{{-300, 4}, {-300, 4}}, false}, {{{0, 0}, {-11, 0}}, true},
    };
    // Lies outside every drag below, so a real box drops it from the selection and a click leaves
    // it there.
    Body* far = box(1000, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        select_pointer();
        ed().clear_selection();
        ed().select(far);
        move_to(c.drag.press.x, c.drag.press.y);
        ed().on_mouse_down(1);
        // The flag goes up at any press with this tool; only the release tells a click from a box.
        EXPECT_TRUE(ed().m_box_select);
        move_to(c.drag.release.x, c.drag.release.y);
        ed().on_mouse_up(1);
        EXPECT_FALSE(ed().m_box_select);
        // A box replaces the selection (here with nothing); a click on empty ground changes nothing.
        EXPECT_EQ(ed().selection().empty(), c.box);
        EXPECT_EQ(tool(), SELECT_POINTER);
    }
}

TEST_F(EditorTest, BoxSelectionTakesTheBodiesInsideWhicheverWayItIsDragged) {
    Body* a = box(100, 100);
    Body* b = box(150, 120);
    box(400, 400);
    // The corners come in different orders, so the box must sort its bounds on each axis before
    // testing the bodies.
    for (Drag d : {Drag{{50, 50}, {200, 200}}, Drag{{200, 200}, {50, 50}}, Drag{{200, 50}, {50, 200}}}) {
        select_pointer();
        move_to(d.press.x, d.press.y);
        ed().on_mouse_down(1);
        move_to(d.release.x, d.release.y);
        ed().on_mouse_up(1);
        std::vector<Node*> sel = ed().selection();
        ASSERT_EQ(sel.size(), 2u);
        EXPECT_NE(std::find(sel.begin(), sel.end(), a), sel.end());
        EXPECT_NE(std::find(sel.begin(), sel.end(), b), sel.end());
    }
    // With SHIFT a box leaves the selection as it was.
    ed().clear_selection();
    ed().select(a);
    // The drag from (300, 300) to (0, 0) covers both bodies, yet b is not added.
    modifiers(true, false, false);
    move_to(300, 300);
    ed().on_mouse_down(1);
    move_to(0, 0);
    ed().on_mouse_up(1);
    EXPECT_EQ(ed().selection(), std::vector<Node*>{a});
}

TEST_F(EditorTest, ShiftClicksToggleByIdAndClicksOnWidgetsOrNothingDoNothing) {
    Body* a = box(100, 100);
    Body* b = box(200, 100);
    Button* widget = new Button();
    widget->set_shape(300, 100, 20, 20, 0, 0, -1);
    world()->add(widget, 0);
    select_pointer();
    modifiers(true, false, false);
    click_at(100, 100);
    click_at(200, 100);
    EXPECT_EQ(ed().selection(), (std::vector<Node*>{a, b}));
    // A second SHIFT click on a selected body takes it out again, and the others keep their order.
    click_at(100, 100);
    EXPECT_EQ(ed().selection(), std::vector<Node*>{b});
    click_at(300, 100);
    click_at(600, 600);
    EXPECT_EQ(ed().selection(), std::vector<Node*>{b});
    // Two entries of one id: only the first goes.
    ed().select(b);
    // The select above added b a second time without looking for it, so the list goes from b, b to
    // b.
    ed().toggle_selected(b);
    EXPECT_EQ(ed().selection(), std::vector<Node*>{b});
    // The right button empties the selection.
    modifiers(false, false, false);
    click(2);
    EXPECT_TRUE(ed().selection().empty());
    // A plain click on a widget does not pick it up.
    click_at(300, 100);
    EXPECT_EQ(tool(), SELECT_POINTER);
}

TEST_F(EditorTest, APickedUpObjectIsStampedByTheLeftButtonAndKilledByTheRight) {
    Body* a = box(100, 100);
    a->m_spritename = "chest";
    a->m_z = 0;
    select_pointer();
    Node* pointer = held();
    // The click is off the body's centre by (3, -2), to show below which of the two positions
    // wins.
    click_at(103, 98);
    EXPECT_EQ(held(), a);
    EXPECT_EQ(pointer->m_active, -1);
    // The mouse takes the body's position, from (103, 98) to (100, 100), and not the other way
    // round.
    EXPECT_FLOAT_EQ(m_mouse.m_pos.x, 100);
    EXPECT_FLOAT_EQ(m_mouse.m_pos.y, 100);
    EXPECT_EQ(a->m_master.get(), world());
    // m_z 0: the camera does not follow.
    for (const Link& l : g_camera_watch) EXPECT_TRUE(l.is_null());
    move_to(250, 100);
    // The stamp leaves the held body itself where it is and puts a fresh copy in hand.
    click();
    EXPECT_FLOAT_EQ(a->position().x, 250);
    Node* copy = held();
    ASSERT_NE(copy, a);
    EXPECT_EQ(dynamic_cast<Graphics*>(copy)->m_spritename, "chest");
    click(2);
    EXPECT_EQ(copy->m_active, -1);
    // The right button kills just the copy in hand; the body stamped before it lives on.
    EXPECT_NE(a->m_active, -1);
    EXPECT_EQ(tool(), SELECT_POINTER);
}

TEST_F(EditorTest, MeshingBuildsTheOutlineClickByClickAndGivesTheOldOneBackWhenLeftAtOnce) {
    Body* a = box(100, 100, 40, 20);
    // Copied by value, because starting the tool empties the body's own vertex list.
    const std::vector<Vec2> old = a->m_mesh->m_vertices;
    // No selection: nothing, the hand included.
    select_pointer();
    Node* pointer = held();
    ed().start_meshing();
    EXPECT_EQ(held(), pointer);

    ed().select(a);
    ed().start_meshing();
    EXPECT_EQ(tool(), MESHING_POINTER);
    EXPECT_EQ(a->m_mesh->m_size, 0);
    // Leaving the tool before a click gives the body its outline back.
    click(2);
    EXPECT_EQ(tool(), SELECT_POINTER);
    ASSERT_EQ(a->m_mesh->m_size, 4);
    EXPECT_FLOAT_EQ(a->m_mesh->m_vertices[0].x, old[0].x);

    // No new select is needed: the selection outlived the right click that left the tool.
    ed().start_meshing();
    click_at(90, 90);
    click_at(110, 90);
    click_at(100, 110);
    ASSERT_EQ(a->m_mesh->m_size, 3);
    // Clicks are stored relative to the body at (100, 100): x 90 becomes -10, x 110 becomes 10 and
    // y 110 becomes 10.
    EXPECT_FLOAT_EQ(a->m_mesh->m_vertices[0].x, -10);
    EXPECT_FLOAT_EQ(a->m_mesh->m_vertices[1].x, 10);
    EXPECT_FLOAT_EQ(a->m_mesh->m_vertices[2].y, 10);
    click(2);
    // Once points have been clicked, leaving the tool keeps the new outline instead of bringing
    // back the old one.
    EXPECT_EQ(a->m_mesh->m_size, 3);

    // The outline stops growing where the collision test's tables end.
    ed().select(a);
    ed().start_meshing();
    // Points on a circle of radius 20 around the body, five more than the limit, so the last five
    // must be ignored.
    for (int i = 0; i < MESHING_MAX_VERTICES + 5; ++i)
        click_at(100 + std::cos(i * 0.1f) * 20, 100 + std::sin(i * 0.1f) * 20);
    EXPECT_EQ(a->m_mesh->m_size, MESHING_MAX_VERTICES);

    // With an empty selection a meshing click brings the select pointer back.
    ed().clear_selection();
    click();
    EXPECT_EQ(tool(), SELECT_POINTER);
}

TEST_F(EditorTest, JoiningTakesItsTypeAndSpringFromTheModifiersAndItsAnchorsFromCtrl) {
    struct Case {
        bool shift, alt;
        int type;
        float fake;
    };
    // The type is 5, less 1 for SHIFT and less 2 for ALT, so both give 2; ALT alone decides the
    // 0.8 in m_fake.
    const Case cases[] = {
        {false, false, 5, 0}, {true, false, 4, 0}, {false, true, 3, 0.8f}, {true, true, 2, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Body* a = box(100, 100);
        Body* b = box(160, 100);
        ed().kill_held();
        // The tool is put in hand as a body set up with the pointer's name, without the key that
        // switches to it.
        Body* pointer = new Body();
        pointer->setup(0, 0, JOINING_POINTER);
        world()->add(pointer, 0);
        m_mouse.m_cursor.set(pointer);
        modifiers(false, false, false);
        click_at(104, 100);
        EXPECT_EQ(ed().m_join_first.get(), a);
        // Set between the two clicks, since the type and m_fake come from the modifiers held at
        // the second one.
        modifiers(c.shift, false, c.alt);
        click_at(158, 102);
        ASSERT_EQ(a->m_joints.size(), 1u);
        Joint* j = a->m_joints.back();
        EXPECT_EQ(j->m_type, c.type);
        EXPECT_FLOAT_EQ(j->m_fake, c.fake);
        // The anchors are the clicked points: (104, 100) to (158, 102) is 54 across and 2 down,
        // about 54.04 long. The angle takes the vertical difference with its sign turned.
        EXPECT_NEAR(j->m_radius, std::sqrt(54.f * 54 + 4), 0.05f);
        EXPECT_NEAR(j->m_angle, std::atan2(-2.f, 54.f), 1e-3f);
        // Anchors are kept relative to their own bodies: 104 - 100 = 4 and 158 - 160 = -2.
        EXPECT_FLOAT_EQ(j->m_shift_a.x, 4);
        EXPECT_FLOAT_EQ(j->m_shift_b.x, -2);
        EXPECT_FLOAT_EQ(j->m_renderable, 0.3f);
        EXPECT_EQ(j->m_necess, 10);
        EXPECT_EQ(ed().m_join_first.get(), nullptr);
        // Both bodies are purged before the next round, which puts new ones on the same spots and
        // must pick those.
        SG::instance()->kill(a);
        SG::instance()->kill(b);
        frame();
    }
    // CTRL at both clicks: the anchors are the bodies' positions.
    Body* a = box(100, 100);
    box(160, 130);
    modifiers(false, true, false);
    click_at(104, 103);
    click_at(158, 132);
    ASSERT_EQ(a->m_joints.size(), 1u);
    // Measured between the centres, 60 across and 30 down, about 67.1; the clicked points would
    // give about 61.3.
    EXPECT_NEAR(a->m_joints.back()->m_radius, std::sqrt(60.f * 60 + 30 * 30), 0.05f);
    EXPECT_FLOAT_EQ(a->m_joints.back()->m_shift_a.x, 0);
    // A first click on nothing leaves nothing pending; the right button drops a pending pick.
    modifiers(false, false, false);
    click_at(500, 500);
    EXPECT_EQ(ed().m_join_first.get(), nullptr);
    click_at(104, 103);
    click(2);
    EXPECT_EQ(ed().m_join_first.get(), nullptr);
    // Unlike the routing tool, joining stays in hand after a right click that drops a pick.
    EXPECT_EQ(tool(), JOINING_POINTER);
}

TEST_F(EditorTest, GarlandKindsFollowTheModifiersWithShiftBeforeCtrl) {
    struct Case {
        bool shift, ctrl;
        const char* sprite;
    };
    // SHIFT with CTRL gives the same sprite as SHIFT alone, which shows that SHIFT is looked at
    // first.
    for (const Case& c : {Case{true, true, "lamp"}, Case{false, true, "chain_small"},
                          Case{true, false, "lamp"}, Case{false, false, "chain_large"}}) {
        SCOPED_TRACE(c.sprite);
        Body* a = box(100, 100);
        box(300, 100);
        ed().kill_held();
        Body* pointer = new Body();
        pointer->setup(0, 0, GARLAND_POINTER);
        world()->add(pointer, 0);
        m_mouse.m_cursor.set(pointer);
        modifiers(false, false, false);
        click_at(100, 100);
        EXPECT_EQ(ed().m_join_first.get(), a);
        // The kind is read at the second click; the first pick was made with no modifier down.
        modifiers(c.shift, c.ctrl, false);
        click_at(300, 100);
        EXPECT_EQ(ed().m_join_first.get(), nullptr);
        int links = 0;
        for (Node* n : layer()) {
            auto* g = dynamic_cast<Graphics*>(n);
            if (g && g->m_spritename == c.sprite) ++links;
        }
        EXPECT_GT(links, 3);
        // The pointer is spared here because it is still in hand; kill_held removes it at the
        // start of the next round.
        for (Node* n : layer())
            if (n != pointer) SG::instance()->kill(n);
        frame();
    }
}

TEST_F(EditorTest, RoutesGoFromTheFirstPickToTheSecondWithTheKindInForceAtTheSecond) {
    Body* a = box(100, 100);
    Body* b = box(200, 100);
    ed().kill_held();
    Body* pointer = new Body();
    pointer->setup(0, 0, ROUTING_POINTER);
    world()->add(pointer, 0);
    m_mouse.m_cursor.set(pointer);
    click_at(100, 100);
    // Changed after the first pick, so a route that remembered the kind from that click would fail
    // the check.
    ed().m_route_kind = 4;
    click_at(200, 100);
    ASSERT_EQ(a->m_routs.size(), 1u);
    EXPECT_EQ(a->m_routs[0]->m_link.get(), b);
    EXPECT_EQ(a->m_routs[0]->m_rout, 4);
    EXPECT_EQ(ed().m_route_first.get(), nullptr);
    // A pending pick survives the right button, which brings back the select pointer.
    click_at(100, 100);
    click(2);
    EXPECT_EQ(ed().m_route_first.get(), a);
    EXPECT_EQ(tool(), SELECT_POINTER);
}

TEST_F(EditorTest, AKilledPendingPickIsNeverUsed) {
    Body* a = box(100, 100);
    Body* b = box(200, 100);
    ed().kill_held();
    Body* pointer = new Body();
    pointer->setup(0, 0, JOINING_POINTER);
    world()->add(pointer, 0);
    m_mouse.m_cursor.set(pointer);
    click_at(100, 100);
    // Set by hand so that one kill tests both pending links.
    ed().m_route_first.set(a);
    SG::instance()->kill(a);
    frame();
    EXPECT_EQ(ed().m_join_first.get(), nullptr);
    EXPECT_EQ(ed().m_route_first.get(), nullptr);
    // With the dead pick gone this click counts as a first pick: b becomes pending and no joint is
    // made.
    click_at(200, 100);
    EXPECT_EQ(ed().m_join_first.get(), b);
    EXPECT_TRUE(b->m_joints.empty());
}

TEST_F(EditorTest, TheMasterToolMakesTheBodyUnderTheMouseTheMasterAndTheRightButtonClearsIt) {
    Body* a = box(100, 100);
    ed().set_master_cursor();
    // A click on empty ground keeps the tool in hand, so the user can try again.
    click_at(500, 500);
    EXPECT_EQ(tool(), MASTER_POINTER);
    click_at(100, 100);
    EXPECT_EQ(ed().m_master.get(), a);
    EXPECT_EQ(tool(), SELECT_POINTER);
    // The select pointer that comes back already has the new master as its own.
    EXPECT_EQ(held()->m_master.get(), a);
    ed().set_master_cursor();
    click(2);
    EXPECT_EQ(ed().m_master.get(), nullptr);
    EXPECT_EQ(tool(), SELECT_POINTER);
}

TEST_F(EditorTest, TheWheelTurnsWithShiftScalesWithCtrlOrAltAndIgnoresCollapsingSteps) {
    ed().m_pallet_index = 3;
    ed().put_on_cursor(ed().pallet_item());
    Body* b = dynamic_cast<Body*>(held());
    // Gives the item a density, because its mass is checked after the refused steps below.
    b->set_density(1);
    const float w = b->m_mesh->m_width, h = b->m_mesh->m_height;
    // SHIFT wins over CTRL: the body turns and its width stays the same.
    modifiers(true, true, false);
    ed().on_wheel(5);
    // Each step turns by a fiftieth of pi, so five steps make about 0.314 radians, or 18 degrees.
    EXPECT_FLOAT_EQ(b->m_state->m_angle, 3.14159265f * 0.02f * 5);
    EXPECT_FLOAT_EQ(b->m_state->m_prev_angle, b->m_state->m_angle);
    EXPECT_FLOAT_EQ(b->m_mesh->m_width, w);
    modifiers(false, true, false);
    // Each step is a tenth of the current size: two forward with CTRL make the width 1.2 times as
    // large, two back with ALT make the height 0.8 times.
    ed().on_wheel(2);
    EXPECT_NEAR(b->m_mesh->m_width, w * 1.2f, 1e-3f);
    EXPECT_NEAR(b->m_mesh->m_height, h, 1e-3f);
    modifiers(false, false, true);
    ed().on_wheel(-2);
    EXPECT_NEAR(b->m_mesh->m_height, h * 0.8f, 1e-3f);
    // Ten steps back would shrink the axis to nothing, more would turn it inside out.
    for (int d : {-10, -25}) {
        // The factors would be 1 - 1.0 = 0 and 1 - 2.5 = -1.5; such a step is dropped whole, not
        // clamped.
        ed().on_wheel(d);
        EXPECT_NEAR(b->m_mesh->m_height, h * 0.8f, 1e-3f);
        EXPECT_GT(b->m_mass, 0);
    }
    // Zero steps, or the editor off: nothing.
    const int index = ed().m_pallet_index;
    modifiers(false, false, false);
    ed().on_wheel(0);
    // Need not be switched on again, as the fixture's destructor turns the editor off anyway.
    g_editor_on = false;
    ed().on_wheel(1);
    EXPECT_EQ(ed().m_pallet_index, index);
    EXPECT_EQ(held(), b);
}

} // namespace mouse_test
