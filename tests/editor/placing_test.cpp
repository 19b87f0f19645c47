// The held object: putting copies and the select pointer on mouse 0, stamping, killing, scaling and
// mirroring, the master pointer, the camera slot, and the random skins of the sprite families.
#include "editor_world.h"

#include "actors/pc.h"
#include "engine/engine.h"
#include "physics/remains.h"
#include "scene/camera.h"

#include <set>

namespace placing_test {

using namespace editor_test;

// Checks two things for each name: which names can come out, and how many random numbers are used
// up. An extra draw would shift everything drawn later from the same seed.
TEST_F(EditorTest, RandomSkinDrawsOneVariantOfTheFamilyAndNothingForOtherNames) {
    // A sprite name, the family it belongs to and the number of numbered variants in that family.
    // Zero variants means the name must come back unchanged.
    struct Case {
        const char* name;
        const char* base; // "" when the name stays
        int variants;
    };
    const Case cases[] = {
        {"pot", "pot", 3},
        {"pot_small_02", "pot_small", 2},
        {"log_03", "log", 4},
        {"planc_old_04", "planc_old", 6},
        {"stone_benedicti_07", "stone_benedicti", 11},
        {"worm_armored_front_02", "worm_armored_front", 4},
        {"worm_armored_01", "worm_armored", 3},
        {"food_01", "food", 4},
        {"food", "", 0}, // base "f"
        {"", "", 0},
        {"cursor_meshing", "", 0},
        {"pot_wood_01", "", 0},
        {"potx_01", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> seen;
        // Fixed seeds keep the result repeatable, and 40 of them give a family ample chance to
        // show more than one variant.
        for (int seed = 1; seed <= 40; ++seed) {
            Graphics g;
            g.m_spritename = c.name;
            g_engine->random_seed(seed);
            Editor::random_skin(&g);
            // The next number stands for the generator's position after the call. It is compared
            // below with a fresh run from the same seed.
            const int next = g_engine->random_int(0, 1 << 30);
            // The generator's place after the call: one draw for a family, none otherwise.
            g_engine->random_seed(seed);
            // Replays the expected draw: once for a family, not at all otherwise. The range
            // differs from the real one, so the check relies on a draw moving the generator
            // equally far whatever its range.
            for (int i = 0; i < (c.variants ? 1 : 0); ++i) g_engine->random_int(0, 1);
            EXPECT_EQ(g_engine->random_int(0, 1 << 30), next);
            seen.insert(g.m_spritename);
        }
        if (!c.variants) {
            EXPECT_EQ(seen, std::set<std::string>{c.name});
            continue;
        }
        std::set<std::string> all;
        for (int i = 1; i <= c.variants; ++i) {
            char s[16];
            // Builds the allowed names with two digits, so three variants of worm_armored give
            // _01, _02 and _03, and stone_benedicti runs up to _11.
            std::snprintf(s, sizeof s, "_%02d", i);
            all.insert(std::string(c.base) + s);
        }
        // The names seen have to be a subset of the allowed ones. Equality is not asked for, since
        // 40 draws need not hit every variant.
        for (const std::string& s : seen) EXPECT_TRUE(all.count(s)) << s;
        EXPECT_GE(seen.size(), 2u);
    }
}

TEST_F(EditorTest, TheSelectPointerComesToTheMouseUnderTheMasterAndEmptiesTheCameraWatch) {
    Body* watched = box(500, 500);
    // A slot other than the first is filled, to show that the whole watch is emptied and not just
    // slot 0.
    g_camera_watch[3].set(watched);
    move_to(40, 60);
    ed().put_on_cursor(nullptr);
    Body* p = dynamic_cast<Body*>(held());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_spritename, SELECT_POINTER);
    EXPECT_FLOAT_EQ(p->m_ambient, 1);
    EXPECT_FLOAT_EQ(p->position().x, 40);
    EXPECT_FLOAT_EQ(p->position().y, 60);
    EXPECT_EQ(p->m_master.get(), world());
    // The pointer does have a mesh, but one without corners, so code that handles the held body
    // must cope with a size of zero.
    EXPECT_EQ(p->m_mesh->m_size, 0);
    for (const Link& l : g_camera_watch) EXPECT_TRUE(l.is_null());

    // With a body as master every new object goes under it, the select pointer too.
    Body* master = box(0, 0);
    ed().m_master.set(master);
    ed().put_on_cursor(nullptr);
    EXPECT_EQ(held()->m_master.get(), master);
    ed().m_pallet_index = 26;
    ed().put_on_cursor(ed().pallet_item());
    EXPECT_EQ(held()->m_master.get(), master);
    // A palette object takes slot 0 of the watch when it comes to the cursor, while the select
    // pointer above left the slots empty.
    EXPECT_EQ(g_camera_watch[0].get(), held());
}

TEST_F(EditorTest, StampsLeaveCopiesWithTheirOwnIdsAndSkinsAndTheNextCopyInHand) {
    ed().m_pallet_index = 26; // "stone_benedicti_01"
    Node* proto = ed().pallet_item();
    move_to(100, 0);
    ed().put_on_cursor(proto);
    // A click leaves the held copy where it is and takes a new one in hand. Two clicks therefore
    // make two stamped stones and a third that is still held.
    click_at(100, 0);
    click_at(150, 0);
    std::vector<Body*> stones;
    for (Node* n : layer())
        if (auto* b = dynamic_cast<Body*>(n)) stones.push_back(b);
    ASSERT_EQ(stones.size(), 3u);
    // The held copy is the newest and stands last in the layer.
    EXPECT_EQ(held(), stones[2]);
    std::set<int64_t> ids;
    for (Body* b : stones) {
        ids.insert(b->m_iId);
        // rfind with position 0 tests for a prefix. The number at the end is random, so just the
        // family name can be checked.
        EXPECT_EQ(b->m_spritename.rfind("stone_benedicti_", 0), 0u) << b->m_spritename;
        EXPECT_NE(b->m_mesh, nullptr);
    }
    // A set drops duplicates, so three ids prove that no two copies share one.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_FLOAT_EQ(stones[0]->position().x, 100);
    EXPECT_FLOAT_EQ(stones[1]->position().x, 150);
    // The prototype itself keeps its name and stays out of the level.
    EXPECT_EQ(dynamic_cast<Graphics*>(proto)->m_spritename, "stone_benedicti_01");
    EXPECT_EQ(proto->m_master.get(), &ed().m_pallet);
}

TEST_F(EditorTest, AnObjectThatCannotBeCopiedIsNotStampedAndStaysInHand) {
    PC* pc = new PC();
    world()->add(pc, 0);
    // Put in hand directly instead of through put_on_cursor, so that the click is the step that
    // tries to copy it.
    m_mouse.m_cursor.set(pc);
    const size_t before = layer().size();
    click();
    EXPECT_EQ(held(), pc);
    // The failed copy must add nothing to the layer and must not drop the object, so the count and
    // the held pointer both stay as they were.
    EXPECT_EQ(layer().size(), before);
    EXPECT_NE(m_dir.errors().find("ERROR: copy_object failed, for PC"), std::string::npos);
    EXPECT_NE(m_dir.read("client.log").find("cannot be stamped"), std::string::npos);
}

TEST_F(EditorTest, ScalingMirrorsAndScalesTheHeldPolygonAndSprite) {
    ed().m_pallet_index = 3; // 100 x 50, dynamic none; give it a density to see the mass follow
    ed().put_on_cursor(ed().pallet_item());
    Body* b = dynamic_cast<Body*>(held());
    ASSERT_NE(b, nullptr);
    b->set_density(2);
    // Taken by value, because scaling changes the mesh in place.
    const std::vector<Vec2> before = b->m_mesh->m_vertices;
    const float width = b->m_mesh->m_width;
    const float mass = b->m_mass;
    ed().scale_held(-1, 1);
    EXPECT_FLOAT_EQ(b->m_scale_x, -1);
    // Mirroring negates x and keeps the corner at its index.
    EXPECT_FLOAT_EQ(b->m_mesh->m_vertices[0].x, -before[0].x);
    // A second mirroring undoes the first: -1 times -1 is 1, for the corners as well as for the
    // sprite scale.
    ed().scale_held(-1, 1);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(b->m_mesh->m_vertices[i].x, before[i].x);
        EXPECT_FLOAT_EQ(b->m_mesh->m_vertices[i].y, before[i].y);
    }
    EXPECT_FLOAT_EQ(b->m_scale_x, 1);
    ed().scale_held(2, 1);
    // Twice the width at the same height is twice the area, 200 x 50 instead of 100 x 50, so the
    // mass doubles at an unchanged density.
    EXPECT_NEAR(b->m_mass, 2 * mass, mass * 1e-3f);
    EXPECT_NEAR(b->m_mesh->m_width, 2 * width, 1e-3f);

    // The select pointer has no polygon: only its sprite scale changes.
    select_pointer();
    Body* p = dynamic_cast<Body*>(held());
    ed().scale_held(1.5f, 1);
    EXPECT_FLOAT_EQ(p->m_scale_x, 1.5f);
    EXPECT_EQ(p->m_mesh->m_size, 0);
    // Nothing held: nothing happens.
    ed().kill_held();
    // Passes if the call returns without touching a held object.
    ed().scale_held(2, 2);
}

TEST_F(EditorTest, TheMasterPointerReplacesThePrototypeAndLeavesTheCameraAlone) {
    ed().m_pallet_index = 70;
    ed().put_on_cursor(ed().pallet_item());
    Node* proto = held();
    Body* watched = box(10, 10);
    g_camera_watch[0].set(watched);
    ed().set_master_cursor();
    // The old object is marked at once but leaves the layer later, which is why a frame is run
    // before the layer is searched.
    EXPECT_EQ(proto->m_active, -1);
    EXPECT_EQ(tool(), MASTER_POINTER);
    EXPECT_EQ(held()->m_master.get(), world());
    // Unlike the select pointer, the master pointer must not empty or take over the camera slots.
    EXPECT_EQ(g_camera_watch[0].get(), watched);
    frame();
    for (Node* n : layer()) EXPECT_NE(dynamic_cast<Graphics*>(n)->m_spritename.rfind("planc_old", 0), 0u);
}

TEST_F(EditorTest, FollowSelectionWatchesTheLastSelectedOrEmptiesTheWatch) {
    Body* a = box(0, 0);
    Body* b = box(50, 0);
    g_camera_watch[5].set(a);
    ed().select(a);
    ed().select(b);
    ed().follow_selection();
    EXPECT_EQ(g_camera_watch[0].get(), b);
    // Following a selection writes slot 0 and leaves the others, so slot 5 still watches the first
    // body. With nothing selected all slots are emptied, as checked below.
    EXPECT_EQ(g_camera_watch[5].get(), a);
    ed().clear_selection();
    ed().follow_selection();
    for (const Link& l : g_camera_watch) EXPECT_TRUE(l.is_null());
}

TEST_F(EditorTest, FoodDebrisDrawsOneOfTheFourFoodVariantsEvenWithTheEditorOff) {
    // The skin of debris is part of the game itself, so it must not depend on the editor switch.
    g_editor_on = false;
    Body* source = box(0, 0, 20, 20, 1);
    std::set<std::string> seen;
    for (int i = 0; i < 24; ++i) {
        Body* food = make_remains(source, 29, 100, 0, 3, false);
        ASSERT_NE(food, nullptr);
        seen.insert(food->m_spritename);
    }
    for (const std::string& s : seen)
        EXPECT_TRUE(s == "food_01" || s == "food_02" || s == "food_03" || s == "food_04") << s;
    // A single name in all 24 pieces would mean that no variant is being drawn.
    EXPECT_GE(seen.size(), 2u);
}

} // namespace placing_test
