// The weapons whose shape comes from a weapon file: the shipped files, what the catalogue writes over a
// file's values and what it keeps of them, a file that is missing or broken, and a new gun's empty clip.
#include "content_world.h"

#include "content/content_level.h"
#include "core/factory.h"
#include "core/level_state.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace weapon_files_test {

using content_test::ContentTest;

namespace {

struct File {
    int id;
    const char* path;
};
const File FILES[] = {
    {221, "Objects/Weapons/axe_bagor.seria"},     {223, "Objects/Weapons/axe_berdish.seria"},
    {226, "Objects/Weapons/blade_claw.seria"},    {227, "Objects/Weapons/blade_kathib.seria"},
    {228, "Objects/Weapons/blade_katar.seria"},   {230, "Objects/Weapons/blade_saian.seria"},
    {231, "Objects/Weapons/blade_hisaian.seria"}, {232, "Objects/Weapons/blade_severn.seria"},
    {233, "Objects/Weapons/blade_palash.seria"},  {234, "Objects/Weapons/blade_silver.seria"},
    {237, "Objects/Weapons/blade_innata.seria"},  {241, "Objects/Weapons/gun_blade.seria"},
    {242, "Objects/Weapons/tribun.seria"}};

// The weapon saved in the file, as it is read.
bool read_file(const char* path, Weapon& out) {
    return load_object(&out, path);
}

// Rewrites the weapon file with another base sharpness.
void set_file_sharpness(const char* path, float sharpness) {
    Weapon w;
    ASSERT_TRUE(read_file(path, w));
    w.m_sharpness = sharpness;
    ASSERT_TRUE(save_object(&w, path));
}

int error_lines(const std::string& log) {
    int n = 0;
    for (size_t at = log.find("ERROR"); at != std::string::npos; at = log.find("ERROR", at + 1)) ++n;
    return n;
}

} // namespace

TEST_F(ContentTest, TheShippedWeaponFilesGiveTheirWeaponsAMesh) {
    for (const File& f : FILES) {
        SCOPED_TRACE(f.path);
        Weapon file;
        ASSERT_TRUE(read_file(f.path, file));
        ASSERT_TRUE(file.m_mesh && file.m_mesh->m_vertices.size() >= 3);
        Weapon* w = as_weapon(create_item(Vec2(10, 20), f.id, nullptr, 1));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->m_mesh);
        const float scale = f.id == 233 ? 0.95f : 1.0f;
        EXPECT_FLOAT_EQ(w->m_mesh->m_width, file.m_mesh->m_width * scale);
        EXPECT_FLOAT_EQ(w->m_mesh->m_height, file.m_mesh->m_height * scale);
        EXPECT_FLOAT_EQ(w->m_fDensity, file.m_fDensity);
        EXPECT_GT(w->m_mass, 0);
        // What the catalogue writes over the file.
        EXPECT_EQ(w->m_layer, 11);
        EXPECT_EQ(w->m_action, ACTION_DEFAULT);
        EXPECT_EQ(w->kind(), f.id >= 240 ? ITEM_GUN : ITEM_WEAPON);
        EXPECT_EQ(w->joineer1(), w);
        EXPECT_FLOAT_EQ(w->m_shadensity, std::clamp(w->m_mesh->m_radius * 0.005f, 0.0f, 0.25f));
        // It stands still on its first frame.
        EXPECT_EQ(w->position(), w->old_position());
        EXPECT_NE(w->m_iId, 0);
    }
    // Two weapons made from one file are two objects.
    Bonus* a = create_item(Vec2(), 227, nullptr, 1);
    Bonus* b = create_item(Vec2(), 227, nullptr, 1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->m_iId, b->m_iId);
}

TEST_F(ContentTest, ARaisedSharpnessAddsToTheFilesAndTheKatarsIsSet) {
    struct Case {
        int id;
        const char* path;
        float in_file;
        float expected;
    };
    const Case cases[] = {
        {227, "Objects/Weapons/blade_kathib.seria", 1.0f, 1.3f}, // +0.3
        {227, "Objects/Weapons/blade_kathib.seria", 4.0f, 4.3f},
        {230, "Objects/Weapons/blade_saian.seria", 2.5f, 3.5f}, // +1
        {228, "Objects/Weapons/blade_katar.seria", 1.0f, 3.4f}, // set, whatever the file holds
        {228, "Objects/Weapons/blade_katar.seria", 9.0f, 3.4f},
        {221, "Objects/Weapons/axe_bagor.seria", 2.25f, 2.25f}, // kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " with " << c.in_file);
        set_file_sharpness(c.path, c.in_file);
        Weapon* w = as_weapon(create_item(Vec2(), c.id, nullptr, 1));
        ASSERT_TRUE(w);
        EXPECT_NEAR(w->m_sharpness, c.expected, 1e-5f);
    }
}

// A missing file, an empty one and one that gives no outline: the weapon is not made.
class WithoutWeaponFiles : public ContentTest {
  protected:
    WithoutWeaponFiles() : ContentTest(no_weapon_files) {}
};

TEST_F(WithoutWeaponFiles, AWeaponWhoseFileCannotBeLoadedIsNotMade) {
    Body* sibling = m_world.add(0, 0, 10, 10, 1);
    m_dir.errors();
    // A missing file is told by one line; a broken one also by the reader's own.
    auto expect_nothing_made = [&](int id, bool missing) {
        const std::vector<Node*> before = layer();
        EXPECT_EQ(create_item(Vec2(), id, sibling, 1), nullptr);
        EXPECT_EQ(layer(), before);
        const std::string errors = m_dir.errors();
        if (missing) {
            EXPECT_EQ(error_lines(errors), 1) << errors;
        }
        EXPECT_NE(errors.find("ERROR: create_item failed, id = " + std::to_string(id)), std::string::npos)
            << errors;
    };
    expect_nothing_made(221, true);
    std::filesystem::create_directories("Objects/Weapons");
    std::ofstream("Objects/Weapons/blade_claw.seria").flush(); // empty
    expect_nothing_made(226, false);
    // A weapon saved without an outline.
    Weapon bare;
    ASSERT_TRUE(save_object(&bare, "Objects/Weapons/tribun.seria"));
    expect_nothing_made(242, false);
    // The weapons built from numbers do not need the files.
    EXPECT_NE(create_item(Vec2(), 229, sibling, 1), nullptr);
}

// The content's part of the level state, as a level load runs it.
const LevelPart& content_part() {
    for (int i = 0; i < g_level.size(); ++i)
        if (g_level.part(i).folder == LevelFolder::content) return g_level.part(i);
    static const LevelPart none;
    return none;
}

// A level load reads the weapon files once its file stands, and a weapon made in play is made from that
// text: a file rewritten later changes no weapon of the level, the next load reads it again, and a file
// that was missing at the load is read when a weapon is made from it.
TEST_F(ContentTest, AWeaponMadeInPlayIsMadeFromItsFileAsTheLevelLoadReadIt) {
    const LevelPart& part = content_part();
    ASSERT_TRUE(part.reset && part.begin);
    const char* kathib = "Objects/Weapons/blade_kathib.seria";
    set_file_sharpness(kathib, 1.0f);
    std::filesystem::rename("Objects/Weapons/blade_katar.seria", "katar.seria");
    part.reset(LevelReset::load);
    part.begin();
    EXPECT_EQ(g_content_level.weapon_files.size(), std::size(FILES) - 1);

    set_file_sharpness(kathib, 4.0f);
    std::filesystem::rename("katar.seria", "Objects/Weapons/blade_katar.seria");
    Weapon* read_at_load = as_weapon(create_item(Vec2(), 227, nullptr, 1));
    ASSERT_TRUE(read_at_load);
    EXPECT_NEAR(read_at_load->m_sharpness, 1.3f, 1e-5f);
    EXPECT_TRUE(as_weapon(create_item(Vec2(), 228, nullptr, 1)));
    // The same weapon as one made from the file itself.
    Weapon from_file;
    ASSERT_TRUE(load_object(&from_file, kathib));
    EXPECT_EQ(read_at_load->m_mesh->m_vertices.size(), from_file.m_mesh->m_vertices.size());

    part.reset(LevelReset::load);
    part.begin();
    Weapon* read_again = as_weapon(create_item(Vec2(), 227, nullptr, 1));
    ASSERT_TRUE(read_again);
    EXPECT_NEAR(read_again->m_sharpness, 4.3f, 1e-5f);
    part.reset(LevelReset::load);
}

TEST_F(ContentTest, ANewGunCannotFireInItsFirstFiveSeconds) {
    for (int id : {240, 241, 243}) {
        SCOPED_TRACE(id);
        Weapon* gun = as_weapon(create_item(Vec2(0, -200), id, nullptr, 1));
        ASSERT_TRUE(gun);
        EXPECT_EQ(gun->kind(), ITEM_GUN);
        EXPECT_EQ(gun->m_shots_left, 0);
        EXPECT_FLOAT_EQ(gun->m_shot_timer, 5);
        EXPECT_FLOAT_EQ(gun->m_recoil_time, 5);
        gun->m_fDensity = 0; // held still where it was made
        gun->set_density(0);
        float first_shot = -1;
        for (int frame = 1; frame <= 300 && first_shot < 0; ++frame) {
            m_world.step();
            gun->update_status();
            const int before = gun->m_shots_left;
            gun->fire(Vec2(1, 0), 0, 0);
            if (gun->m_shots_left < before) first_shot = float(frame) * 0.02f;
        }
        EXPECT_GE(first_shot, 5.0f - 1e-3f);
        EXPECT_LT(first_shot, 5.1f);
    }
}

} // namespace weapon_files_test
