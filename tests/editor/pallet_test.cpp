// The LEVEL palette: its entries in order, one spot row per family of entries that share their values,
// the shapes the boxes get and the health thresholds.
#include "editor_world.h"

#include "actors/bonus.h"
#include "editor/pallets.h"

#include <cmath>

namespace pallet_test {

using namespace editor_test;

namespace {

// Flattens the palette's children to a vector so that tests can use positions. A child that is no
// Body becomes a null pointer and keeps its place, which lets the callers notice it without
// shifting the later entries.
std::vector<Body*> entries(Node& pallet) {
    std::vector<Body*> out;
    for (Node* n : pallet.m_children) out.push_back(dynamic_cast<Body*>(n));
    return out;
}

} // namespace

// Positions are what other tests and the editor's palette index rely on, so single names are
// pinned at the start, in the middle and at the end. An entry inserted in between would move the
// ones after it and fail here.
TEST(LevelPallet, HoldsItsEntriesInOrderAndOnlyAppends) {
    // Declared before the palette, so it is destroyed after the palette's bodies.
    physics_test::World world;
    Node pallet;
    build_pallet_level(pallet);
    std::vector<Body*> e = entries(pallet);
    ASSERT_EQ(e.size(), 147u);
    for (Body* b : e) {
        // An ASSERT, because the checks below would dereference a null pointer if an entry were no
        // Body.
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->m_iId, 0);
        EXPECT_EQ(b->m_master.get(), &pallet);
        EXPECT_FALSE(b->m_loaded);
    }
    for (int i : {0, 3, 8}) EXPECT_EQ(e[size_t(i)]->m_spritename, "") << i;
    EXPECT_EQ(e[1]->m_spritename, "fadeout");
    EXPECT_EQ(e[16]->m_spritename, "back_4");
    EXPECT_EQ(e[17]->m_spritename, "back_1");
    EXPECT_EQ(e[146]->m_spritename, "orange");
    // Twins that differ in their flame only.
    EXPECT_EQ(e[140]->m_spritename, "flaget_low_01");
    EXPECT_EQ(e[141]->m_spritename, "flaget_low_01");
    // The twins share a sprite name, so these values are what tells position 140 from 141 and
    // would catch the two being swapped.
    EXPECT_FLOAT_EQ(e[140]->m_effect_y, -5);
    EXPECT_FLOAT_EQ(e[141]->m_effect_y, -4);
    EXPECT_FLOAT_EQ(e[140]->m_effect_value, 2);
    EXPECT_FLOAT_EQ(e[141]->m_effect_value, 0.25f);
    EXPECT_EQ(e[138]->m_spritename_glare, "flaget_01");
    EXPECT_EQ(e[137]->m_spritename_glare, "");

    // Two bodies are already in this node. Building appends 147 more, which makes 149, and entry 1
    // of the palette lands at position 2 + 1 = 3.
    Node two;
    two.add(new Body(), 0);
    two.add(new Body(), 0);
    build_pallet_level(two);
    EXPECT_EQ(two.m_children.size(), 149u);
    EXPECT_EQ(dynamic_cast<Body*>(*std::next(two.m_children.begin(), 3))->m_spritename, "fadeout");
}

// Each row pins the full set of values of one entry. A change to values shared by a family shows
// at its row, with the position in the trace.
TEST(LevelPallet, EachFamilyCarriesItsClassShapeDensitiesLayerMaterialAndHealth) {
    // The expected values of one palette entry. The bonus flag says whether the object must be a
    // Bonus, and vertices is the corner count of its mesh.
    struct Row {
        int position;
        bool bonus;
        int vertices;
        float density, density2;
        int layer, meta;
        float max_health;
    };
    // One entry of each family (its last position).
    const Row rows[] = {
        {0, false, 5, 0.0f, 0.0f, 0, 0x1, 1e8f},          {1, false, 4, 0.0f, 0.0f, 0, 0x1, 1e8f},
        {2, false, 8, 50.0f, 50.0f, 9, 0x1, 1e8f},        {3, false, 4, 0.0f, 0.0f, 256, 0x1, 1e8f},
        {4, false, 4, 70.0f, 0.0f, 1, 0x4000, 10.0f},     {5, false, 4, 70.0f, 0.0f, 1, 0x4004, 10.0f},
        {7, false, 4, 70.0f, 0.0f, 1, 0x4004, 15.0f},     {8, false, 3, 0.0f, 0.0f, 0, 0x1, 1e8f},
        {9, false, 6, 1.0f, 1.0f, 3, 0x8000, 1e8f},       {10, false, 4, 30.0f, 30.0f, 3, 0x2, 1e8f},
        {12, false, 4, 0.0f, 0.0f, 0, 0x4, 1e8f},         {15, false, 4, 0.0f, 20.0f, 3, 0x2, 1e8f},
        {19, false, 4, 0.0f, 0.0f, 0, 0x400, 1e8f},       {44, false, 4, 0.0f, 70.0f, 3, 0x1, 1e8f},
        {102, false, 4, 0.0f, 30.0f, 3, 0x2, 1e8f},       {49, false, 4, 0.0f, 70.0f, 3, 0x1, 1e8f},
        {53, false, 4, 0.0f, 30.0f, 3, 0x2, 1e8f},        {61, false, 4, 0.0f, 30.0f, 3, 0x2, 1e8f},
        {74, false, 4, 0.0f, 20.0f, 3, 0x2, 1e8f},        {78, false, 4, 0.0f, 15.0f, 3, 0x2, 1e8f},
        {83, false, 4, 0.0f, 30.0f, 3, 0x2, 1e8f},        {99, false, 4, 0.0f, 30.0f, 3, 0x2, 1e8f},
        {92, false, 4, 0.0f, 30.0f, 3, 0x2, 1e8f},        {103, true, 4, 0.0f, 80.0f, 3, 0x2, 1e8f},
        {105, false, 4, 0.0f, 40.0f, 3, 0x2002, 10.0f},   {107, false, 4, 0.0f, 30.0f, 3, 0x2001, 10.0f},
        {111, false, 4, 0.0f, 30.0f, 3, 0x2002, 10.0f},   {112, false, 4, 0.0f, 70.0f, 3, 0x4, 1e8f},
        {113, false, 6, 0.0f, 30.0f, 3, 0x2080, 1e8f},    {116, false, 4, 0.0f, 50.0f, 3, 0x42002, 20.0f},
        {117, false, 4, 50.0f, 50.0f, 3, 0x42002, 5.0f},  {118, false, 4, 50.0f, 50.0f, 3, 0x42002, 5.0f},
        {120, false, 4, 0.0f, 50.0f, 3, 0x2002, 10.0f},   {122, false, 4, 0.0f, 50.0f, 3, 0x2002, 10.0f},
        {126, false, 4, 0.0f, 50.0f, 3, 0x2004, 30.0f},   {127, false, 4, 0.0f, 30.0f, 3, 0x42002, 1e8f},
        {131, false, 4, 20.0f, 20.0f, 3, 0x20002, 20.0f}, {132, false, 4, 50.0f, 50.0f, 3, 0x1, 1e8f},
        {133, true, 4, 0.0f, 40.0f, 3, 0x2, 1e8f},        {134, false, 4, 30.0f, 30.0f, 3, 0x2, 1e8f},
        {135, false, 4, 80.0f, 80.0f, 3, 0x4, 1e8f},      {136, false, 4, 0.0f, 60.0f, 3, 0x4, 1e8f},
        {137, false, 4, 0.0f, 30.0f, 3, 0x2, 1e8f},       {138, false, 4, 0.0f, 30.0f, 3, 0x4, 1e8f},
        {139, false, 4, 0.0f, 40.0f, 3, 0x4, 1e8f},       {140, false, 4, 0.0f, 40.0f, 3, 0x4, 1e8f},
        {141, false, 4, 0.0f, 40.0f, 3, 0x4, 1e8f},       {142, false, 4, 0.0f, 60.0f, 3, 0x4, 1e8f},
        {144, true, 4, 0.0f, 40.0f, 3, 0x2, 1e8f},        {145, false, 4, 0.0f, 0.0f, 3, 0x1, 1e8f},
        {146, false, 4, 0.0f, 0.0f, 3, 0x1, 1e8f},
    };
    physics_test::World world;
    Node pallet;
    build_pallet_level(pallet);
    std::vector<Body*> e = entries(pallet);
    for (const Row& r : rows) {
        // The position indexes the palette directly. The highest one is 146, so the table needs
        // all 147 entries to be there.
        Body* b = e[size_t(r.position)];
        SCOPED_TRACE(r.position);
        // Compared both ways: a plain body where a Bonus is expected fails, and so does a Bonus
        // where the row says false.
        EXPECT_EQ(dynamic_cast<Bonus*>(b) != nullptr, r.bonus);
        ASSERT_NE(b->m_mesh, nullptr);
        EXPECT_EQ(b->m_mesh->m_size, r.vertices);
        EXPECT_FLOAT_EQ(b->m_fDensity, r.density);
        EXPECT_FLOAT_EQ(b->m_fDensity2, r.density2);
        EXPECT_EQ(b->m_layer, r.layer);
        // The whole value is compared, not single bits, so an extra bit fails too. For example
        // 0x2002 is 0x2000 and 0x2 together and differs from the plain 0x2 of other rows.
        EXPECT_EQ(b->m_meta, r.meta);
        EXPECT_FLOAT_EQ(b->m_max_health, r.max_health);
        // Mass is zero exactly when the first density is zero. Entry 15 has densities 0 and 20 and
        // must have no mass, so the second density does not give a body mass by itself; entry 117
        // with 50 and 50 must have some.
        EXPECT_EQ(b->m_fDensity == 0, b->m_mass == 0);
    }
    // The other values of a few families.
    EXPECT_FLOAT_EQ(e[0]->m_brightness, 100000);
    EXPECT_EQ(uint32_t(e[0]->m_glowcolor), 0x64FFF9B5u);
    EXPECT_FLOAT_EQ(e[1]->m_opacity, 0.45f);
    EXPECT_FLOAT_EQ(e[4]->m_explosive_timer, 2);
    EXPECT_EQ(e[5]->m_explosive_type, 113);
    EXPECT_FLOAT_EQ(e[10]->m_dump, 5000);
    EXPECT_FLOAT_EQ(e[18]->m_ambient, 1);
    EXPECT_FLOAT_EQ(e[53]->m_sharpness, 3);
    EXPECT_FLOAT_EQ(e[60]->m_fxwidth, 3);
    EXPECT_FLOAT_EQ(e[45]->m_fxwidth, 0);
    EXPECT_EQ(e[118]->m_scores, 50);
    EXPECT_EQ(e[135]->m_effect_type, 10);
    EXPECT_FLOAT_EQ(e[135]->m_effect_y, -16);
    // The item code is a member of Bonus, so the cast is needed to reach it, and the assert guards
    // the reads below.
    Bonus* chest = dynamic_cast<Bonus*>(e[103]);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->m_itemcode, 1);
    EXPECT_EQ(chest->m_scores, 30);
    // 0x96FFF9B5 is larger than a signed 32-bit value can hold, so the colour is compared as
    // unsigned.
    EXPECT_EQ(uint32_t(chest->m_glowcolor), 0x96FFF9B5u);
    Bonus* barrel = dynamic_cast<Bonus*>(e[144]);
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->m_action, 3);
    EXPECT_EQ(barrel->m_itemcode, 109);
    EXPECT_EQ(barrel->m_type, 4);
}

// Checks two derived values: the corners computed from a width and height, and the low health mark
// computed from the maximum.
TEST(LevelPallet, BoxCornersLieAtTheShapesWidthAndHeightAndHealthSetsItsLowMark) {
    physics_test::World world;
    Node pallet;
    build_pallet_level(pallet);
    std::vector<Body*> e = entries(pallet);
    // Entry 3: a 100 x 50 box, corners at 135, 225, 315 and 45 degrees.
    const Mesh& m = *e[3]->m_mesh;
    ASSERT_EQ(m.m_size, 4);
    for (const Vec2& v : m.m_vertices) {
        // The corners lie slightly inside the half sizes: 49.992 instead of 50 across and 24.996
        // instead of 25 down. The tolerance of 0.001 is small enough to reject the round numbers.
        // Absolute values are used because the four corners differ in sign.
        EXPECT_NEAR(std::abs(v.x), 0.49992f * 100, 1e-3f);
        EXPECT_NEAR(std::abs(v.y), 0.49992f * 50, 1e-3f);
    }
    // A corner at 135 degrees has a negative x and a positive y. This fixes which corner comes
    // first, which the absolute values above cannot tell.
    EXPECT_LT(m.m_vertices[0].x, 0);
    EXPECT_GT(m.m_vertices[0].y, 0);
    // One sample of the rule for the low mark, with the entry that carries it.
    struct Health {
        int position;
        float max, low;
    };
    // In these samples a maximum of 10 or less gives half of it, so 10 gives 5 and 5 gives 2.5.
    // From 15 upwards the mark is 12, even for 1e8.
    for (const Health& h : {Health{104, 10, 5}, Health{6, 15, 12}, Health{117, 5, 2.5f}, Health{114, 20, 12},
                            Health{123, 30, 12}, Health{0, 1e8f, 12}}) {
        EXPECT_FLOAT_EQ(e[size_t(h.position)]->m_max_health, h.max) << h.position;
        // A new entry starts at full health.
        EXPECT_FLOAT_EQ(e[size_t(h.position)]->health, h.max) << h.position;
        EXPECT_FLOAT_EQ(e[size_t(h.position)]->health_low, h.low) << h.position;
    }
}

} // namespace pallet_test
