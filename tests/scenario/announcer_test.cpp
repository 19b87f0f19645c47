// The announcer's speeches from the pilot's history, the odometer wheels, the exit arrow and the small
// pieces beside them.
#include "scenario/announcer.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "actors/engine_services.h"
#include "actors/human.h"
#include "core/stage.h"
#include "scenario/players.h"
#include "scene/screen_effects.h"
#include "ui/dm.h"
#include "ui/markup_escape.h"
#include "ui/replica.h"
#include "scenario/profile_slots.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace announcer_test {

namespace {

class AnnouncerTest : public content_test::ContentTest {
  protected:
    AnnouncerTest() {
        m_pc = player(0, 0);
        g_players.push_back(PlayerRow{});
        g_players.back().m_creature.set(m_pc);
    }
    void entry(int type, int value, const char* text) {
        m_profile->m_biography.push_back(new Biography(type, value, "", text));
    }

    test_support::FreshLevel m_fresh;
    PC* m_pc = nullptr;
};

} // namespace

TEST_F(AnnouncerTest, APilotWithoutHistoryGetsThreeLinesAndTheTypedNameStaysText) {
    m_profile->m_name = "Ka{sound=boom}~";
    m_profile->m_taunt = "Run {away}";
    m_profile->m_taunt_type = 1;
    ScriptedDraws draws;
    for (double v : {0.0, 1.0, 2.0, 3.0}) draws.push(v); // the dialog's id, r1, r2, the greeting
    Dialog* d = announce_player(0, false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(STAGE_DIALOG.get(), d);
    EXPECT_EQ(d->m_lines,
              (std::vector<std::string>{"T2.23", "T2.25Ka(sound=boom)-{sound=crowd_medium_win_01} Run (away)",
                                        "T1.44 "}));
}

TEST_F(AnnouncerTest, TheHistoryGivesRankRoundHomeAndDeedsAndAnotherPlayerIsHandedOver) {
    m_profile->m_name = "Ash";
    entry(3, 2, "Veteran.");
    entry(4, 5, "");
    entry(9, 0, "From the hills.");
    entry(5, 0, "A"); // the third newest deed ends the list with an empty line
    entry(5, 1, "B");
    entry(5, 1, "C");
    g_players.push_back(PlayerRow{}); // a second player follows
    ScriptedDraws draws;
    for (double v : {0.0, 3.0, 0.0, 0.0, 2.0})
        draws.push(v); // id, r1 (3 + 0: no lead), r2, greeting, hand-over
    Dialog* d = announce_player(0, true);
    ASSERT_NE(d, nullptr);
    const std::string m = "{monoring=}";
    EXPECT_EQ(d->m_lines, (std::vector<std::string>{
                              "T2.20" + m,
                              "Ash{sound=crowd_medium_win_01} " + m,
                              "T1.95 Veteran. T1.945T1.96 From the hills. " + m,
                              "C " + m,
                              "B " + m,
                              m,
                              "T2.29" + m,
                          }));

    // A newest deed of no worth: one line of the no-deeds kind, chosen by r2.
    entry(5, 0, "D");
    g_players.resize(1);
    ScriptedDraws again;
    for (double v : {0.0, 0.0, 4.0, 0.0}) again.push(v);
    Dialog* e = announce_player(0, false);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_lines.size(), 4u);
    EXPECT_EQ(e->m_lines[3], "T2.44");
}

TEST_F(AnnouncerTest, AFightIsAnnouncedOnlyForAPilotWithAProfile) {
    STAGE_DIALOG = std::make_unique<Dialog>();
    Body* machine = m_world.add(0, 0, 20, 20, 1);
    EXPECT_EQ(announce_fight(machine, false), nullptr);
    EXPECT_EQ(STAGE_DIALOG.get(), nullptr) << "the old dialog is deleted anyway";
    m_profile->m_name = "Ash";
    ScriptedDraws draws;
    for (double v : {0.0, 1.0, 3.0}) draws.push(v); // the dialog's id, the call to arms, no lead
    Dialog* d = announce_fight(m_pc, false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_lines, (std::vector<std::string>{"T2.37", "Ash! {sound=crowd_arena_win_01}"}));
    EXPECT_EQ(STAGE_DIALOG.get(), d);
}

namespace {

// The value the wheels show (digit b of "sab"), units first; -1 for a wheel off the cycle.
int shown(const std::vector<Link>& wheels, size_t count) {
    int value = 0, unit = 1;
    for (size_t w = 0; w < count; ++w) {
        const std::string& name = as_body(wheels[w].get())->m_animationname;
        if (name.size() != 3 || name[0] != 's') return -1;
        value += (name[2] - '0') * unit;
        unit *= 10;
    }
    return value;
}

} // namespace

TEST_F(AnnouncerTest, TheWheelsRollOneStepAtATimeToTheValue) {
    struct Case {
        int value;
        int wheels;
        bool forward;
        int shows; // after the rolls have settled; -2: the top wheel never settles
    } cases[] = {
        {123456, 5, true, 99999}, {-5, 5, true, 0},   {4207, 5, false, 4207},
        {42, 6, true, 42},        {345, 2, true, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<Link> wheels;
        for (int w = 0; w < c.wheels; ++w) {
            Body* b = m_world.add(float(20 * w), 0, 16, 24, 0);
            b->m_animationname = "s12"; // every wheel shows 2
            wheels.emplace_back(b);
        }
        int steps = 0;
        bool settled = false;
        for (; steps < 40 && !settled; ++steps) {
            digit_roll(c.value, wheels, c.forward);
            settled = true;
            for (Link& l : wheels) {
                Body* b = as_body(l.get());
                if (b->m_animation_speed != 0) settled = false;
                EXPECT_TRUE(b->m_animation_speed == 0 || b->m_animation_speed == 25);
                b->m_animation_speed = 0; // the roll has played
            }
        }
        if (c.shows == -2) {
            EXPECT_FALSE(settled) << "34 tens have no digit: the tens wheel rolls on";
            EXPECT_EQ(as_body(wheels[0].get())->m_animationname, "s45");
        } else {
            EXPECT_TRUE(settled);
            EXPECT_EQ(shown(wheels, size_t(std::min(c.wheels, 5))), c.shows);
        }
        if (c.wheels == 6) {
            EXPECT_EQ(as_body(wheels[5].get())->m_animationname, "s12") << "a sixth wheel stays";
        }
    }

    // One step each way from 0, a wheel still rolling waits, a name off the cycle stays.
    Body* w = m_world.add(0, 0, 16, 24, 0);
    std::vector<Link> one{Link(w)};
    w->m_animationname = "s90";
    digit_roll(9, one, true);
    EXPECT_EQ(w->m_animationname, "s01");
    digit_roll(9, one, false);
    EXPECT_EQ(w->m_animationname, "s01") << "still rolling";
    w->m_animation_speed = 0;
    w->m_animationname = "s90";
    digit_roll(8, one, false);
    EXPECT_EQ(w->m_animationname, "s89");
    w->m_animation_speed = 0;
    w->m_animationname = "odd";
    digit_roll(3, one, true);
    EXPECT_EQ(w->m_animationname, "odd");
    EXPECT_EQ(w->m_animation_speed, 25);
}

TEST_F(AnnouncerTest, TheExitArrowTurnsInPlaceAndGoes) {
    constexpr float PI = std::numbers::pi_v<float>;
    transarrow(0);
    Body* arrow = as_body(LINK4.get());
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->m_gui);
    EXPECT_EQ(arrow->m_animationname, "transarrow");
    EXPECT_EQ(arrow->position().x, 300);
    EXPECT_EQ(arrow->angle(), 0);
    arrow->position() = Vec2(1, 1);
    transarrow(7); // any other value points right as well: nothing changes
    EXPECT_EQ(LINK4.get(), arrow);
    EXPECT_EQ(arrow->position().x, 1);
    transarrow(3);
    EXPECT_EQ(LINK4.get(), arrow) << "the same arrow turns";
    EXPECT_FLOAT_EQ(arrow->angle(), 3 * PI / 2);
    EXPECT_EQ(arrow->position().x, 0);
    EXPECT_EQ(arrow->position().y, 200);
    remove_transarrow();
    EXPECT_TRUE(LINK4.is_null());
    EXPECT_EQ(arrow->m_active, -1) << "killed";
}

TEST_F(AnnouncerTest, SmallPieces) {
    // The point form of a screen effect: a, b, 0, c, d into level, remaining, age, spare, radius.
    const EffectRecord vortex(Vec2(5, -7), 5, 0, 4.0f, 0.5f, 60);
    EXPECT_EQ(vortex.kind, 5);
    EXPECT_EQ(vortex.position.x, 5);
    EXPECT_EQ(vortex.position.y, -7);
    EXPECT_TRUE(vortex.body.is_null());
    EXPECT_EQ(vortex.level, nullptr);
    EXPECT_EQ(vortex.remaining, 4.0f);
    EXPECT_EQ(vortex.age, 0);
    EXPECT_EQ(vortex.spare, 0.5f);
    EXPECT_EQ(vortex.radius, 60);

    EXPECT_EQ(escape_markup("a{b}~c"), "a(b)-c");
    // The profile card shows a typed tag as text too.
    m_profile->m_name = "Ka{sound=boom}";
    m_profile->m_taunt = "{scale=40}";
    m_profile->m_taunt_type = 1;
    Replica* card = profile_card_text(m_profile, Vec2(0, 0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->m_text.find("{sound=boom}"), std::string::npos);
    EXPECT_EQ(card->m_text.find("{scale=40}"), std::string::npos);
    EXPECT_NE(card->m_text.find("Ka(sound=boom)"), std::string::npos);
    EXPECT_EQ(escape_markup("plain @ text"), "plain @ text");

    // A figure dressed as a character: only a human figure.
    Body* plain = m_world.add(0, 0, 10, 10, 1);
    EXPECT_EQ(find_human_set_character(plain->m_iId, 1), nullptr);
    EXPECT_EQ(find_human_set_character(987654321, 1), nullptr);
}

} // namespace announcer_test
