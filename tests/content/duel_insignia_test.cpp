// The shipped duel arena with the player's own machine loaded as the game loads it: a profile of rank 10
// with a record entry, so the machine wears its two rank banners, the ribbons, its emblem and the eagle
// with three chains of four medals; the two computer pilots get their banners too. A seeded run of the
// fight logs no error, and the same run drawn through the offscreen driver shows them (the picture is
// kept at $ZARVOLETH_INSIGNIA_SCREENSHOT when that is set).
#include "../actors/creature_world.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"

#include "actors/flag.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "app/app.h"
#include "app/assembly.h"
#include "content/banner.h"
#include "core/character.h"
#include "core/config.h"
#include "core/pm.h"
#include "physics/joint.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace duel_insignia_test {

namespace {

constexpr int64_t LEVEL_PLAYER = 200; // the level's own machine, saved as the player's
constexpr int64_t PILOTS[2] = {300, 310};
constexpr int PILOT_LEVELS[2] = {4, 9};
constexpr float PILOT_SHIFT = 420;

class InsigniaDuel {
  public:
    explicit InsigniaDuel(test_support::TempGameDir& dir) : m_camera(g_camera), m_view_center(g_view_center) {
        EXPECT_TRUE(dir.copy_shipped({"media.script", "Media", "Data/Levels/DUEL.seria"}));
        m_world = std::make_unique<actors_test::CreatureWorld>();
        m_world->relation(7, 7, 100);
        m_world->relation(1, 1, 100);
        m_world->relation(7, 1, -100);
        m_world->relation(1, 7, -100);
        g_engine->random_seed(11);
        m_resources = std::make_unique<ResourceManager>("media.script");
        m_saved_resources = g_resources;
        g_resources = m_resources.get();
        precached = g_resources->precache(3) && g_resources->precache(1);
        DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
        g_view_center = Vec2(400, 300);

        // The profile: rank 10, a record worth two ribbons of the rank, each worn twice.
        Profile* profile = new Profile();
        profile->m_name = "Ace";
        profile->m_player_file = "x";
        profile->m_biography.push_back(new Biography(3, 10, "", "rank"));
        profile->m_biography.push_back(new Biography(4, 20, "", "record"));
        m_pm.set_slot(0, profile);
        m_pm.activate_slot(0, nullptr);

        if (!sg_read_level("DUEL.seria") || !g_sg->load()) return;
        // The level's machine and its blade become the player's saved machine, then the player is loaded.
        PC* own = dynamic_cast<PC*>(g_sg->find(LEVEL_PLAYER));
        Body* blade = as_body(g_sg->find(LEVEL_PLAYER + 1));
        if (!own || !blade) return;
        blade->m_owner.set(own);
        std::filesystem::create_directories("Saves");
        if (!save_assembly(own, PM::player_path(1), true)) return;
        player = APP::load_player(Vec2(-350, -50), profile, nullptr, true, false, 0);
        for (int i = 0; i < 2; ++i) {
            pilots[i] = dynamic_cast<NPC*>(g_sg->find(PILOTS[i]));
            if (!pilots[i]) return;
            pilots[i]->m_weapons.emplace_back(g_sg->find(PILOTS[i] + 1));
            // Closer to the player than the level puts them, so that one picture holds all three.
            for (int64_t id : {PILOTS[i], PILOTS[i] + 1})
                if (Body* b = as_body(g_sg->find(id))) {
                    b->position().x -= PILOT_SHIFT;
                    b->old_position().x -= PILOT_SHIFT;
                }
            banners[i] = make_banner(pilots[i], nullptr, PILOT_LEVELS[i], nullptr);
        }
        loaded = player != nullptr;
    }
    ~InsigniaDuel() {
        m_world.reset();
        g_resources = m_saved_resources;
        g_camera = m_camera;
        g_view_center = m_view_center;
        config_reset_defaults();
        sg_reset_level_defaults();
    }

    // Frames of the fight, the camera on the middle of the three machines; `draw` draws each frame when
    // given.
    void run(int frames, const std::function<void()>& draw = nullptr) {
        for (int f = 0; f < frames; ++f) {
            m_world->think();
            m_world->step();
            Vec2 sum;
            int n = 0;
            for (Body* b : {as_body(player), as_body(pilots[0]), as_body(pilots[1])})
                if (b && b->health > 0) {
                    sum += b->position();
                    ++n;
                }
            if (n) g_camera = sum * (1.0f / float(n));
            if (draw)
                draw();
            else
                g_sg->render();
        }
    }

    PC* player = nullptr;
    std::array<NPC*, 2> pilots{};
    std::array<bool, 2> banners{};
    bool precached = false;
    bool loaded = false;

  private:
    Vec2 m_camera, m_view_center;
    PM m_pm;
    std::unique_ptr<actors_test::CreatureWorld> m_world;
    std::unique_ptr<ResourceManager> m_resources;
    ResourceManager* m_saved_resources = nullptr;
};

// The medal counts of the eagle's chains 1, 2 and 3.
std::array<int, 3> medal_chains(Body* eagle) {
    const Vec2 anchors[3] = {Vec2(0, 0), Vec2(-3, -8), Vec2(-3, 8)};
    std::array<int, 3> out{0, 0, 0};
    for (Joint* j : eagle->m_joints)
        for (int k = 0; k < 3; ++k)
            if (j->m_shift_a == anchors[k])
                for (Body* m = as_body(j->m_b.get()); m;
                     m = m->m_joints.empty() ? nullptr : as_body(m->m_joints.back()->m_b.get()))
                    ++out[size_t(k)];
    return out;
}

void expect_insignia(const InsigniaDuel& duel) {
    PC* pc = duel.player;
    ASSERT_TRUE(pc);
    std::vector<int> flags;
    for (const Link& l : pc->m_flags) {
        Flag* flag = as_flag(l.get());
        ASSERT_TRUE(flag);
        flags.push_back(flag->m_itemcode);
    }
    EXPECT_EQ(flags, (std::vector<int>{136, 136, 164, 164, 164, 164}));
    EXPECT_EQ(pc->m_smile_family, "pic_immortal2");
    Body* emblem = as_body(pc->m_smile.get());
    ASSERT_TRUE(emblem);
    EXPECT_EQ(emblem->m_animationname, "pic_immortal2");
    Body* eagle = as_body(pc->m_banner.get());
    ASSERT_TRUE(eagle);
    EXPECT_EQ(medal_chains(eagle), (std::array<int, 3>{4, 4, 4}));
    for (int i = 0; i < 2; ++i) {
        NPC* n = duel.pilots[size_t(i)];
        ASSERT_TRUE(n);
        EXPECT_TRUE(duel.banners[size_t(i)]);
        EXPECT_EQ(n->m_smile_family, "pic_skull_black");
        Body* bird = as_body(n->m_banner.get());
        ASSERT_TRUE(bird);
        EXPECT_EQ(medal_chains(bird), i == 0 ? (std::array<int, 3>{2, 1, 1}) : (std::array<int, 3>{3, 3, 3}));
    }
}

} // namespace

TEST(InsigniaDuel, ARankTenPlayerWearsItsBannersRibbonsEmblemAndMedalsThroughAFight) {
    test_support::TempGameDir dir;
    InsigniaDuel duel(dir);
    ASSERT_TRUE(duel.loaded) << dir.errors();
    expect_insignia(duel);
    duel.run(400);
    EXPECT_TRUE(duel.player->m_smile.get()) << "the emblem stays over the machine";
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

TEST(InsigniaDuel, TheSameFightIsDrawnThroughTheOffscreenDriver) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    {
        InsigniaDuel duel(dir);
        ASSERT_TRUE(duel.loaded);
        EXPECT_TRUE(duel.precached);
        expect_insignia(duel);
        bool drawn = true;
        duel.run(60, [&] {
            drawn = drawn && e->gfx_begin_scene(0);
            e->gfx_clear(0xFF000000);
            g_sg->render();
            e->gfx_end_scene();
        });
        EXPECT_TRUE(drawn);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        if (const char* keep = std::getenv("ZARVOLETH_INSIGNIA_SCREENSHOT")) engine_write_screenshot(keep);
        // The emblem over the player's machine is drawn: lit pixels where it hangs on the screen.
        Body* emblem = as_body(duel.player->m_smile.get());
        ASSERT_TRUE(emblem);
        const int cx = int(emblem->position().x - g_camera.x + g_view_center.x);
        const int cy = int(emblem->position().y - g_camera.y + g_view_center.y);
        int lit = 0;
        for (int y = std::max(0, cy - 10); y < std::min(h, cy + 10); ++y)
            for (int x = std::max(0, cx - 12); x < std::min(w, cx + 12); ++x)
                lit += (px[size_t(y * w + x)] & 0xffffff) != 0;
        EXPECT_GT(lit, 100) << "emblem at " << cx << ", " << cy;
    }
}

} // namespace duel_insignia_test
