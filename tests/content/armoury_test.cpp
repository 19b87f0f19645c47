// The armoury: every item of the catalogue hung on the racks of the fixture level, in rows by family, run
// seeded and headless with the game's media for 300 frames, and the same run in the level's gusting wind
// drawn through the offscreen driver (kept at $ZARVOLETH_ARMOURY_SCREENSHOT when that is set).
#include "../physics/physics_world.h"
#include "../support/drawn_fixture.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"

#include "actors/flag.h"
#include "actors/weapon.h"
#include "content/items.h"
#include "physics/joint.h"
#include "core/config.h"
#include "engine/engine_backend.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sky_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace armoury_test {

namespace {

// The racks' rows, top to bottom: short banners, the chained weapons, the blades, hammers and axes, guns,
// plates, the bow and the baskets, then the long banners and ribbons.
const std::vector<std::vector<int>> ROWS = {
    {126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 148, 149, 169, 170, 171},
    {199, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 245},
    {226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239},
    {200, 201, 202, 203, 204, 205, 206, 217, 218, 219, 220, 221, 222, 223, 224, 225},
    {240, 241, 242, 243, 244, 184, 186, 189, 190, 193, 194, 195, 198, 99, 180},
    {143, 144, 145, 150, 151, 152, 153, 154, 173},
    {156, 157, 158, 160, 161, 162, 163, 164, 167},
};

// The armoury level in a game folder with the shipped media and weapon files, and the racks' items.
class Armoury {
  public:
    Armoury() : m_saved(g_resources) {
        const std::filesystem::path data(ZARVOLETH_DATA);
        std::filesystem::copy_file(data / "media.script", "media.script");
        std::filesystem::copy(data / "Media", "Media", std::filesystem::copy_options::recursive);
        std::filesystem::copy(data / "Objects", "Objects", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories("Data/Levels");
        std::filesystem::copy_file(std::filesystem::path(ZARVOLETH_FIXTURES) / "ARMOURY.seria",
                                   "Data/Levels/ARMOURY.seria");
        g_resources = new ResourceManager("media.script");
        precached = g_resources->precache(3) && g_resources->precache(1);
    }
    ~Armoury() {
        delete g_resources;
        g_resources = m_saved;
        g_wind = 0;
        config_reset_defaults();
        sg_reset_level_defaults();
    }

    // Reads the level and hangs every item on its peg as a machine holds it.
    bool hang_everything() {
        if (!sg_read_level("ARMOURY.seria") || !g_sg->load()) return false;
        for (size_t row = 0; row < ROWS.size(); ++row)
            for (size_t slot = 0; slot < ROWS[row].size(); ++slot) {
                Body* peg = as_body(g_sg->find(int64_t(1000 + row * 100 + slot)));
                if (!peg) return false;
                Bonus* item = create_item(peg->position(), ROWS[row][slot], nullptr, 1.0f);
                Weapon* w = as_weapon(item);
                if (!w) return false;
                if (is_a(w, FLAG_CODE)) {
                    // A banner hangs by both ends of its pole, as a machine carries it, so that the cloth
                    // spreads below it.
                    const float half = w->m_mesh->m_width * 0.5f;
                    const float rope = std::hypot(half, 20.0f);
                    for (float end : {-half, half})
                        peg->create_joint(peg, w, 1, rope, 0, 1.0f, 0, 0, end, 0, 0, 0, 0, 999, true,
                                          Joint::FOREVER, false, "", false);
                } else {
                    w->join_holder(peg, w->joineer1(), w->m_jrad_x);
                }
                items.push_back(item);
            }
        return true;
    }

    // Every body of the level has a pose that is a number.
    bool all_finite() const {
        for (Node* n : g_sg->world()->m_children)
            if (Body* b = as_body(n))
                if (!std::isfinite(b->position().x) || !std::isfinite(b->position().y) ||
                    !std::isfinite(b->angle()))
                    return false;
        return true;
    }

    // Sets a small gem into each socket of the weapon that takes one; the number set.
    int set_gems(int id) {
        static const char* const colours[] = {"gem_ruby", "gem_saphyr", "gem_emerald"};
        Weapon* w = as_weapon(item(id));
        int set = 0;
        for (bool taken = w != nullptr; taken; ++set) {
            Bonus* gem = new Bonus();
            gem->set_shape(0, 0, 8, 8, 1, 0, -1);
            gem->m_type = ITEM_GEM | ITEM_SMALL;
            gem->m_spritename = colours[set % 3];
            gem->m_scale_x = gem->m_scale_y = 0.4f;
            gem->load();
            taken = w->accept_item(gem);
            if (!taken) delete gem;
        }
        return set - 1;
    }

    Bonus* item(int id) const {
        for (Bonus* b : items)
            if (b->m_itemcode == id) return b;
        return nullptr;
    }

    std::vector<Bonus*> items;
    bool precached = false;

  private:
    ResourceManager* m_saved;
};

constexpr int FRAMES = 300;

} // namespace

TEST(Armoury, EveryCatalogueItemHangsOnTheRacksWithoutAnErrorOrANaN) {
    test_support::TempGameDir dir;
    Armoury armoury;
    ASSERT_TRUE(armoury.precached);
    physics_test::World world(7);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    ASSERT_TRUE(armoury.hang_everything());
    ASSERT_EQ(armoury.items.size(), 91u);
    for (int frame = 0; frame < FRAMES; ++frame) {
        world.step();
        g_sg->render();
    }
    EXPECT_TRUE(armoury.all_finite());
    // The flail's chain hangs its head well below its peg; the banners' cloths hang below their poles.
    Bonus* flail = armoury.item(207);
    ASSERT_TRUE(flail);
    Body* peg = as_body(g_sg->find(1101));
    ASSERT_TRUE(peg);
    EXPECT_GT(flail->position().y - peg->position().y, 80);
    Flag* banner = as_flag(armoury.item(132));
    ASSERT_TRUE(banner);
    Body* lower_knot = banner->knot(2, banner->m_resy - 1);
    ASSERT_TRUE(lower_knot);
    EXPECT_GT(lower_knot->position().y, banner->position().y + 30);
    for (Bonus* item : armoury.items) EXPECT_TRUE(item->is_active()) << item->m_itemcode;
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

TEST(Armoury, TheRacksAreDrawnThroughTheOffscreenDriver) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    Armoury armoury;
    EXPECT_TRUE(armoury.precached);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    const test_support::KeptView view;
    {
        physics_test::World world(7);
        ASSERT_TRUE(armoury.hang_everything());
        // A free socket is not drawn; these weapons show theirs with gems set in them.
        for (int id : {207, 210, 214, 216, 229, 234, 236, 238, 239}) EXPECT_GT(armoury.set_gems(id), 0) << id;
        // The short banners, the chained weapons and the blades with their sockets fill the screen.
        g_camera = Vec2(0, -70);
        g_view_center = Vec2(400, 300);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        // The level's wind blows in gusts, as the sky would blow it, so that the banners wave: the middle
        // of a short banner's lower edge is blown aside of its upper edge and swings to and fro (in still
        // air it stays within a unit of it).
        Flag* banner = as_flag(armoury.item(132));
        ASSERT_TRUE(banner);
        float cloth_min = 1e9f, cloth_max = -1e9f, cloth_sum = 0;
        int cloth_n = 0;
        for (int frame = 0; frame < FRAMES; ++frame) {
            g_wind = wind_strength(uint32_t(frame * 1000 / 60), 3, 1, WIND_FORCE);
            world.step();
            Body* top = banner->knot(banner->m_resx / 2, 0);
            Body* bottom = banner->knot(banner->m_resx / 2, banner->m_resy - 1);
            if (frame >= 60 && top && bottom) {
                const float off = bottom->position().x - top->position().x;
                cloth_min = std::min(cloth_min, off);
                cloth_max = std::max(cloth_max, off);
                cloth_sum += off;
                ++cloth_n;
            }
            ASSERT_TRUE(test_support::draw_scene(e));
        }
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        if (const char* keep = std::getenv("ZARVOLETH_ARMOURY_SCREENSHOT")) engine_write_screenshot(keep);
        // Each item of the first three rows is drawn where it hangs: pixels that are not the background
        // around its place on the screen.
        int drawn = 0, looked = 0;
        for (int id : {132, 170, 207, 211, 216, 245, 229, 234, 239}) {
            Bonus* item = armoury.item(id);
            ASSERT_TRUE(item);
            ++looked;
            drawn += test_support::lit_around(px, w, h, item->position(), 8) > 40;
        }
        EXPECT_EQ(drawn, looked);
        ASSERT_GT(cloth_n, 0);
        EXPECT_GT(cloth_sum / float(cloth_n), 10) << "the wind does not blow the banner aside";
        EXPECT_GT(cloth_max - cloth_min, 10) << "the banner does not wave";
        EXPECT_TRUE(armoury.all_finite());
    }
}

} // namespace armoury_test
