// The arena booth fights' bookkeeping: the standing read from the history (file data, so kept in range),
// the round quota and wave size, the league's rise, the round's history entries and its weapon prize, and
// the turn of the entry places.
#include "scenario/booth.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/character.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/fighter_hooks.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/scene_table.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/video_task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace booth_test {

namespace {

int entries_of(const Profile& p, int type) {
    int n = 0;
    for (const Biography* b : p.m_biography)
        if (b && b->m_type == type) ++n;
    return n;
}

} // namespace

TEST(BoothRules, RoundQuotaFollowsTheTableThenTheRound) {
    const int table[20] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 8};
    for (int round = 0; round < 20; ++round) EXPECT_EQ(booth_round_quota(round), table[round]) << round;
    EXPECT_EQ(booth_round_quota(20), 9);
    EXPECT_EQ(booth_round_quota(31), 20);
    // A round below 0 (a broken history) reads the first entry, not outside the table.
    EXPECT_EQ(booth_round_quota(-5), 1);
}

TEST(BoothRules, WaveSizeGrowsFromOneToThree) {
    const std::vector<std::pair<int, int>> cases = {{0, 1},  {1, 1},  {7, 1},  {13, 1}, {14, 2},
                                                    {19, 2}, {20, 3}, {40, 3}, {-3, 1}};
    for (auto [round, size] : cases) EXPECT_EQ(booth_wave_size(round), size) << round;
}

TEST(BoothRules, StandingComesFromTheNewestEntriesAndStaysInRange) {
    EXPECT_EQ(booth_standing(nullptr), (BoothStanding{0, 0}));
    struct Case {
        std::vector<std::pair<int, int>> entries; // type, value, oldest first
        BoothStanding standing;
    };
    const std::vector<Case> cases = {
        {{}, {0, 0}},
        {{{4, 3}, {4, 6}}, {0, 6}},
        {{{3, 5}, {4, 2}}, {5, 9}},    // a league of 5 asks for round 9 at least
        {{{3, 2}, {4, 12}}, {2, 12}},  // a higher round stays
        {{{4, -7}}, {0, 0}},           // a negative round from the file
        {{{3, -2}, {4, 4}}, {0, 4}},   // a negative league
        {{{3, 55}, {4, 1}}, {10, 19}}, // a league past the top
    };
    for (const Case& c : cases) {
        Profile p;
        for (auto [type, value] : c.entries) p.m_biography.push_back(new Biography(type, value, "", ""));
        EXPECT_EQ(booth_standing(&p), c.standing) << c.entries.size();
    }
}

TEST(BoothRules, LeaguePastNineOnlyAboveRoundNineteen) {
    struct Case {
        BoothStanding before, after;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {0, 1}},     {{0, 1}, {1, 2}},   {{1, 2}, {1, 3}},    {{1, 3}, {2, 4}},
        {{8, 17}, {9, 18}},   {{9, 18}, {9, 19}}, {{9, 19}, {10, 20}}, {{10, 20}, {10, 21}},
        {{10, 40}, {10, 41}}, {{3, 3}, {3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(booth_round_won(c.before), c.after) << c.before.league << " " << c.before.round;
}

TEST(BoothRules, EntryPlacesTakeTurns) {
    int cursor = 0;
    std::vector<int> places;
    for (int i = 0; i < 7; ++i) places.push_back(booth_next_place(cursor));
    EXPECT_EQ(places, (std::vector<int>{3, 4, 5, 3, 4, 5, 3}));
}

class BoothRecordTest : public content_test::ContentTest {};

TEST_F(BoothRecordTest, OnlyWhatChangedIsWritten) {
    Profile p;
    booth_record_round(p, {2, 5}, {2, 4});
    EXPECT_EQ(entries_of(p, 3), 0);
    ASSERT_EQ(entries_of(p, 4), 1);
    EXPECT_EQ(p.last_biography(4, 0)->m_param1, 5);
    booth_record_round(p, {3, 6}, {2, 5});
    ASSERT_EQ(entries_of(p, 3), 1);
    EXPECT_EQ(p.last_biography(3, 0)->m_param1, 3);
    EXPECT_EQ(p.m_weapon_lock, 0u);
}

TEST_F(BoothRecordTest, RoundPrizeIsGivenOnce) {
    struct Case {
        int round, item;
    };
    for (const Case c : {Case{17, 238}, Case{18, 237}, Case{19, 224}, Case{20, 216}}) {
        Profile p;
        const uint64_t bit = uint64_t(1) << (c.item - 198);
        booth_record_round(p, {9, c.round}, {9, c.round - 1});
        EXPECT_TRUE(p.m_weapon_lock & bit) << c.round;
        EXPECT_TRUE(p.has_weapon_entry(c.item)) << c.round;
        EXPECT_EQ(entries_of(p, 5), c.item == 238 ? 1 : 0) << c.round;

        // With the weapon already held nothing more is added.
        const size_t entries = p.m_biography.size();
        booth_record_round(p, {9, c.round}, {9, c.round});
        EXPECT_EQ(p.m_biography.size(), entries) << c.round;
    }
    Profile none;
    booth_record_round(none, {8, 16}, {8, 15});
    booth_record_round(none, {10, 21}, {10, 20});
    EXPECT_EQ(none.m_weapon_lock, 0u);
}

// Scene 170 on a level without its objects: every missing object is an empty link, so the speeches and
// the host's wait pass at once and the round's bookkeeping can be followed step by step.
class BoothSceneTest : public content_test::ContentTest {
  protected:
    BoothSceneTest() {
        m_pm.set_slot(0, new Profile());
        m_pm.activate_slot(0, nullptr);
    }
    Profile& profile() { return *m_pm.get_profile(0); }
    void frame() { scene_booth_host(m_record); }

    test_support::FreshLevel m_fresh;
    Script_ID m_record;
};

TEST_F(BoothSceneTest, ALeagueOfFiveWinsRoundNineAndWritesRoundTen) {
    profile().m_biography.push_back(new Biography(3, 5, "", ""));
    frame();
    EXPECT_TRUE(LEVEL_INIT);
    EXPECT_EQ(INT1, 5);
    EXPECT_EQ(INT2, 9);
    EXPECT_EQ(INT5, 5);
    EXPECT_EQ(INT6, 9);

    m_record.m_step = 4;
    frame();
    EXPECT_EQ(INT3, 4);
    EXPECT_EQ(m_record.m_step, 5);

    m_record.m_step = 6;
    frame();
    EXPECT_EQ(INT2, 10);
    EXPECT_EQ(INT1, 5);
    EXPECT_EQ(m_record.m_step, 7);
    frame();
    EXPECT_EQ(m_record.m_step, 8);
    ASSERT_NE(profile().last_biography(4, 0), nullptr);
    EXPECT_EQ(profile().last_biography(4, 0)->m_param1, 10);
    EXPECT_EQ(profile().last_biography(3, 0)->m_param1, 5);
    EXPECT_EQ(STAGE_POINT, Vec2(0, -500));
}

namespace {
std::vector<Profile*> g_loaded;
// A player file that cannot be loaded: the profile is noted and no machine comes back.
Node* failing_load(const Vec2&, Profile* profile, Node*, bool, bool, int) {
    g_loaded.push_back(profile);
    return nullptr;
}
} // namespace

// The free-for-all on a level without its objects (no booth: its speeches pass at once).
TEST_F(BoothSceneTest, PlayersEnterInTurnEvenWhenTheirMachinesFailToLoad) {
    m_pm.set_slot(1, new Profile());
    m_pm.activate_slot(1, nullptr);
    g_loaded.clear();
    g_fighter_hooks.load_player = failing_load;

    scene_booth_host_multy(m_record); // the build
    m_record.m_step = 1;
    scene_booth_host_multy(m_record);
    EXPECT_EQ(m_record.m_step, 1);
    // The game task prunes the empty row before the next frame.
    g_players.clear();
    scene_booth_host_multy(m_record);
    EXPECT_EQ(m_record.m_step, 2);
    EXPECT_EQ(g_loaded, (std::vector<Profile*>{m_pm.get_profile(0), m_pm.get_profile(1)}));

    // No fighter is left: the fight ends at once with no winner.
    m_record.m_step = 4;
    LIST6.clear();
    scene_booth_host_multy(m_record);
    EXPECT_EQ(m_record.m_step, 5);
    scene_booth_host_multy(m_record);
    EXPECT_EQ(m_record.m_step, 6);
    g_loaded.clear();
}

// Scene 174 and its free-for-all 175: the sun's arena lights from the sun's side, glows more while the
// show runs (0.06 a second, 0.07 in the free-for-all, up to 0.7) and settles back to the configured bloom
// once it closes; the sun body stands over the sky's sun on screen, brightest at midday.
TEST_F(BoothSceneTest, TheSunArenaGlowsUntilTheShowClosesAndItsSunStandsOverTheSky) {
    const struct {
        void (*run)(Script_ID&);
        float rate;
        int closing_step;
    } SCENES[] = {{scene_booth_sun, 0.06f, 7}, {scene_booth_sun_multy, 0.07f, 7}};
    Body* sun = new Body();
    sun->set_shape(0, 0, 10, 10, 0, 0, -1);
    sun->set_id(0x41F90009);
    g_sg->add(sun);
    for (const auto& scene : SCENES) {
        SCOPED_TRACE(scene.rate);
        test_support::FreshLevel::renew();
        sg_reset_level_defaults();
        Script_ID record;
        sun->m_gui = false;
        sun->m_z = 0;
        sun->position() = sun->old_position() = Vec2(0, 0);
        sun->m_brightness = 0;
        DAY_TIME = 15;
        g_sky.sun = Vec2(600, 100);
        g_bloom_opacity = 0.2f;
        const float dt_game = g_game_dt, dt_real = g_real_dt;
        g_game_dt = g_real_dt = 0.5f;

        scene.run(record); // the build and the caption's first frame
        EXPECT_FALSE(AMBIENT_COLOR_TOP);
        EXPECT_TRUE(sun->m_gui);
        EXPECT_EQ(sun->m_z, 1.0f);
        EXPECT_EQ(sun->position(), Vec2(200, -200));
        EXPECT_EQ(sun->old_position(), Vec2(200, -200));
        EXPECT_NEAR(sun->m_brightness, 2.15f * 50000, 1);
        EXPECT_NEAR(g_bloom_opacity, 0.2f + scene.rate * 0.5f, 1e-5f);

        // It glows no further once past 0.7.
        g_bloom_opacity = 0.69f;
        scene.run(record);
        const float top = g_bloom_opacity;
        EXPECT_NEAR(top, 0.69f + scene.rate * 0.5f, 1e-5f);
        scene.run(record);
        EXPECT_EQ(g_bloom_opacity, top);

        // Closing, it falls by the real frame time and stops at the configured bloom.
        record.m_step = scene.closing_step;
        g_bloom_opacity = 0.5f;
        scene.run(record);
        EXPECT_NEAR(g_bloom_opacity, 0.5f - scene.rate * 0.5f, 1e-5f);
        g_bloom_opacity = float(GFX_BLOOM_OPACITY) + 0.01f;
        scene.run(record);
        EXPECT_EQ(g_bloom_opacity, float(GFX_BLOOM_OPACITY));

        g_game_dt = dt_game;
        g_real_dt = dt_real;
    }
    sg_kill(sun);
    sg_reset_level_defaults();
}

} // namespace booth_test
