// The overlay: the lines of the selection frames, the pending join, the master and the box.
#include "editor_world.h"

#include "../support/frame_calls.h"

#include "engine/engine.h"
#include "engine/engine_backend.h"

#include <algorithm>
#include <cmath>

namespace overlay_test {

using namespace editor_test;

namespace {

// One captured line call in screen coordinates; z is read from the first end, so a line whose ends
// differ in depth would not show here.
struct Line {
    Vec2 a, b;
    uint32_t color;
    float z;
};

// Records what one render() sends to the engine and drops the calls that are not lines. The order
// of drawing is kept, so the tests can index single lines.
std::vector<Line> overlay_lines(Editor& editor) {
    std::vector<Line> out;
    for (const EngineCall& c :
         test_support::only(test_support::draw_calls(g_engine, [&] { editor.render(); }), EngineCall::Line))
        out.push_back({Vec2(c.v[0].x, c.v[0].y), Vec2(c.v[1].x, c.v[1].y), c.color, c.v[0].z});
    return out;
}

// Width and height of the lines' bounding box.
Vec2 extent(const std::vector<Line>& lines) {
    // The bounds start inside out so that the first point sets all four. An empty list would give
    // -2e9 both ways, so the callers assert the number of lines first.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Line& l : lines)
        for (const Vec2& p : {l.a, l.b}) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    return Vec2(x1 - x0, y1 - y0);
}

} // namespace

TEST_F(EditorTest, SelectedBodiesAreFramedTurnedWithThemWhereTheyAreDrawn) {
    Body* a = box(100, 100, 40, 20);
    // After a quarter turn the 40 x 20 box must measure 20 x 40. A frame drawn from the unturned
    // polygon would still measure 40 x 20 and fail.
    a->set_angle(3.14159265f / 2);
    a->update_rotation();
    ed().select(a);
    std::vector<Line> lines = overlay_lines(ed());
    ASSERT_EQ(lines.size(), 4u);
    for (const Line& l : lines) {
        EXPECT_EQ(l.color, SELECTION_COLOR);
        EXPECT_FLOAT_EQ(l.z, 0.5f);
    }
    const Vec2 e = extent(lines);
    EXPECT_NEAR(e.x, 20, 0.1f);
    EXPECT_NEAR(e.y, 40, 0.1f);
    // Centred on the drawn position.
    Vec2 p(100, 100);
    a->world_to_screen(p);
    EXPECT_NEAR((lines[0].a.x + lines[1].b.x + lines[2].b.x + lines[3].b.x) / 4, p.x, 0.1f);

    // Off: nothing at all.
    g_editor_on = false;
    // The body is still selected here, so the empty result comes from the editor switch and not
    // from an empty selection.
    EXPECT_TRUE(overlay_lines(ed()).empty());
}

TEST_F(EditorTest, APointMeshGetsASixUnitSquareAndNoMeshNoFrame) {
    Body* dot = box(0, 0);
    // The vertex array, the size and the bounds are changed together, since they describe the same
    // polygon.
    dot->m_mesh->m_vertices.assign(1, Vec2(0, 0));
    dot->m_mesh->m_size = 1;
    dot->m_mesh->update_bounds(false);
    Body* none = new Body();
    none->setup(50, 50, "");
    world()->add(none, 0);
    ed().select(dot);
    ed().select(none);
    std::vector<Line> lines = overlay_lines(ed());
    // Two bodies are selected but four lines come out: all of them belong to the point, none to
    // the body without a mesh.
    ASSERT_EQ(lines.size(), 4u);
    const Vec2 e = extent(lines);
    EXPECT_NEAR(e.x, 6, 1e-3f);
    EXPECT_NEAR(e.y, 6, 1e-3f);
}

TEST_F(EditorTest, ThePendingJoinTheMasterAndTheBoxAreDrawnInTheirColours) {
    Body* a = box(100, 100);
    Body* m = box(300, 300, 30, 10);
    const Vec2 off = g_camera_translation;
    ed().m_join_first.set(a);
    ed().m_join_anchor = Vec2(100, 100);
    move_to(150, 120);
    std::vector<Line> lines = overlay_lines(ed());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, PENDING_COLOR);
    // The line starts at the mouse (150, 120) and ends at the anchor (100, 100), both moved by the
    // camera translation.
    EXPECT_FLOAT_EQ(lines[0].a.x, 150 + off.x);
    EXPECT_FLOAT_EQ(lines[0].b.y, 100 + off.y);
    // Cleared so that the next capture holds the master's frame alone.
    ed().m_join_first.set(nullptr);

    ed().m_master.set(m);
    lines = overlay_lines(ed());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].color, MASTER_COLOR);
    EXPECT_NEAR(extent(lines).x, 30, 0.1f);
    // A master that is no body shows nothing.
    ed().m_master.set(world());
    EXPECT_TRUE(overlay_lines(ed()).empty());
    ed().m_master.set(nullptr);

    select_pointer();
    move_to(10, 20);
    ed().on_mouse_down(1);
    move_to(60, 90);
    lines = overlay_lines(ed());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].color, PENDING_COLOR);
    // Dragging from (10, 20) to (60, 90) gives a box of 50 x 70. The camera shift moves both
    // corners alike and drops out of the extent.
    EXPECT_NEAR(extent(lines).x, 50, 1e-3f);
    EXPECT_NEAR(extent(lines).y, 70, 1e-3f);
    // The release ends the drag. The box caught no body, so no selection frame takes its place.
    ed().on_mouse_up(1);
    EXPECT_TRUE(overlay_lines(ed()).empty());
}

} // namespace overlay_test
