// The HUD: digit markup, the counter line's forms, the gong text, the clock, the fame meter and the boss's
// health bar.
#include "core/kernel.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scene/distortion_mesh.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "ui/hud.h"
#include "ui/replica.h"
#include "overlays_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace hud_test {

using namespace ui_test;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Reads an empty link and a killed object alike as null. A killed node can still be reached
// through its link for a while, with m_active at -1, so testing the link for null alone would take
// a dead object for a shown one.
Body* live(const Link& link) {
    Node* n = link.get();
    return n && n->m_active >= 0 ? as_body(n) : nullptr;
}

Replica* counter() {
    return dynamic_cast<Replica*>(live(g_hud_counter));
}

// The search resumes one character after the last hit, so overlapping hits would count too: "aa"
// is found twice in "aaa". The markup pieces and single marks looked for here cannot overlap
// themselves.
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The overlay world with the meter's liquid mesh and a coin sprite of 40 pixels.
struct HudWorld {
    // Declared before the resources, so its temporary directory exists when the constructor writes
    // hud.script there, and it is destroyed after them.
    OverlayWorld w;
    std::unique_ptr<ResourceManager> resources;
    HudWorld() {
        w.text.dir.write("hud.script",
                         "Texture \"t\" { filename = \"t.png\" }\n"
                         "Distortion \"monometer_solo_red\" { texture = \"t\" rect = 0, 0, 20, 100 "
                         "mesh = 10, 50 }\n");
        resources = std::make_unique<ResourceManager>("hud.script");
        g_resources = resources.get();
        // The step behind the expected numbers of the meter test: at 0.02 s a call the level rises
        // by 0.06 toward a goal of 30, and the body slides 1.8 down.
        g_game_dt = 0.02f;
    }
    // Runs before the members are destroyed, so the mesh pointer and the target link are emptied
    // while the resources and the level are still alive. Otherwise the next test would start with
    // a pointer into a resource manager that is gone.
    ~HudWorld() {
        g_meter_mesh = nullptr;
        g_meter_target.set(nullptr);
    }
};

} // namespace

// Up to seven digits without leading zeros; a number of eight digits or more shows its last six (the
// millions' place holds more than one digit and is left out).
TEST(DigitsMarkup, WritesUpToSevenDigitsOfANonNegativeNumber) {
    const struct {
        int n;
        std::string digits;
    } cases[] = {{-3, ""},
                 {0, "0"},
                 {105, "105"},
                 {1000000, "1000000"},
                 {9999999, "9999999"},
                 {12345678, "345678"},
                 {10000000, "000000"}};
    for (const auto& c : cases) {
        // Starts with a character of its own to show that the digits are appended and the text
        // before them is kept: 105 gives x followed by the sprites of 1, 0 and 5, and -3 leaves x
        // alone.
        std::string text = "x";
        digits_markup(text, c.n);
        std::string want = "x";
        for (char d : c.digits) want += std::string("{sprite=ziber_") + d + "}";
        EXPECT_EQ(text, want) << c.n;
    }
}

// The return value tells whether the counter is done: false while something is left to count, true
// at zero, when the line is removed. In between, the same box is reused and its text rewritten, so
// the glare markup has to vanish on a call with an unchanged count and return when 3 becomes 2.
TEST(HudCounter, WritesTheIconPerCountAndGlaresOnlyOnAChange) {
    HudWorld h;
    EXPECT_FALSE(show_counter(3, "{sprite=pic_melka_sprite}", "", -9122524));
    Replica* box = counter();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(count_of(box->m_text, "{sprite=pic_melka_sprite} "), 3);
    EXPECT_EQ(box->position().y, -290);
    EXPECT_EQ(box->m_opacity, 0.5f);
    EXPECT_NE(box->m_text.find("{color=-9122524}@5"), std::string::npos);
    EXPECT_NE(box->m_text.find("{glare=1}{glare_ex=50}"), std::string::npos);
    EXPECT_FALSE(show_counter(3, "{sprite=pic_melka_sprite}", "", -9122524));
    EXPECT_EQ(counter(), box);
    EXPECT_EQ(box->m_text.find("{glare="), std::string::npos);
    // Without an icon the mark is the character 127, one for each count. The change from 3 to 2
    // also brings the glare back.
    EXPECT_FALSE(show_counter(2, nullptr, "", -9122524));
    EXPECT_EQ(count_of(box->m_text, std::string(1, char(127))), 2);
    EXPECT_NE(box->m_text.find("{glare=1}"), std::string::npos);
    EXPECT_TRUE(show_counter(0, nullptr, "", 0));
    EXPECT_EQ(counter(), nullptr);
    // Nothing shown at all: still done.
    EXPECT_TRUE(show_counter(0, nullptr, "", 0));
}

// The marks stand for goal minus score: 5 - 2 = 3. When the score reaches the goal nothing is
// missing, so the call returns true and takes the line away. This form stands at y = -270, twenty
// below the plain counter.
TEST(HudCounter, TheScoreFormCountsWhatIsMissingToTheGoal) {
    HudWorld h;
    STAGE_SCORE = 2;
    EXPECT_FALSE(show_counter_small(5, "pts", -1));
    ASSERT_NE(counter(), nullptr);
    EXPECT_EQ(count_of(counter()->m_text, std::string(1, char(127))), 3);
    EXPECT_EQ(counter()->position().y, -270);
    STAGE_SCORE = 5;
    EXPECT_TRUE(show_counter_small(5, "pts", -1));
    EXPECT_EQ(counter(), nullptr);
}

TEST(HudCounter, OpponentCoinsLightFromTheRightAsOpponentsFall) {
    HudWorld h;
    STAGE_DEFEATED = 0;
    EXPECT_FALSE(show_opponent_coins(5, "left", int(0xFF74CD24)));
    Replica* box = counter();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->m_children.size(), 5u);
    float lo = 1e9f, hi = -1e9f;
    for (Node* c : box->m_children) {
        EXPECT_EQ(as_body(c)->m_shading, 0.3f);
        lo = std::min(lo, as_body(c)->position().x);
        hi = std::max(hi, as_body(c)->position().x);
    }
    // No coin sprites here: every coin is 24 wide and the row is centred.
    EXPECT_NEAR(lo, -48, 1e-3f);
    // Five coins of width 24 have their centres at -48, -24, 0, 24 and 48, so the outer ones lie
    // (5 - 1) * 24 / 2 = 48 from the middle.
    EXPECT_NEAR(hi, 48, 1e-3f);
    // Two fallen of five light the coins at 24 and 48. Both have a positive x, while a row lit
    // from the left would fail the check below. The coins are relit in place, since the box from
    // the first call is still the one looked at.
    STAGE_DEFEATED = 2;
    EXPECT_FALSE(show_opponent_coins(5, "left", int(0xFF74CD24)));
    int lit = 0;
    for (Node* c : box->m_children)
        if (as_body(c)->m_shading == 1.0f) {
            ++lit;
            EXPECT_GT(as_body(c)->position().x, 0);
        }
    EXPECT_EQ(lit, 2);
    STAGE_DEFEATED = 5;
    EXPECT_TRUE(show_opponent_coins(5, "left", int(0xFF74CD24)));
    EXPECT_EQ(counter(), nullptr);
    STAGE_DEFEATED = 0;
}

// The scale is cut, not rounded, so 6.9 is written as 6. An empty text is refused with false and
// makes no object.
TEST(HudGong, TruncatesTheScaleAndReplacesTheLastText) {
    HudWorld h;
    EXPECT_FALSE(show_gong_text("", -1, 6.9f));
    EXPECT_EQ(live(g_highlight_text), nullptr);
    EXPECT_TRUE(show_gong_text("Win", -5434841, 6.9f));
    Replica* first = dynamic_cast<Replica*>(live(g_highlight_text));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_text, "{scale=6}{color=-5434841}Win");
    EXPECT_TRUE(show_gong_text("Again", -1, 1));
    // The replaced text is only marked dead at this point, which is why the old pointer may still
    // be read here.
    EXPECT_EQ(first->m_active, -1);
}

TEST(HudClock, TicksLouderAndRingsTheBellOnceAtTheEnd) {
    HudWorld h;
    EXPECT_FALSE(show_clock(50, "time", -9122524));
    ASSERT_NE(counter(), nullptr);
    EXPECT_EQ(TIMER, 50);
    EXPECT_EQ(g_clock_tick_volume, 1.0f);
    for (int i = 1; i <= 5; ++i) EXPECT_NE(live(g_hud_gauge[i]), nullptr) << i;
    // 20 s of game time in one frame: f = 0.6.
    g_game_dt = 0;
    // With a game step of 0 the call takes nothing off the timer, so the fraction left is exactly
    // 30 / 50 = 0.6 and the volume is 2 - 2 * 0.7746 = 0.451.
    TIMER = 30;
    EXPECT_FALSE(show_clock(50, "time", -9122524));
    EXPECT_NEAR(g_clock_tick_volume, 2 - 2 * std::sqrt(0.6f), 1e-4f);
    EXPECT_NEAR(g_clock_tick_volume, 0.451f, 1e-3f);
    EXPECT_NEAR(g_clock_tick_pitch, 0.919f, 1e-3f);
    EXPECT_NEAR(live(g_hud_gauge[3])->angle(), PI / 2, 1e-4f);
    // Down toward the end: the bell in the first frame under 0.1 s.
    TIMER = 0.3f;
    // Each call takes its step off first and then looks at what is left: 0.3 becomes 0.18 (volume
    // -1), then 0.06 (under 0.1, the bell, volume -2), then less than zero, which ends the clock
    // with TIMER held at 0.
    g_game_dt = 0.12f;
    EXPECT_FALSE(show_clock(50, "time", -1));
    EXPECT_EQ(g_clock_tick_volume, -1.0f);
    EXPECT_FALSE(show_clock(50, "time", -1));
    EXPECT_EQ(g_clock_tick_volume, -2.0f);
    EXPECT_EQ(g_clock_tick_pitch, 1.5f);
    EXPECT_TRUE(show_clock(50, "time", -1));
    EXPECT_EQ(counter(), nullptr);
    EXPECT_EQ(TIMER, 0);
    // The rings stay after the time ran out.
    EXPECT_NE(live(g_hud_gauge[2]), nullptr);
}

// A time of zero or less is done before any line is made. In the second half 0.2 - 0.3 falls below
// zero in one step, so the values 0.18 and 0.06 of the test above have no counterpart and the
// volume keeps its starting 1.
TEST(HudClock, AJumpStraightToZeroRingsNoBellAndNoTimeEndsAtOnce) {
    HudWorld h;
    EXPECT_TRUE(show_clock(0, "time", -1));
    EXPECT_TRUE(show_clock(-2, "time", -1));
    EXPECT_EQ(counter(), nullptr);
    EXPECT_FALSE(show_clock(10, "time", -1));
    g_game_dt = 0.3f;
    TIMER = 0.2f;
    EXPECT_TRUE(show_clock(10, "time", -1));
    EXPECT_EQ(g_clock_tick_volume, 1.0f) << "neither the bell nor the stop ran before the end";
}

TEST(HudClock, ShownAfterAnotherFormRunsWithoutItsMissingPieces) {
    HudWorld h;
    EXPECT_FALSE(show_counter(2, nullptr, "", -1));
    // The counter line stands, so the clock runs on it: no rings, no hands.
    TIMER = 5;
    EXPECT_FALSE(show_clock(10, "time", -1));
    EXPECT_FALSE(show_clock(10, "time", -1));
    EXPECT_FALSE(show_clock(10, "time", -1));
    // A clock that had started afresh would have put TIMER at 10. It is below 5, so the clock went
    // on from the time it found.
    EXPECT_LT(TIMER, 5);
}

// The first call only builds the meter and its target; the liquid mesh is there from the second
// call on. The level then follows the reward, not the goal, and the end is decided by the reward
// as well.
TEST(HudMeter, FillsTowardTheRewardAndEndsAtTheGoal) {
    HudWorld h;
    STAGE_REWARD = 10;
    EXPECT_FALSE(show_meter(30, "monometer_solo"));
    Body* body = live(g_hud_gauge[0]);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->position().y, -290);
    EXPECT_EQ(g_meter_target.get(), body);
    EXPECT_FALSE(show_meter(30, "monometer_solo"));
    ASSERT_NE(g_meter_mesh, nullptr);
    EXPECT_NEAR(g_meter_level, 0.02f * 30 * 0.1f, 1e-5f);
    EXPECT_NEAR(body->position().y, -290 + 90 * 0.02f, 1e-4f);
    // More than enough calls for both movements: the level needs about 10 / 0.06 = 167 and the
    // slide from -290 to -220 about 70 / 1.8 = 39. Past that, both must stay exactly on their
    // ends.
    for (int i = 0; i < 1000; ++i) show_meter(30, "monometer_solo");
    EXPECT_EQ(g_meter_level, 10);
    EXPECT_EQ(body->position().y, -220);
    // Above the surface the rows gather at the surface line; the bottom row stays on the grid.
    float dx = 0, dy = 0;
    g_meter_mesh->get_displacement(0, 49, &dx, &dy, 2);
    EXPECT_NEAR(dy, 50, 1e-3f);
    STAGE_REWARD = 35;
    // Ends at once although the drawn level is only 10. The goal is taken off the reward and the
    // surplus is kept: 35 - 30 = 5.
    EXPECT_TRUE(show_meter(30, "monometer_solo"));
    EXPECT_EQ(STAGE_REWARD, 5);
    for (const Link& l : g_hud_gauge) EXPECT_EQ(live(l), nullptr);
    STAGE_REWARD = 0;
}

// The call that builds the meter returns false whatever the reward is, so a caller needs a second
// call to see the end and to have the 30 taken off.
TEST(HudMeter, AGoalAlreadyReachedEndsOnTheSecondCall) {
    HudWorld h;
    STAGE_REWARD = 35;
    EXPECT_FALSE(show_meter(30, "monometer_solo"));
    EXPECT_TRUE(show_meter(30, "monometer_solo"));
    EXPECT_EQ(STAGE_REWARD, 5);
    STAGE_REWARD = 0;
}

TEST(HudExtraHpBar, NeedsABodyAndReplacesTheOldBar) {
    HudWorld h;
    EXPECT_FALSE(show_extra_hp_bar(nullptr));
    Body boss;
    EXPECT_TRUE(show_extra_hp_bar(&boss));
    Body* decor = live(g_extra_hp_bar[1]);
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->m_children.size(), 3u);
    EXPECT_NE(live(g_extra_hp_bar[2]), nullptr);
    EXPECT_NE(live(g_extra_hp_bar[3]), nullptr);
    // A null body is refused before the old bar is touched, so the bar on screen stays. Only a
    // call with a body replaces it.
    EXPECT_FALSE(show_extra_hp_bar(nullptr));
    EXPECT_EQ(live(g_extra_hp_bar[1]), decor);
    EXPECT_TRUE(show_extra_hp_bar(&boss));
    EXPECT_EQ(decor->m_active, -1);
    // The boss is a local of this test, so the bar is taken down while the body still exists.
    kill_extra_hp_bar();
    EXPECT_EQ(g_extra_hp_bar[0].get(), nullptr);
}

TEST(HudList, ClearKillsEveryHudObject) {
    HudWorld h;
    for (int i = 0; i < 3; ++i) {
        Body* b = new Body();
        b->set_shape(0, 0, 10, 10, 0, 0, -1);
        ASSERT_TRUE(SG::instance()->add(b));
        g_hud_list.emplace_back(b);
    }
    // Taken before the call, because clear_hud empties the list as well as killing its objects.
    Node* first = g_hud_list.front().get();
    clear_hud();
    EXPECT_TRUE(g_hud_list.empty());
    EXPECT_EQ(first->m_active, -1);
}

} // namespace hud_test
