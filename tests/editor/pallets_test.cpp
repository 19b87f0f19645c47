// The BUILDS, ROCKS, CONSTR, ITEMS and BONUSES palettes and the switch between palettes.
#include "editor_world.h"

#include "actors/bonus.h"
#include "actors/improvement.h"
#include "core/factory.h"
#include "editor/pallets.h"
#include "physics/frame.h"

#include <filesystem>

namespace editor_test {
namespace {

// Children that are not bodies turn into null pointers instead of being left out, so the size of
// the result equals the number of children and positions stay true.
std::vector<Body*> entries(Node& pallet) {
    std::vector<Body*> out;
    for (Node* n : pallet.m_children) out.push_back(dynamic_cast<Body*>(n));
    return out;
}

} // namespace

// The lengths must hold even though the object files are absent: a missing file leaves a
// placeholder body, so later entries do not slide to other positions.
TEST_F(EditorTest, EveryPaletteHasItsLengthWithOrWithoutTheObjectFiles) {
    struct Case {
        const char* category;
        size_t size;
    };
    const Case cases[] = {{"BUILDS", 137}, {"ROCKS", 62},  {"CONSTR", 14},
                          {"ITEMS", 2},    {"BONUSES", 8}, {"LEVEL", 147}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // Twice: built anew, never two sets.
        ed().set_pallet(c.category);
        std::vector<Body*> first = entries(ed().m_pallet);
        ed().set_pallet(c.category);
        std::vector<Body*> e = entries(ed().m_pallet);
        // Counted after the second call for the same category. Appending to the old set would give
        // twice the length, for example 274 instead of 137 for BUILDS.
        ASSERT_EQ(e.size(), c.size);
        for (Body* b : e) ASSERT_NE(b, nullptr);
    }
    // No object files here: every missing one is named in the error log.
    const std::string errors = m_dir.read("error.log");
    EXPECT_NE(errors.find("ERROR: Editor: the object file Objects/Rocks/rock1.seria cannot be read."),
              std::string::npos);
    EXPECT_NE(errors.find("Objects/Construction/wall2.seria"), std::string::npos);
    // An unknown category keeps the palette.
    ed().set_pallet("TREES");
    // LEVEL was the last case of the loop, so its 147 entries must still be there.
    EXPECT_EQ(ed().m_pallet.m_children.size(), 147u);
}

TEST_F(EditorTest, TheShippedObjectFilesFillTheRocksAndConstructions) {
    // The files have to be in place before set_pallet, which reads them while it builds the
    // palette.
    ASSERT_TRUE(m_dir.copy_shipped({"Objects"}));
    ed().set_pallet("ROCKS");
    std::vector<Body*> rocks = entries(ed().m_pallet);
    ASSERT_EQ(rocks.size(), 62u);
    // Positions 0 to 16 do not come from object files. The files fill the rest, 62 - 17 = 45
    // entries, and one that failed to load would have an empty sprite name.
    for (size_t i = 17; i < rocks.size(); ++i) EXPECT_FALSE(rocks[i]->m_spritename.empty()) << i;
    ed().set_pallet("CONSTR");
    ASSERT_EQ(ed().m_pallet.m_children.size(), 14u);
    for (Node* n : ed().m_pallet.m_children) {
        ASSERT_NE(dynamic_cast<Frame*>(n), nullptr);
        EXPECT_FALSE(n->m_children.empty());
    }
    // An entry that could not be read would leave a line with these words in the log.
    EXPECT_EQ(m_dir.read("error.log").find("object file"), std::string::npos);
}

TEST_F(EditorTest, AMissingRockFileKeepsItsEntryAndTheNextOneIsFilled) {
    std::filesystem::create_directories("Objects/Rocks");
    Body rock;
    // A six-cornered shape, so the mesh size below shows that the polygon came from the file.
    rock.set_shape(0, 0, 30, 20, 0, 0, 6);
    rock.m_spritename = "stone_white_01";
    ASSERT_TRUE(save_object(&rock, "Objects/Rocks/rock2.seria"));
    // A rock file holding a frame is refused; its entry keeps its place.
    Frame frame;
    // The file itself is readable; it is refused for the class it holds.
    ASSERT_TRUE(save_object(&frame, "Objects/Rocks/rock3.seria"));
    ed().set_pallet("ROCKS");
    std::vector<Body*> e = entries(ed().m_pallet);
    ASSERT_EQ(e.size(), 62u);
    EXPECT_EQ(e[16]->m_spritename, "sand_8");
    EXPECT_EQ(e[16]->m_layer, 3);
    EXPECT_EQ(e[0]->m_layer, 0);
    // rock1 has no file, so position 17 is a placeholder without a sprite. rock2 still belongs at
    // 18 and the refused rock3 at 19.
    EXPECT_EQ(e[17]->m_spritename, "");
    EXPECT_EQ(e[18]->m_spritename, "stone_white_01");
    ASSERT_NE(e[18]->m_mesh, nullptr);
    EXPECT_EQ(e[18]->m_mesh->m_size, 6);
    EXPECT_EQ(dynamic_cast<Frame*>(e[19]), nullptr);
    EXPECT_EQ(e[19]->m_spritename, "");
}

TEST_F(EditorTest, BuildsEntriesKeepTheirShapesLayersAndTheAnimationPiece) {
    ed().set_pallet("BUILDS");
    std::vector<Body*> e = entries(ed().m_pallet);
    ASSERT_EQ(e.size(), 137u);
    // This entry is drawn from an animation, so its sprite name stays empty.
    EXPECT_EQ(e[67]->m_spritename, "");
    EXPECT_EQ(e[67]->m_animationname, "s90");
    EXPECT_FLOAT_EQ(e[67]->m_z, 0.5f);
    EXPECT_EQ(e[22]->m_spritename, "freeza");
    EXPECT_EQ(e[22]->m_mesh->m_size, 8);
    EXPECT_EQ(e[2]->m_scale_x, 2.35f);
    int layer0 = 0;
    for (Body* b : e) layer0 += b->m_layer == 0;
    // 137 - 123 leaves 14 entries on other layers. The checks below name twelve of them: position
    // 41 on layer 2, and 13 to 23 on layer 3.
    EXPECT_EQ(layer0, 123);
    EXPECT_EQ(e[41]->m_layer, 2);
    EXPECT_EQ(e[41]->m_fDensity2, 50);
    for (int i = 13; i <= 23; ++i) EXPECT_EQ(e[size_t(i)]->m_layer, 3) << i;
    EXPECT_EQ(e[17]->m_meta, 0x44);
    EXPECT_EQ(e[16]->m_meta, 0xa);
    EXPECT_EQ(e[136]->m_spritename, "row_stone_05");
}

TEST_F(EditorTest, ItemsLeaveTheWorldLayerAndGemsCarryTheirValues) {
    ed().set_pallet("ITEMS");
    // Building the palette must leave none of its objects behind in the level.
    EXPECT_TRUE(layer().empty());
    std::vector<Body*> items = entries(ed().m_pallet);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->m_spritename, "hammer_iron");
    EXPECT_EQ(items[1]->m_spritename, "hammer_klevec");

    ed().set_pallet("BONUSES");
    EXPECT_TRUE(layer().empty());
    std::vector<Body*> e = entries(ed().m_pallet);
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0]->m_animationname, "gold_sign");
    EXPECT_EQ(e[2]->m_animationname, "copper_sign");
    // The three tables share one index: row i describes the gem at palette position 3 + i, after
    // the three signs.
    const float density2[] = {80, 80, 50, 50, 50};
    const float scale[] = {0.5f, 1, 1, 0.7f, 0.5f};
    // Pairs of improvement type and value. A type of -1 marks a gem that must carry no improvement
    // at all.
    const int improvement[][2] = {{-1, 0}, {2, 1}, {0, 3}, {0, 2}, {0, 1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* gem = dynamic_cast<Bonus*>(e[size_t(3 + i)]);
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(gem->m_fDensity, 0);
        EXPECT_EQ(gem->m_fDensity2, density2[i]);
        EXPECT_FLOAT_EQ(gem->m_scale_x, scale[i]);
        EXPECT_EQ(gem->m_scores, 50);
        // Masked, so that just this bit is required and the other bits of the type are left open.
        EXPECT_EQ(gem->m_type & 0x800000, 0x800000);
        if (improvement[i][0] < 0) {
            // There is no first improvement to look at here, so the rest of the loop body is
            // skipped.
            EXPECT_TRUE(gem->m_improvements.empty());
            continue;
        }
        ASSERT_EQ(gem->m_improvements.size(), 1u);
        EXPECT_EQ(gem->m_improvements[0]->m_type, improvement[i][0]);
        EXPECT_EQ(gem->m_improvements[0]->m_value, improvement[i][1]);
        EXPECT_EQ(gem->m_improvements[0]->m_active, 1);
    }
    // "Дешевый рубин" in Windows-1251.
    EXPECT_EQ(dynamic_cast<Bonus*>(e[3])->m_name, "\xc4\xe5\xf8\xe5\xe2\xfb\xe9 \xf0\xf3\xe1\xe8\xed");
}

} // namespace editor_test
