/*
 * Checks a grid of vertices laid over a texture rectangle, by recording the quads it sends to a
 * headless engine and by reading single vertices back. Setting the rectangle places the nodes
 * evenly and fixes the texture coordinates; displacements, colours and clear then change the
 * vertices, and render adds the drawing point and sends one quad per cell. Each test creates its
 * engine before its meshes, so the engine outlives them. The last test covers the shortcut that
 * draws an even mesh as a single quad and refuses a changed one.
 */
#include "scene/distortion_mesh.h"
#include "scene_support.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace distortion_mesh_test {

using namespace scene_test;

TEST(DistortionMesh, GridQuadsAndDisplacement) {
    HeadlessEngineScope engine;
    TempGameDir dir{TempGameDir::without_game_log};
    dir.png("t.png", 200, 100);
    HTEXTURE tex = engine->texture_load("t.png", 0);

    DistortionMesh two(2, 2);
    EXPECT_EQ(two.blend_mode(), BLEND_ALPHABLEND | BLEND_ZWRITE);
    two.set_texture(tex);
    two.set_texture_rect(50, 25, 100, 50);
    auto quads = draw_quads(engine.get(), [&] { two.render(10, 20); });
    ASSERT_EQ(quads.size(), 1u); // 2 x 2 vertices: one quad over the whole rectangle
    // x, y, tx, ty for each corner. Positions start at the drawing point, so the right edge is 10
    // + 100 = 110; texture coordinates are divided by the 200 x 100 texture, so they run from 50 /
    // 200 = 0.25 to 150 / 200 = 0.75.
    const float corners[4][4] = {
        {10, 20, 0.25f, 0.25f}, {110, 20, 0.75f, 0.25f}, {110, 70, 0.75f, 0.75f}, {10, 70, 0.25f, 0.75f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quads[0].v[i].x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[0].v[i].y, corners[i][1]) << i;
        EXPECT_FLOAT_EQ(quads[0].v[i].tx, corners[i][2]) << i;
        EXPECT_FLOAT_EQ(quads[0].v[i].ty, corners[i][3]) << i;
    }

    DistortionMesh m(5, 3); // cells of 25 x 25 over a 100 x 50 rectangle without texture
    m.set_texture_rect(0, 0, 100, 50);
    EXPECT_FLOAT_EQ(m.vertex(4, 2).tx, 1.0f) << "no texture: coordinates over the rectangle's own size";
    // 5 x 3 vertices enclose (5 - 1) x (3 - 1) = 8 cells.
    EXPECT_EQ(draw_quads(engine.get(), [&] { m.render(0, 0); }).size(), 8u);
    // Node (3, 1) lies at (75, 25) and the centre at (50, 25), so (2, -1) gives (77, 24) from the
    // node and (52, 24) from the centre. The unknown reference 9 counts from the top left.
    struct Case {
        int ref;
        float x, y; // where (3, 1) displaced by (2, -1) lands
    } cases[] = {{DISP_NODE, 77, 24}, {DISP_TOPLEFT, 2, -1}, {DISP_CENTER, 52, 24}, {9, 2, -1}};
    for (const Case& c : cases) {
        // Each call replaces the vertex's position instead of adding to it, so the cases do not
        // depend on their order.
        m.set_displacement(3, 1, 2, -1, c.ref);
        EXPECT_FLOAT_EQ(m.vertex(3, 1).x, c.x) << c.ref;
        EXPECT_FLOAT_EQ(m.vertex(3, 1).y, c.y) << c.ref;
    }
    m.set_displacement(3, 1, 0, 0, DISP_NODE);
    // Starting at 7 shows that the zeros below were really written.
    float dx = 7, dy = 7;
    m.get_displacement(3, 1, &dx, &dy, DISP_NODE);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);
    m.get_displacement(3, 1, &dx, &dy, 9);         // unknown reference: nothing written
    // Column 5 is one past the end although 1 x 5 + 5 = 10 is below the 15 vertices, so the column
    // needs its own check besides the row.
    m.get_displacement(5, 1, &dx, &dy, DISP_NODE); // outside: nothing written
    m.get_displacement(-1, 0, &dx, &dy, DISP_NODE);
    EXPECT_FLOAT_EQ(dx, 0);
    m.set_color(4, 2, 0xFF00FF00);
    m.set_color(5, 2, 0xFF0000FF);             // ignored
    m.set_displacement(0, 3, 9, 9, DISP_NODE); // ignored
    EXPECT_EQ(m.vertex(4, 2).col, 0xFF00FF00u);
    m.clear(0x80808080, 0.25f);
    EXPECT_EQ(m.vertex(4, 2).col, 0x80808080u);
    EXPECT_FLOAT_EQ(m.vertex(3, 1).x, 75);

    DistortionMesh copy(m);
    EXPECT_EQ(copy.vertex(2, 2).col, 0x80808080u);
    // Fewer than two columns or rows would divide by zero: they count as two.
    DistortionMesh thin(1, 0);
    thin.set_texture_rect(0, 0, 10, 10);
    EXPECT_EQ(thin.columns(), 2);
    EXPECT_EQ(draw_quads(engine.get(), [&] { thin.render(0, 0); }).size(), 1u);
    engine->texture_free(tex);
}

TEST(DistortionMesh, TwoByTwoDrawsOneQuadOverTheRectangle) {
    HeadlessEngineScope e;
    DistortionMesh mesh(2, 2);
    // The same default as the named flags in the first test, pinned here as a number.
    EXPECT_EQ(mesh.blend_mode(), 6);
    mesh.set_texture_rect(10, 20, 100, 50);
    const auto quads = only(draw_calls(e.get(), [&] { mesh.render(5, 7); }), EngineCall::Quad);
    ASSERT_EQ(quads.size(), 1u);
    const Engine::Vertex* v = quads[0].v;
    // Top left, top right, bottom right, bottom left, offset by the drawing point.
    const float xs[4] = {5, 105, 105, 5}, ys[4] = {7, 7, 57, 57};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].x, xs[k]) << k;
        EXPECT_FLOAT_EQ(v[k].y, ys[k]) << k;
        EXPECT_FLOAT_EQ(v[k].z, 0.5f);
        EXPECT_EQ(v[k].col, 0xFFFFFFFFu);
    }
    // Without a texture the coordinates run over the rectangle's own size.
    EXPECT_FLOAT_EQ(v[0].tx, 10.0f / 100);
    // The rectangle starts at (10, 20), so its far corner lies at (110, 70) and the coordinates
    // pass 1: 110 / 100 = 1.1 and 70 / 50 = 1.4.
    EXPECT_FLOAT_EQ(v[2].tx, 110.0f / 100);
    EXPECT_FLOAT_EQ(v[2].ty, 70.0f / 50);
}

TEST(DistortionMesh, CellsInRowOrderWithTextureCoordinates) {
    HeadlessEngineScope e;
    const HTARGET t = e->target_create(200, 100, false);
    // Three columns and two rows make two cells of 50 x 50 side by side, which share the vertices
    // of column 1.
    DistortionMesh mesh(3, 2);
    mesh.set_texture(e->target_get_texture(t));
    mesh.set_texture_rect(0, 0, 100, 50);
    mesh.set_color(1, 1, 0xFF112233);
    const auto quads = only(draw_calls(e.get(), [&] { mesh.render(0, 0); }), EngineCall::Quad);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].tex, e->target_get_texture(t));
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 50);
    EXPECT_FLOAT_EQ(quads[1].v[1].tx, 100.0f / 200); // divided by the texture's own width
    EXPECT_FLOAT_EQ(quads[1].v[2].ty, 50.0f / 100);
    EXPECT_EQ(quads[0].v[2].col, 0xFF112233u); // vertex (1, 1) is the first cell's bottom right
    EXPECT_EQ(quads[1].v[3].col, 0xFF112233u); // and the second's bottom left
    e->target_free(t);
}

TEST(DistortionMesh, DisplacementReferences) {
    HeadlessEngineScope e;
    DistortionMesh mesh(5, 3);
    mesh.set_texture_rect(0, 0, 400, 200); // cells 100 x 100
    float dx = -1, dy = -1;
    // Node (2, 1) is at (200, 100), so the vertex moves to (207, 97). The reads below give that
    // one position from other origins: the reference only chooses what is subtracted.
    mesh.set_displacement(2, 1, 7, -3, DISP_NODE);
    EXPECT_FLOAT_EQ(mesh.vertex(2, 1).x, 207);
    EXPECT_FLOAT_EQ(mesh.vertex(2, 1).y, 97);
    mesh.get_displacement(2, 1, &dx, &dy, DISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 207);
    EXPECT_FLOAT_EQ(dy, 97);
    mesh.get_displacement(2, 1, &dx, &dy, DISP_CENTER); // the centre is (200, 100)
    EXPECT_FLOAT_EQ(dx, 7);
    EXPECT_FLOAT_EQ(dy, -3);
    mesh.set_displacement(2, 1, 0, 0, DISP_NODE);
    mesh.get_displacement(2, 1, &dx, &dy, DISP_NODE);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);
    // Any other reference sets from the top left and reads nothing.
    mesh.set_displacement(1, 2, 3, 4, 9);
    EXPECT_FLOAT_EQ(mesh.vertex(1, 2).x, 3);
    // 42 matches neither the stored position nor an offset from it, so any write would show.
    dx = dy = 42;
    mesh.get_displacement(1, 2, &dx, &dy, 9);
    EXPECT_EQ(dx, 42);
    EXPECT_EQ(dy, 42);
    // clear puts every vertex back on its node with the colour and z; coordinates stay.
    const float tx = mesh.vertex(3, 2).tx;
    mesh.clear(0xFF000000, 0.25f);
    // This vertex was at (3, 4) before clear; its node is at (1 x 100, 2 x 100).
    EXPECT_FLOAT_EQ(mesh.vertex(1, 2).x, 100);
    EXPECT_FLOAT_EQ(mesh.vertex(1, 2).y, 200);
    EXPECT_EQ(mesh.vertex(4, 0).col, 0xFF000000u);
    EXPECT_FLOAT_EQ(mesh.vertex(4, 0).z, 0.25f);
    EXPECT_FLOAT_EQ(mesh.vertex(3, 2).tx, tx);
}

TEST(DistortionMesh, IndicesOutsideTheGridAreIgnored) {
    HeadlessEngineScope e;
    DistortionMesh mesh(3, 3);
    mesh.set_texture_rect(0, 0, 20, 20);
    // The copy must have vertices of its own: if it shared them with mesh, the comparison at the
    // end could never fail.
    DistortionMesh before(mesh);
    // Valid indices are 0 to 2 on both axes, so these are the first ones past each edge and a pair
    // far outside.
    for (auto [c, r] : {std::pair{3, 0}, {0, 3}, {-1, 0}, {0, -1}, {100, 100}}) {
        mesh.set_displacement(c, r, 5, 5, DISP_NODE);
        mesh.set_color(c, r, 0xFF00FF00);
        float dx = 11, dy = 12;
        mesh.get_displacement(c, r, &dx, &dy, DISP_NODE);
        EXPECT_EQ(dx, 11);
        EXPECT_EQ(dy, 12);
    }
    // The whole grid is compared because a wrong index could land on another vertex: in row order,
    // column 3 of row 0 would be vertex (0, 1).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(mesh.vertex(c, r).x, before.vertex(c, r).x);
            EXPECT_EQ(mesh.vertex(c, r).col, before.vertex(c, r).col);
        }
}

TEST(DistortionMesh, FewerThanTwoLinesStillMakeACell) {
    // A grid of 0 or 1 lines would divide the rectangle by zero.
    HeadlessEngineScope e;
    for (auto [c, r] : {std::pair{0, 0}, {1, 1}, {1, 30}, {-5, 2}}) {
        DistortionMesh mesh(c, r);
        mesh.set_texture_rect(0, 0, 800, 600);
        EXPECT_GE(mesh.columns(), 2);
        EXPECT_GE(mesh.rows(), 2);
        const auto quads = only(draw_calls(e.get(), [&] { mesh.render(0, 0); }), EngineCall::Quad);
        // Without a quad the loop below would check nothing and still pass.
        ASSERT_FALSE(quads.empty());
        for (const EngineCall& q : quads)
            for (int k = 0; k < 4; ++k) {
                // Dividing by lines - 1 = 0 would leave an infinity or a NaN here.
                EXPECT_TRUE(std::isfinite(q.v[k].x));
                EXPECT_TRUE(std::isfinite(q.v[k].tx));
            }
    }
}

// A mesh that bends nothing is drawn as one quad over its corners; a bent, tinted or raised vertex
// anywhere, or a texture laid unevenly, makes it draw cell by cell.
TEST(DistortionMesh, AnUnbentMeshIsDrawnAsOneQuad) {
    HeadlessEngineScope e;
    // The common start: even nodes, one colour and one z, which is what render_flat needs to draw
    // a single quad.
    auto flat_mesh = [] {
        auto mesh = std::make_unique<DistortionMesh>(40, 30);
        mesh->set_texture_rect(0, 0, 800, 600);
        mesh->clear(0xFF000000, 0.5f);
        return mesh;
    };
    {
        auto mesh = flat_mesh();
        // Stretched to a larger screen, as the flip does it: still even.
        for (int r = 0; r < mesh->rows(); ++r)
            for (int c = 0; c < mesh->columns(); ++c) {
                float dx = 0, dy = 0;
                mesh->get_displacement(c, r, &dx, &dy, DISP_TOPLEFT);
                // Scaling from the top left keeps the spacing even while the texture coordinates
                // stay as they were. A step of 800 / 39 has no exact float value, so render_flat
                // must accept positions that are even only up to rounding.
                mesh->set_displacement(c, r, dx * 1.28f, dy * 1.28f, DISP_TOPLEFT);
            }
        // Starts false so that true can only come from render_flat; the refusals below start from
        // true for the same reason.
        bool drawn = false;
        const auto quads =
            only(draw_calls(e.get(), [&] { drawn = mesh->render_flat(3, 4); }), EngineCall::Quad);
        EXPECT_TRUE(drawn);
        ASSERT_EQ(quads.size(), 1u);
        // Columns run to 39 and rows to 29, listed in the corner order of a quad: top left, top
        // right, bottom right, bottom left.
        const int corners[4][2] = {{0, 0}, {39, 0}, {39, 29}, {0, 29}};
        for (int k = 0; k < 4; ++k) {
            const Engine::Vertex& v = mesh->vertex(corners[k][0], corners[k][1]);
            EXPECT_FLOAT_EQ(quads[0].v[k].x, v.x + 3) << k;
            EXPECT_FLOAT_EQ(quads[0].v[k].y, v.y + 4) << k;
            EXPECT_FLOAT_EQ(quads[0].v[k].tx, v.tx) << k;
            EXPECT_FLOAT_EQ(quads[0].v[k].ty, v.ty) << k;
            EXPECT_EQ(quads[0].v[k].col, 0xFF000000u);
            EXPECT_FLOAT_EQ(quads[0].v[k].z, 0.5f);
        }
        // 800 x 1.28 = 1024, plus the drawing point's 3; the margin allows for float rounding.
        EXPECT_NEAR(quads[0].v[2].x, 1024 + 3, 1e-2);
    }
    // Each change alone must rule out the single quad. The 0.01 on the edge limits how much
    // unevenness may pass as rounding. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    const std::vector<std::pair<const char*, void (*)(DistortionMesh&)>> changes = {
        {"bent inside", [](DistortionMesh& m) { m.set_displacement(20, 15, 0.5f, 0, DISP_NODE); }},
        {"bent on the edge", [](DistortionMesh& m) { m.set_displacement(39, 10, 0, 0.01f, DISP_NODE); }},
        {"a column moved as a whole",
         [](DistortionMesh& m) {
             // The column stays straight and the corners stay in place, so only the uneven spacing
             // beside column 7 gives it away.
             for (int r = 0; r < m.rows(); ++r) m.set_displacement(7, r, 3, 0, DISP_NODE);
         }},
        {"tinted", [](DistortionMesh& m) { m.set_color(5, 5, 0xFF000001); }},
        {"mirrored",
         [](DistortionMesh& m) {
             // Moves x to 800 - x: column 0 goes to 800 and column 39 to 0. The spacing is still
             // even but runs backwards, and that is refused too. Each vertex is read before it is
             // moved, so x is still its node's.
             for (int r = 0; r < m.rows(); ++r)
                 for (int c = 0; c < m.columns(); ++c)
                     m.set_displacement(c, r, 800 - 2 * m.vertex(c, r).x, 0, DISP_NODE);
         }},
    };
    for (const auto& [what, change] : changes) {
        // A new mesh each time, so that no change carries over to the next case.
        auto mesh = flat_mesh();
        change(*mesh);
        bool drawn = true;
        const auto calls = draw_calls(e.get(), [&] { drawn = mesh->render_flat(0, 0); });
        EXPECT_FALSE(drawn) << what;
        // A refusal sends nothing, so the caller can follow it with render without drawing the
        // mesh twice.
        EXPECT_TRUE(only(calls, EngineCall::Quad).empty()) << what;
    }
}

} // namespace distortion_mesh_test
