// Every object of the bonus catalogue laid out on shelves in a small level and drawn through the
// offscreen driver with the shipped art: each one shows, the gems shine with their rays and sparkle, and
// the coin signs turn from one picture to the next. The picture is kept at $ZARVOLETH_BONUS_SCREENSHOT
// when that is set.
#include "../physics/physics_world.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"

#include "actors/bonus.h"
#include "content/bonus_catalogue.h"
#include "core/config.h"
#include "engine/engine_backend.h"
#include "physics/scene_access.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace bonus_parade_test {

namespace {

constexpr int PER_ROW = 8;
constexpr float SPACING_X = 90, SPACING_Y = 110;
constexpr float LEFT = 85, TOP = 60;

struct Laid {
    int id;
    Body* body;
    Vec2 at;
};

// Lit pixels in a box of half size (rx, ry) about the screen point, and their colours summed, so that
// two pictures of one place can be told apart.
struct Patch {
    int lit = 0;
    uint64_t sum = 0;
};
Patch patch(const std::vector<uint32_t>& px, int w, int h, int cx, int cy, int rx, int ry) {
    Patch p;
    for (int y = std::max(0, cy - ry); y < std::min(h, cy + ry); ++y)
        for (int x = std::max(0, cx - rx); x < std::min(w, cx + rx); ++x) {
            const uint32_t c = px[size_t(y * w + x)] & 0xffffff;
            p.lit += c != 0;
            p.sum += (c & 0xff) + ((c >> 8) & 0xff) + ((c >> 16) & 0xff);
        }
    return p;
}

bool is_gem(int id) {
    return (id >= 24 && id <= 38) || id == 41;
}
bool is_sign(int id) {
    return id >= 118 && id <= 125;
}

} // namespace

TEST(BonusParade, EveryBonusShowsTheGemsShineAndTheCoinSignsTurn) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    ASSERT_TRUE(dir.copy_shipped({"media.script", "Media"}));
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    const Vec2 camera = g_camera, view_center = g_view_center;
    const float real_dt = g_real_dt;
    {
        physics_test::World world(5);
        auto resources = std::make_unique<ResourceManager>("media.script");
        ResourceManager* saved_resources = g_resources;
        g_resources = resources.get();
        EXPECT_TRUE(g_resources->precache(3) && g_resources->precache(1));
        // Drawn as the shipped configuration draws: glare, glow and the attached effects on.
        config_set_shipped_switches();
        g_view_center = g_camera = Vec2(400, 300);

        std::vector<Laid> laid;
        for (int id = FIRST_BONUS_ID; id <= LAST_BONUS_ID; ++id) {
            const int n = int(laid.size());
            const Vec2 at(LEFT + float(n % PER_ROW) * SPACING_X, TOP + float(n / PER_ROW) * SPACING_Y);
            if (Body* b = create_bonus(at, id)) {
                ASSERT_TRUE(sg_add(b, 0)) << id;
                laid.push_back({id, b, at});
            }
        }
        ASSERT_EQ(laid.size(), 40u);
        // A shelf under each row, low enough that the tallest spear stands clear of it.
        for (int row = 0; row < 5; ++row) world.wall(400, TOP + float(row) * SPACING_Y + 36, 800, 6);

        auto picture = [&](int frames) {
            for (int f = 0; f < frames; ++f) {
                world.step();
                g_real_dt = 0.02f;
                EXPECT_TRUE(e->gfx_begin_scene(0));
                e->gfx_clear(0xFF000000);
                g_sg->render();
                e->gfx_end_scene();
            }
            std::vector<uint32_t> px;
            int w = 0, h = 0;
            EXPECT_TRUE(engine_read_pixels(0, px, w, h));
            EXPECT_EQ(w, 800);
            EXPECT_EQ(h, 600);
            return px;
        };
        const std::vector<uint32_t> first = picture(60);
        std::vector<float> turned;
        for (const Laid& l : laid) turned.push_back(l.body->m_animation_pos);
        const std::vector<uint32_t> second = picture(7);
        if (const char* keep = std::getenv("ZARVOLETH_BONUS_SCREENSHOT")) engine_write_screenshot(keep);

        for (size_t i = 0; i < laid.size(); ++i) {
            const Laid& l = laid[i];
            SCOPED_TRACE(l.id);
            // Where the object lies now, on the screen.
            const int cx = int(l.body->position().x - g_camera.x + g_view_center.x);
            const int cy = int(l.body->position().y - g_camera.y + g_view_center.y);
            EXPECT_NEAR(l.body->position().x, l.at.x, 20) << "it stays in its place";
            const Patch shown = patch(second, 800, 600, cx, cy, 30, 30);
            EXPECT_GT(shown.lit, 20) << "drawn at " << cx << ", " << cy;
            if (is_gem(l.id)) {
                Bonus* gem = as_bonus(l.body);
                ASSERT_TRUE(gem);
                EXPECT_GE(gem->m_stone_fx, 0) << "the sparkle runs while the gem lies loose";
                // The rays reach out past the stone itself.
                EXPECT_GT(patch(second, 800, 600, cx, cy, 25, 25).lit -
                              patch(second, 800, 600, cx, cy, 6, 6).lit,
                          40);
            }
            if (is_sign(l.id)) {
                EXPECT_NE(l.body->m_animation_pos, turned[i]) << "the sign turns";
                const Patch before = patch(first, 800, 600, cx, cy, 12, 12);
                const Patch after = patch(second, 800, 600, cx, cy, 12, 12);
                EXPECT_TRUE(before.lit != after.lit || before.sum != after.sum) << "the turn shows";
            }
        }
        g_resources = saved_resources;
    }
    g_camera = camera;
    g_view_center = view_center;
    g_real_dt = real_dt;
    config_reset_defaults();
}

} // namespace bonus_parade_test
