// Banners: the cloth's grid of knots and its joints, the knot lookup, the cloth's forces, loading the
// mesh, and drawing the mesh over the knots (also when a knot is lost or the mesh's grid is smaller).
#include "../physics/physics_world.h"
#include "../support/temp_game_dir.h"

#include "actors/engine_services.h"
#include "actors/flag.h"
#include "core/factory.h"
#include "core/property.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "scene/distortion_mesh.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace flag_test {

namespace {

// A banner without a pole at (100, 50): its knots are laid out on the grid, 10 apart across a cloth of
// 40 x 20 (5 x 3 knots), so each knot is known by its place.
Flag* cloth(int columns, int rows, const char* pole = nullptr, const char* mesh = "cloth") {
    Flag* f = new Flag();
    f->build(100, 50, 40, 20, columns, rows, mesh, pole, nullptr);
    sg_add(f, 0);
    return f;
}

std::vector<Body*> pole_ties(Flag* f) {
    std::vector<Body*> out;
    for (Joint* j : f->m_joints)
        if (j) out.push_back(as_body(j->m_b.get()));
    return out;
}

} // namespace

TEST(Flag, DefaultsCopyAndProperties) {
    Flag f;
    EXPECT_EQ(f.m_code, FLAG_CODE);
    EXPECT_EQ(f.m_classname, "Flag");
    EXPECT_EQ(f.m_type, ITEM_FLAG);
    EXPECT_EQ(f.m_jtype, 5);
    EXPECT_EQ(f.m_jitter, 5);
    EXPECT_EQ(f.m_jrad_x, 32);
    EXPECT_EQ(f.m_meta, 2);
    EXPECT_EQ(f.m_action, ACTION_DEFAULT);
    EXPECT_FALSE(f.m_savable);
    EXPECT_EQ(f.health, 10);
    const auto& props = f.properties();
    ASSERT_GE(props.size(), 4u);
    std::vector<std::string> own;
    for (size_t i = props.size() - 4; i < props.size(); ++i) own.push_back(props[i]->key());
    EXPECT_EQ(own, (std::vector<std::string>{"m_resx", "m_resy", "m_meshname", "m_knots"}));

    physics_test::World world;
    Flag* built = cloth(5, 3);
    built->m_jrad_x = 17;
    std::unique_ptr<ISerializable> copied(copy_object(built));
    Flag* copy = as_flag(static_cast<Node*>(copied.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_resx, 5);
    EXPECT_EQ(copy->m_resy, 3);
    EXPECT_EQ(copy->m_meshname, "cloth");
    EXPECT_EQ(copy->m_jrad_x, 17);
    EXPECT_FALSE(copy->m_savable);
    EXPECT_TRUE(copy->m_knots.empty()) << "a copy makes no cloth of its own";
}

TEST(Flag, KnotsRowByRowAndTheLookupChecksBothCoordinates) {
    physics_test::World world;
    Flag* f = cloth(5, 3);
    ASSERT_EQ(f->m_knots.size(), 15u);
    EXPECT_EQ(f->m_resx, 5);
    EXPECT_EQ(f->m_resy, 3);
    // Entry 7 is column 2 of row 1.
    Body* k = as_body(f->m_knots[7]->m_link.get());
    ASSERT_TRUE(k);
    EXPECT_EQ(f->knot(2, 1), k);
    EXPECT_FLOAT_EQ(k->position().x, 100 + 2 * 10 - 20);
    EXPECT_FLOAT_EQ(k->position().y, 50 + 10);
    EXPECT_EQ(k->m_layer, 0);
    EXPECT_EQ(k->health, 25);
    for (auto [c, r] : {std::pair{0, -1}, {-1, 0}, {5, 2}, {0, 3}})
        EXPECT_EQ(f->knot(c, r), nullptr) << c << "," << r;
    // A column past the row's end is no knot, not the first knot of the next row.
    EXPECT_EQ(f->knot(5, 0), nullptr);
    EXPECT_NE(f->knot(0, 1), nullptr);

    // Cloth joints to the right and downward, at the cell sizes.
    int across = 0, down = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            for (Joint* j : f->knot(c, r)->m_joints) {
                EXPECT_EQ(j->m_necess, 3);
                if (j->m_b.get() == f->knot(c + 1, r)) {
                    ++across;
                    EXPECT_FLOAT_EQ(j->m_radius, 10);
                }
                if (j->m_b.get() == f->knot(c, r + 1)) {
                    ++down;
                    EXPECT_FLOAT_EQ(j->m_radius, 10);
                }
            }
    EXPECT_EQ(across, 4 * 3);
    EXPECT_EQ(down, 5 * 2);

    // A lost knot leaves an empty link.
    sg_kill(f->knot(1, 1));
    world.step();
    EXPECT_EQ(f->knot(1, 1), nullptr);
    EXPECT_NE(f->knot(2, 1), nullptr);
}

TEST(Flag, PoleJointsHoldEveryOtherColumnOfTheTopRow) {
    physics_test::World world;
    struct Case {
        int columns;
        std::vector<int> held;
    };
    for (const Case& c : {Case{5, {0, 2, 4}}, Case{3, {0, 2}}, Case{4, {0, 2}}}) {
        Flag* f = cloth(c.columns, 3, "flag_pole_01");
        EXPECT_EQ(f->m_spritename, "flag_pole_01");
        EXPECT_NEAR(f->m_mesh->m_width, 49, 0.01f);
        std::vector<Body*> expected;
        for (int col : c.held) expected.push_back(f->knot(col, 0));
        EXPECT_EQ(pole_ties(f), expected) << c.columns;
        const float dx = 40.0f / float(c.columns - 1);
        size_t i = 0;
        for (Joint* j : f->m_joints) {
            EXPECT_FLOAT_EQ(j->m_shift_a.x, float(c.held[i++]) * dx - 20) << c.columns;
            EXPECT_EQ(j->m_necess, 4);
            EXPECT_FLOAT_EQ(j->m_radius, 2);
        }
        // With a pole every knot starts at the pole and the cloth unfolds from there.
        EXPECT_EQ(f->knot(c.columns - 1, 2)->position(), f->position());
    }
    // The poles by sprite: the three named ones keep their names, any other becomes the short one.
    for (auto [sprite, length, name] : {std::tuple{"flag_pole_bone_01", 47.0f, "flag_pole_bone_01"},
                                        {"flag_pole_02", 40.0f, "flag_pole_02"},
                                        {"whatever", 23.0f, "flag_pole_03"}}) {
        Flag* f = cloth(3, 2, sprite);
        EXPECT_NEAR(f->m_mesh->m_width, length, 0.01f) << sprite;
        EXPECT_EQ(f->m_spritename, name);
        EXPECT_EQ(f->m_layer, 0);
    }
    Flag* bare = cloth(3, 2);
    EXPECT_EQ(bare->m_spritename, "empty");
    EXPECT_EQ(bare->m_layer, 11);
    EXPECT_EQ(bare->m_spikeable, 3);
}

TEST(Flag, OneColumnOrOneRowIsBuiltWithoutDividingByZero) {
    physics_test::World world;
    for (auto [columns, rows] : {std::pair{1, 4}, {4, 1}, {1, 1}, {0, 3}}) {
        Flag* f = cloth(columns, rows);
        ASSERT_EQ(f->m_knots.size(), size_t(columns * rows));
        for (SLink* s : f->m_knots) {
            Body* k = as_body(s->m_link.get());
            EXPECT_TRUE(std::isfinite(k->position().x) && std::isfinite(k->position().y));
            for (Joint* j : k->m_joints) EXPECT_TRUE(std::isfinite(j->m_radius));
        }
        world.step(5);
        for (SLink* s : f->m_knots) EXPECT_TRUE(std::isfinite(as_body(s->m_link.get())->position().x));
    }
}

TEST(Flag, ClothForcesDampByRowsAndFlutterInTheWind) {
    physics_test::World world;
    struct Case {
        int rows;
        float k;
    };
    // k = 100 - 10 rows, held within 30..50.
    for (const Case& c : {Case{10, 30}, Case{3, 50}, Case{6, 40}}) {
        Flag* f = cloth(5, c.rows);
        g_wind = 0;
        for (SLink* s : f->m_knots) {
            Body* k = as_body(s->m_link.get());
            k->old_position() = k->position() - Vec2(0.2f, 0); // moving right at 10 per second
            k->velocity() = Vec2(10, 0);
            k->m_force = Vec2();
        }
        ScriptedDraws draws;
        draws.push(1.0); // the step's gust factor g
        f->apply_forces(StepContext(0.02f));
        // Entry i is damped by k (t + 0.65) g with t = (i mod rows) / rows, also where the grid is not
        // square.
        for (size_t i : {size_t(0), size_t(4), size_t(7)}) {
            Body* k = as_body(f->m_knots[i]->m_link.get());
            const float t = float(int(i) % c.rows) / float(c.rows);
            EXPECT_NEAR(k->m_force.x, -c.k * (t + 0.65f) * 10, 1e-3) << c.rows << " entry " << i;
        }
    }
    // Wind on a carried banner: drag on the pole and a push along the wind on the pole and the cloth.
    Flag* f = cloth(3, 2, "flag_pole_01");
    Body* holder = world.add(0, 0, 10, 10, 0);
    f->m_owner.set(holder);
    g_wind = 100;
    f->m_force = Vec2();
    ScriptedDraws draws;
    draws.push(1.0);                             // g
    for (int i = 0; i < 6; ++i) draws.push(1.0); // each knot's flutter
    f->apply_forces(StepContext(0.02f));
    EXPECT_NEAR(f->m_force.x, 100 * f->m_mass * 0.04f, 1e-2);
    EXPECT_NEAR(f->knot(0, 0)->m_force.x, 100 * 1.65f, 1e-3);
}

TEST(Flag, ARowCountOfZeroReadFromAFileDoesNotDivide) {
    physics_test::World world;
    Flag* f = cloth(3, 2);
    f->m_resy = 0; // as a broken level file may give it
    f->apply_forces(StepContext(0.02f));
    for (SLink* s : f->m_knots) EXPECT_TRUE(std::isfinite(as_body(s->m_link.get())->m_force.x));
}

class FlagDrawing : public ::testing::Test {
  protected:
    FlagDrawing() {
        dir.png("cloth.png", 32, 32);
        dir.write("media.script",
                  "Texture \"cloth_t\" { filename = \"cloth.png\" }\n"
                  "Distortion \"cloth\" { texture = \"cloth_t\" rect = 0, 0, 32, 32 mesh = 5, 3 }\n"
                  "Distortion \"small\" { texture = \"cloth_t\" rect = 0, 0, 32, 32 mesh = 3, 2 }\n"
                  "Sprite \"empty\" { texture = \"cloth_t\" rect = 0, 0, 2, 2 }\n");
        resources = std::make_unique<ResourceManager>("media.script");
        saved = g_resources;
        g_resources = resources.get();
    }
    ~FlagDrawing() override { g_resources = saved; }
    // Vertex (c, r) of the mesh, relative to the mesh's top left (the flag's place).
    static Vec2 vertex(DistortionMesh* m, int c, int r) { return Vec2(m->vertex(c, r).x, m->vertex(c, r).y); }

    test_support::TempGameDir dir;
    physics_test::World world;
    std::unique_ptr<ResourceManager> resources;
    ResourceManager* saved = nullptr;
};

TEST_F(FlagDrawing, TheMeshFollowsTheKnotsAndALostKnotFoldsTheColumnBelowIt) {
    Flag* f = cloth(5, 3);
    ASSERT_TRUE(f->load());
    ASSERT_TRUE(f->m_cloth);
    f->knot(3, 1)->position() += Vec2(3, 4);
    ASSERT_TRUE(f->render());
    DistortionMesh* m = f->m_cloth;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(vertex(m, c, r), f->knot(c, r)->position() - f->position());

    // Killing a middle knot: every vertex below it in that column sits on the knot above.
    Body* above = f->knot(2, 0);
    sg_kill(f->knot(2, 1));
    world.step();
    ASSERT_EQ(f->knot(2, 1), nullptr);
    ASSERT_TRUE(f->render());
    EXPECT_EQ(vertex(m, 2, 1), above->position() - f->position());
    EXPECT_EQ(vertex(m, 2, 2), above->position() - f->position());
    EXPECT_EQ(vertex(m, 3, 2), f->knot(3, 2)->position() - f->position());
    EXPECT_EQ(dir.errors(), "");
}

TEST_F(FlagDrawing, AMeshWithASmallerGridTakesOnlyTheKnotsItHas) {
    Flag* f = cloth(5, 3, nullptr, "small");
    ASSERT_TRUE(f->load());
    ASSERT_TRUE(f->render());
    DistortionMesh* m = f->m_cloth;
    ASSERT_EQ(m->columns(), 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(vertex(m, c, r), f->knot(c, r)->position() - f->position());
}

TEST_F(FlagDrawing, AMissingMeshFailsTheLoadWithItsName) {
    Flag* f = cloth(3, 2, nullptr, "no_such_cloth");
    EXPECT_FALSE(f->load());
    EXPECT_EQ(f->m_cloth, nullptr);
    EXPECT_NE(dir.errors().find("ERROR: Flag::load failed, can't get m_flag = no_such_cloth"),
              std::string::npos)
        << dir.errors();
    EXPECT_TRUE(f->render()) << "it draws only its pole";
}

} // namespace flag_test
