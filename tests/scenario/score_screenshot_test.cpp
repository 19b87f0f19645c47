// The score screen drawn for real with the shipped media and dialog texts, counted to its end: the board,
// the caption, the fame and coin lines with their figures, the rating line, the counter and the two
// closing texts. Every letter of every box is drawn in a colour that reads on the black backdrop, and
// every box lies inside the 800 x 600 view. The picture is kept at $ZARVOLETH_SCORE_SCREENSHOT when that
// is set. Skipped where no offscreen OpenGL context can be made.
#include "scenario/score_screen.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"
#include "../support/drawn_level_frame.h"
#include "../support/offscreen_engine.h"
#include "../support/shipped_media_screen.h"

#include "core/stage.h"
#include "engine/engine_backend.h"
#include "physics/physics_world.h"
#include "scene/sg.h"
#include "scenario/stage.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"
#include "ui/replica.h"
#include "ui/richtext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace score_screenshot_test {

namespace {

// The colour (ARGB, alpha before the box's opacity) each visible letter of a compiled text is drawn
// in, walking the control string as drawing does.
std::vector<uint32_t> letter_colours(const std::string& str) {
    std::vector<uint32_t> out;
    uint32_t colour = 0xFF000000u | 0x6D2509u;
    auto at = [&str](size_t i) { return i < str.size() ? static_cast<unsigned char>(str[i]) : 0u; };
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] != RT_ESCAPE) {
            if (str[i] != ' ') out.push_back(colour);
            continue;
        }
        if (at(i + 1) == RT_COLOR)
            colour = (at(i + 2) << 24) | (at(i + 3) << 16) | (at(i + 4) << 8) | at(i + 5);
        i += 1 + size_t(operand_count(int(at(i + 1))));
    }
    return out;
}

// Lit pixels (some channel above 150) of the rectangle.
int lit(const std::vector<uint32_t>& px, int w, int h, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const uint32_t c = px[size_t(y * w + x)];
            n += ((c >> 16) & 255) > 150 || ((c >> 8) & 255) > 150 || (c & 255) > 150;
        }
    return n;
}

class ScoreScreenshotTest : public content_test::ContentTest {
  protected:
    ScoreScreenshotTest() {
        m_dialogs_loaded = use_shipped_dialogs(m_dm);
        player();
        m_profile->m_scores = 120;
    }
    ~ScoreScreenshotTest() override {
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
        g_physics_body_count = 0;
    }

    test_support::OffscreenEngine m_offscreen;
    test_support::FreshLevel m_level;
    DM m_dm;
    bool m_dialogs_loaded = false;
};

} // namespace

TEST_F(ScoreScreenshotTest, TheCountedBoardReadsOnTheBackdropInsideTheView) {
    if (!m_offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    ASSERT_TRUE(m_dialogs_loaded);
    Engine* e = m_offscreen.engine;
    test_support::ShippedMediaScreen media;
    SG* sg = SG::instance();
    ASSERT_NE(sg, nullptr);
    STAGE_SCORE = 4;
    STAGE_KILLS[1] = 12; // silver: two icons, rating 2
    STAGE_STATS[7] = 2;  // two men
    STAGE_STATS[8] = 1;  // a machine

    auto frame = [&] {
        const bool done = score_it(nullptr, 0.5f);
        test_support::draw_level_frame(sg, e, 0xFF203040);
        return done;
    };
    int frames = 0;
    for (; frames < 2000 && !(STATE == 9 && SCORE_TIMEOUT <= 0 && g_scenario_level.score.fame_gain == 0);
         ++frames)
        ASSERT_FALSE(frame());
    ASSERT_EQ(STATE, 9);
    for (int f = 0; f < 200; ++f) ASSERT_FALSE(frame()); // the caption's flare and the counter's glare settle

    // The boxes: every letter reads on black, and every box lies inside the view.
    std::string all;
    int boxes = 0;
    for (Node* n : sg->world()->m_children) {
        Replica* r = dynamic_cast<Replica*>(n);
        if (!r || r->m_str.empty()) continue;
        ++boxes;
        all += r->m_text + "|";
        for (uint32_t c : letter_colours(r->m_str)) {
            const uint32_t a = c >> 24, red = (c >> 16) & 255, green = (c >> 8) & 255, blue = c & 255;
            EXPECT_GE(a, 0xC0u) << r->m_text;
            EXPECT_GE(std::max({red, green, blue}), 0xB0u) << r->m_text;
        }
        const float half = float(r->m_text_width) / 2;
        EXPECT_LE(std::abs(r->position().x) + half, 400.0f) << r->m_text;
        EXPECT_GE(r->position().y, -300.0f) << r->m_text;
        EXPECT_LE(r->position().y + float(r->m_text_height), 300.0f) << r->m_text;
    }
    EXPECT_GE(boxes, 5) << all;
    // The figures: fame 4, coins 12, and the counter at 120 + 12 x 2 + 40.
    EXPECT_NE(all.find(content_test::shipped_dialog_text(0, 110) + "4@8"), std::string::npos) << all;
    EXPECT_NE(all.find(content_test::shipped_dialog_text(0, 111) + "12@8"), std::string::npos) << all;
    EXPECT_NE(all.find("184"), std::string::npos) << all;

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine_read_pixels(0, px, w, h));
    if (const char* keep = std::getenv("ZARVOLETH_SCORE_SCREENSHOT"); keep && w == 800)
        engine_write_screenshot(keep);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    // The letters light the board's middle band, and the two closing texts their corners.
    EXPECT_GT(lit(px, w, h, 200, 170, 600, 420), 1500);
    EXPECT_GT(lit(px, w, h, 0, 360, 260, 440), 60) << "the exit hint";
    EXPECT_GT(lit(px, w, h, 560, 360, 800, 440), 60) << "the continue prompt";
    STATE = 99;
    EXPECT_TRUE(score_it(nullptr, 0.5f));
    g_physics_body_count = 0;
}

} // namespace score_screenshot_test
