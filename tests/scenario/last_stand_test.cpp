// The last stand, frame by frame on its own objects: the ways out (the two minutes held, then 5 s of game
// time and 5 s of real time to the score screen; a death, whose continue names no level, retries the
// stand); the enemy cap by the level's hour, bounded by the body table; the blur and the volume ramps; the
// world held still while a menu is up.
#include "scenario/scene_table.h"

#include "../content/content_world.h"
#include "../support/answered_question.h"
#include "../support/fresh_level.h"

#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/npc.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/kelete.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "scene/render_state.h"
#include "scene/sound_levels.h"
#include "scene/screen_effects.h"
#include "scenario/last_stand.h"
#include "core/node.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 200, 0, 0, sibling, 0, 0, number);
}

constexpr const char* OWN = "KELETE_clock3.seria";
constexpr const char* NEXT = "KELETE_finitae.seria";

// The road out of KADISH: the senehirim's record at 1 (the companion came) or 0, or no record at all.
enum class Road { companion, alone, no_record };
enum class Fight { won, died_paid, died_free };

class LastStandTest : public content_test::ContentTest {
  protected:
    LastStandTest() {
        g_real_dt = g_game_dt = 1.0f / 16;
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        m_profile->m_level_file = OWN;
        Character* companion = new Character();
        companion->m_id = 21;
        companion->m_name = "c21";
        m_profile->m_characters.push_back(companion);
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        if (const CampaignLevel* level = find_campaign_level(OWN))
            for (const CampaignObject& o : level->objects) m_world.add(o.x, o.y, 8, 8, 0)->set_id(o.id);
        LEVEL_HIGHT_X = 1000, LEVEL_HIGHT_Y = 900, LEVEL_LOW_X = -1000, LEVEL_LOW_Y = -900;
        g_current_level = OWN;
        m_record.ID = 346;
        m_record.m_level_id = 346;
        g_running_scripts.push_back(&m_record);
    }
    ~LastStandTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        CORE_TIMEWRAP = 1;
        g_slowmo_timer = 0;
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
    }
    void road(Road r) {
        if (r == Road::no_record) return;
        Script_ID* senehirim = new Script_ID();
        senehirim->ID = 280;
        senehirim->m_state = r == Road::companion ? 1 : 0;
        m_profile->m_scripts.push_back(senehirim);
    }
    // One frame of the game task: the death sequence or the scene; the veil's caption and ring are taken
    // away as their time would run out.
    void frame() {
        m_task.update();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    template <class F> bool until(F done, int most = 16 * 60) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool at(int state, int step) {
        return until([&] { return m_record.m_state == state && m_record.m_step == step; });
    }
    Body* player() { return as_body(player_creature()); }
    // The score screen clicked on once its board is up; the level it asks for.
    std::string click_score_screen() {
        if (!until([] { return STATE >= 2 && STATE <= 9; })) return "";
        STATE = 99; // as the click on the board's prompt sets it
        until([] { return !CORE_LOAD_LEVEL.empty(); }, 3);
        return CORE_LOAD_LEVEL;
    }
    // After a death: the death text clicked, or the question after the third death held on with Enter; the
    // level asked for.
    std::string after_death(bool paid) {
        if (!until([] { return PLAYER_DEATH != 0; })) return "no death";
        if (paid) {
            m_profile->m_coins = "ABCDEFGHIJKL";
            g_death_count = 2;
        }
        frame();
        for (int i = 0; i < 8 && CORE_LOAD_LEVEL.empty(); ++i) {
            if (STATE == 2) g_key_enter = true;
            if (STATE == 1 && !g_death_text.is_null()) STATE = 99; // as the click on the death text sets it
            frame();
        }
        g_key_enter = false;
        return CORE_LOAD_LEVEL;
    }

    float m_real_dt = g_real_dt, m_game_dt = g_game_dt;
    Script_ID m_record;
    GameTask m_task;
    DM m_dm; // a store without the shipped lines: every speech passes at once
    test_support::AnsweredQuestion m_death_question{0, 124};
    test_support::FreshLevel m_fresh;
};

struct Exit {
    const char* name;
    Fight fight;
    const char* level; // the level asked for
};

std::ostream& operator<<(std::ostream& out, const Exit& e) {
    return out << e.name;
}

class LastStandExits : public LastStandTest, public ::testing::WithParamInterface<Exit> {};

// The player's machine is held at its post meanwhile, as the player keeps it on the turning ground.
TEST_P(LastStandExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    EXPECT_EQ(NEXT_LEVEL, "");
    if (e.fight == Fight::won) {
        int frames = 0;
        ASSERT_TRUE(until([&] { return ++frames && m_record.m_step == 3; }, 16 * 130));
        EXPECT_NEAR(float(frames) / 16, 120, 0.5f);
        frames = 0;
        ASSERT_TRUE(until([&] { return ++frames && m_record.m_step == 4; }, 16 * 10));
        EXPECT_NEAR(float(frames) / 16, 5, 0.2f);
        EXPECT_FALSE(g_screen_effects.empty()) << "the vortex at the centre";
        EXPECT_EQ(click_score_screen(), e.level);
    } else {
        player()->destroy();
        EXPECT_EQ(after_death(e.fight == Fight::died_paid), e.level);
    }
    EXPECT_EQ(m_record.m_state, 0);
}

const Exit EXITS[] = {
    {"TheTwoMinutesHeld", Fight::won, NEXT},
    {"ADeathWithCoinsRetriesTheStand", Fight::died_paid, OWN},
    {"ADeathWithTheFreeRetry", Fight::died_free, OWN},
};

INSTANTIATE_TEST_SUITE_P(LastStand, LastStandExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// Three of each kind at hour 0 and three more each hour; a day running fast stops at what the body table
// holds, and a broken hour counts as 0.
TEST(LastStandCap, ThreeAnHourBoundedByTheBodyTable) {
    const struct {
        float hour;
        int cap;
    } cases[] = {{0, 3}, {0.5f, 5}, {1, 6}, {2, 9}, {18.9f, 60}, {23.9f, 60}, {1e9f, 60}, {-2, 3}, {NAN, 3}};
    for (const auto& c : cases) EXPECT_EQ(last_stand_cap(c.hour), c.cap) << c.hour;
    EXPECT_TRUE(room_for_enemy(0));
    EXPECT_TRUE(room_for_enemy(PHYSICS_BUFFER_SIZE - BODIES_PER_ENEMY));
    EXPECT_FALSE(room_for_enemy(PHYSICS_BUFFER_SIZE - BODIES_PER_ENEMY + 1));
}

// In the stand each list stays within the cap of the level's hour as the day runs on.
TEST_F(LastStandTest, TheListsKeepToTheCapOfTheHour) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    size_t most = 0;
    for (int i = 0; i < 16 * 100; ++i) {
        DAY_TIME = float(i) / (16 * 50); // two hours over the hundred seconds
        frame();
        EXPECT_LE(LIST10.size(), size_t(last_stand_cap(DAY_TIME)));
        EXPECT_LE(LIST5.size(), size_t(last_stand_cap(DAY_TIME)));
        most = std::max({most, LIST10.size(), LIST5.size()});
    }
    EXPECT_GT(most, 3u) << "the cap grew with the hours";
}

// The blur rises by 0.009 a second to 1 and is the frame's blur level; the wind rises to full over the two
// minutes; a menu holds the blur and the turning bodies; after the clock the volumes fade by 0.25 a second.
TEST_F(LastStandTest, TheBlurAndTheVolumeRamps) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    const float blur_at_start = FLOAT4;
    for (int i = 0; i < 16 * 10; ++i) frame();
    EXPECT_NEAR(FLOAT4 - blur_at_start, 0.09f, 0.002f);
    EXPECT_FLOAT_EQ(g_blur_level, FLOAT4);
    EXPECT_NEAR(EXTRA_VOLUME, 10.0f / 120, 0.01f);
    Body* a = as_body(LIST9[2].get());
    ASSERT_TRUE(a);
    const float blur = FLOAT4, turn = a->old_angle();
    g_menu_mode = true;
    for (int i = 0; i < 16; ++i) frame();
    g_menu_mode = false;
    EXPECT_FLOAT_EQ(FLOAT4, blur);
    EXPECT_FLOAT_EQ(a->old_angle(), turn);
    for (int i = 0; i < 16 * 102; ++i) frame();
    EXPECT_FLOAT_EQ(FLOAT4, 1) << "full after about 111 s";
    ASSERT_TRUE(until([&] { return m_record.m_step == 3; }, 16 * 30));
    const float effects = g_effect_volume;
    for (int i = 0; i < 16; ++i) frame();
    EXPECT_NEAR(effects - g_effect_volume, std::min(effects, 0.25f), 0.02f);
}

} // namespace
