#include "scene/distortion_mesh.h"
#include "scene_support.h"

using namespace scene_test;

TEST(DistortionMesh, GridQuadsAndDisplacement) {
    HeadlessEngineScope engine;
    GameDir dir;
    dir.png("t.png", 200, 100);
    HTEXTURE tex = engine->texture_load("t.png", 0);

    DistortionMesh two(2, 2);
    EXPECT_EQ(two.blend_mode(), BLEND_ALPHABLEND | BLEND_ZWRITE);
    two.set_texture(tex);
    two.set_texture_rect(50, 25, 100, 50);
    auto quads = draw_quads(engine.get(), [&] { two.render(10, 20); });
    ASSERT_EQ(quads.size(), 1u); // 2 x 2 vertices: one quad over the whole rectangle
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
    EXPECT_EQ(draw_quads(engine.get(), [&] { m.render(0, 0); }).size(), 8u);
    struct Case {
        int ref;
        float x, y; // where (3, 1) displaced by (2, -1) lands
    } cases[] = {{DISP_NODE, 77, 24}, {DISP_TOPLEFT, 2, -1}, {DISP_CENTER, 52, 24}, {9, 2, -1}};
    for (const Case& c : cases) {
        m.set_displacement(3, 1, 2, -1, c.ref);
        EXPECT_FLOAT_EQ(m.vertex(3, 1).x, c.x) << c.ref;
        EXPECT_FLOAT_EQ(m.vertex(3, 1).y, c.y) << c.ref;
    }
    m.set_displacement(3, 1, 0, 0, DISP_NODE);
    float dx = 7, dy = 7;
    m.get_displacement(3, 1, &dx, &dy, DISP_NODE);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);
    m.get_displacement(3, 1, &dx, &dy, 9);         // unknown reference: nothing written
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
