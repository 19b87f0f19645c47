// The open shop drawn for real with the shipped media and dialog texts: the window, its frame, the keeper,
// the sign, the four slots with their pictures, the price labels and the purse line. The picture is kept at
// $ZARVOLETH_SCREENSHOT when that is set. Skipped where no offscreen OpenGL context can be made.
#include "scenario/shop.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"
#include "../support/drawn_level_frame.h"
#include "../support/offscreen_engine.h"
#include "../support/shipped_media_screen.h"

#include "core/hooks.h"
#include "core/stage.h"
#include "engine/engine_backend.h"
#include "physics/body_random.h"
#include "physics/physics_world.h"
#include "scene/sg.h"
#include "scenario/sequences.h"
#include "scenario/stage.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace shop_screenshot_test {

namespace {

// Draws that put items 46, 47 and 49 on the shelf and no chest.
class ShelfDraws : public RandomScript {
  public:
    std::vector<int> ints = {0, 1, 3};
    int next_int(int lo, int) override {
        if (ints.empty()) return lo;
        const int v = ints.front();
        ints.erase(ints.begin());
        return v;
    }
    float next_float(float lo, float) override { return lo; }
};

// The colours of the rectangle, told apart to 1/16 of each channel.
size_t colours(const std::vector<uint32_t>& px, int w, int h, int x0, int y0, int x1, int y1) {
    std::set<uint32_t> seen;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
            seen.insert(px[size_t(y * w + x)] & 0xF0F0F0u);
    return seen.size();
}

// Pixels of the rectangle in the window's brown: red leads green, green leads blue, lit enough to see.
int brown(const std::vector<uint32_t>& px, int w, int h, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const uint32_t c = px[size_t(y * w + x)];
            const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
            n += r > 90 && r > g + 15 && g > b + 10;
        }
    return n;
}

class ShopScreenshotTest : public content_test::ContentTest {
  protected:
    ShopScreenshotTest() {
        m_dialogs_loaded = use_shipped_dialogs(m_dm);
        player();
        g_players.push_back(PlayerRow{});
        g_players.back().m_creature.set(m_pilot.get());
        g_random_script = &m_draws;
    }
    ~ShopScreenshotTest() override {
        g_random_script = nullptr;
        g_players.clear();
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
        g_physics_body_count = 0;
    }

    test_support::OffscreenEngine m_offscreen;
    test_support::FreshLevel m_level;
    DM m_dm;
    bool m_dialogs_loaded = false;
    ShelfDraws m_draws;
};

} // namespace

TEST_F(ShopScreenshotTest, TheOpenShopShowsItsWindowSlotsAndLabels) {
    if (!m_offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    ASSERT_TRUE(m_dialogs_loaded);
    Engine* e = m_offscreen.engine;
    test_support::ShippedMediaScreen media;
    SG* sg = SG::instance();
    ASSERT_NE(sg, nullptr);
    m_profile->m_coins = std::string(20, 'A');
    constexpr uint32_t CLEAR = 0xFF304050;

    // One frame as the game task runs it: the screen's step and the veil's fade (the ring step), then the
    // bodies the physics step would take into its buffer (those in view; the window's pieces stand in
    // screen space), then the drawing.
    auto frame = [&] {
        const bool closed = shop_screen(false);
        teleport_ring_step();
        test_support::draw_level_frame(sg, e, CLEAR);
        return closed;
    };
    STATE = 0;
    for (int f = 0; f < 400 && STATE != 3; ++f) ASSERT_FALSE(frame());
    ASSERT_EQ(STATE, 3);
    ASSERT_EQ(LIST10.size(), 4u);
    // The veil of the opening lifts in 3 s: shopping frames until it has gone.
    for (int f = 0; f < 200; ++f) ASSERT_FALSE(frame());
    EXPECT_EQ(g_glass_overlay[0].get(), nullptr);

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(0, px, w, h));
    if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT"); keep && w == 800)
        engine_write_screenshot(keep);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    // The window's brown back fills its rectangle (460 × 362 about the middle), unveiled: the corner
    // inside its frame and the band between the keeper and the slots.
    EXPECT_GT(brown(px, w, h, 190, 140, 260, 180), 70 * 40 * 9 / 10);
    EXPECT_GT(brown(px, w, h, 190, 300, 610, 320), 420 * 20 * 8 / 10);
    // Every slot shows a picture: more than a flat fill in its square (71 px about (400 + x, 350)).
    for (int k = 0; k < 4; ++k) {
        const int x = 400 + int(95.0f * float(k) - 142.5f);
        EXPECT_GT(colours(px, w, h, x - 30, 320, x + 30, 380), 12u) << "slot " << k;
    }
    STATE = 101;
    EXPECT_TRUE(shop_screen(false));
    g_physics_body_count = 0;
}

} // namespace shop_screenshot_test
