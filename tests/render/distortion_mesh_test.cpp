/*
 * Checks the geometry, texture coordinates and colours of a grid mesh, partly through its vertices
 * and partly through the quads it draws. A headless engine records the draw calls, which are
 * filtered down to quads before comparison. The grid size counts vertices, not cells, so each
 * direction has one cell fewer than its count. The texture rectangle sets the spacing of the
 * vertices and has to come before displacements are measured.
 */
#include "render_support.h"
#include "scene/distortion_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace render_test;

TEST(DistortionMesh, TwoByTwoDrawsOneQuadOverTheRectangle) {
    HeadlessEngineScope e;
    DistortionMesh mesh(2, 2);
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
    // The rectangle starts at (10, 20), so its right edge is (10 + 100) / 100 = 1.1 and its bottom
    // edge (20 + 50) / 50 = 1.4.
    EXPECT_FLOAT_EQ(v[2].tx, 110.0f / 100);
    EXPECT_FLOAT_EQ(v[2].ty, 70.0f / 50);
}

TEST(DistortionMesh, CellsInRowOrderWithTextureCoordinates) {
    HeadlessEngineScope e;
    const HTARGET t = e->target_create(200, 100, false);
    DistortionMesh mesh(3, 2);
    mesh.set_texture(e->target_get_texture(t));
    mesh.set_texture_rect(0, 0, 100, 50);
    mesh.set_color(1, 1, 0xFF112233);
    const auto quads = only(draw_calls(e.get(), [&] { mesh.render(0, 0); }), EngineCall::Quad);
    // Three by two vertices make two cells side by side, each 100 / 2 = 50 wide, so the second
    // quad starts at x = 50.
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
    // Node (2, 1) rests at (200, 100); moved by (7, -3) it lies at (207, 97). The top-left
    // reference reads that position itself, the others a difference.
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
    // Both outputs get a marker value, which must survive a read with an unknown reference.
    dx = dy = 42;
    mesh.get_displacement(1, 2, &dx, &dy, 9);
    EXPECT_EQ(dx, 42);
    EXPECT_EQ(dy, 42);
    // clear puts every vertex back on its node with the colour and z; coordinates stay.
    const float tx = mesh.vertex(3, 2).tx;
    mesh.clear(0xFF000000, 0.25f);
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
    // A copy taken before the calls serves as the reference for the comparison at the end.
    DistortionMesh before(mesh);
    // Each pair has at least one index out of range; 3 is the first column or row past the end of
    // a grid of three.
    for (auto [c, r] : {std::pair{3, 0}, {0, 3}, {-1, 0}, {0, -1}, {100, 100}}) {
        mesh.set_displacement(c, r, 5, 5, DISP_NODE);
        mesh.set_color(c, r, 0xFF00FF00);
        float dx = 11, dy = 12;
        mesh.get_displacement(c, r, &dx, &dy, DISP_NODE);
        EXPECT_EQ(dx, 11);
        EXPECT_EQ(dy, 12);
    }
    // Walks the whole grid, since a bad index turned into a flat position could land on a valid
    // vertex: with three columns, (3, 0) would hit (0, 1).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(mesh.vertex(c, r).x, before.vertex(c, r).x);
            EXPECT_EQ(mesh.vertex(c, r).col, before.vertex(c, r).col);
        }
}

TEST(DistortionMesh, FewerThanTwoLinesStillMakeACell) {
    // A grid of 0 or 1 lines would divide the rectangle by zero.
    HeadlessEngineScope e;
    // Each pair has at least one count below two, zero and negative ones included; the mesh must
    // raise it to two.
    for (auto [c, r] : {std::pair{0, 0}, {1, 1}, {1, 30}, {-5, 2}}) {
        DistortionMesh mesh(c, r);
        mesh.set_texture_rect(0, 0, 800, 600);
        EXPECT_GE(mesh.columns(), 2);
        EXPECT_GE(mesh.rows(), 2);
        const auto quads = only(draw_calls(e.get(), [&] { mesh.render(0, 0); }), EngineCall::Quad);
        ASSERT_FALSE(quads.empty());
        for (const EngineCall& q : quads)
            for (int k = 0; k < 4; ++k) {
                // A division by zero in the spacing would show up here as an infinite or NaN
                // position or texture coordinate.
                EXPECT_TRUE(std::isfinite(q.v[k].x));
                EXPECT_TRUE(std::isfinite(q.v[k].tx));
            }
    }
}
