// The stand among the gears, frame by frame on its own objects: the ways out (the 80 s held and the score
// screen clicked on, a death with the paid continue, a death with the free retry), each leaving the record
// at its part; never more than four vehicles, the vehicles left when the clock runs out destroyed at
// once; the companion on his road; the gears' plates and first turn.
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

constexpr const char* OWN = "KELETE_clock2.seria";
constexpr const char* NEXT = "KELETE_clock3.seria";

// The road out of KADISH: the senehirim's record at 1 (the companion came) or 0, or no record at all.
enum class Road { companion, alone, no_record };
enum class Fight { won, died_paid, died_free };

class GearsTest : public content_test::ContentTest {
  protected:
    GearsTest() {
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
        LEVEL_HIGHT_X = 1000, LEVEL_HIGHT_Y = 400, LEVEL_LOW_X = -1000, LEVEL_LOW_Y = -800;
        g_current_level = OWN;
        m_record.ID = 345;
        m_record.m_level_id = 345;
        g_running_scripts.push_back(&m_record);
    }
    ~GearsTest() override {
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

class GearsExits : public GearsTest, public ::testing::WithParamInterface<Exit> {};

// The player's machine held at its post, as the player keeps it out of the gears.
TEST_P(GearsExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    EXPECT_EQ(NEXT_LEVEL, NEXT);
    if (e.fight == Fight::won) {
        ASSERT_TRUE(until([&] { return m_record.m_step == 3; }, 16 * 90));
        EXPECT_EQ(click_score_screen(), e.level);
    } else {
        player()->destroy();
        EXPECT_EQ(after_death(e.fight == Fight::died_paid), e.level);
    }
    EXPECT_EQ(m_record.m_state, 0);
}

const Exit EXITS[] = {
    {"TheEightySecondsHeld", Fight::won, NEXT},
    {"ADeathWithThePaidContinue", Fight::died_paid, NEXT},
    {"ADeathWithTheFreeRetry", Fight::died_free, OWN},
};

INSTANTIATE_TEST_SUITE_P(Gears, GearsExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// The stand lasts 80 s of game time whatever is left: never more than four vehicles meanwhile, the next
// 3 s after a spawn or 10 s once three are up; when the clock runs out every vehicle is destroyed at once.
TEST_F(GearsTest, TheStandLastsEightySecondsWithAtMostFourVehicles) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    int frames = 0;
    size_t most = 0;
    ASSERT_TRUE(until(
        [&] {
            most = std::max(most, LIST5.size());
            ++frames;
            return m_record.m_step == 3;
        },
        16 * 90));
    EXPECT_NEAR(float(frames) / 16, 80, 0.5f);
    EXPECT_EQ(most, 4u);
    for (const Link& l : LIST5)
        if (const Body* b = as_body(l.get())) {
            EXPECT_LE(b->health, 0) << "a vehicle outlived the clock";
        }
}

// On the companion's road he stands at his post and becomes the vehicles' draw-order neighbour; the first
// two gears carry ten plates each and every gear has had its first turn.
TEST_F(GearsTest, TheCompanionAndTheGears) {
    road(Road::companion);
    ASSERT_TRUE(at(0, 1));
    EXPECT_EQ(INT4, 1);
    ASSERT_EQ(LIST6.size(), 2u);
    EXPECT_EQ(LINK12.get(), LIST6[1].get());
    EXPECT_FLOAT_EQ(as_body(LIST6[1].get())->health, 350);
    for (size_t gear : {1u, 2u, 3u}) {
        Body* b = as_body(LIST9[gear].get());
        ASSERT_TRUE(b);
        EXPECT_NEAR(b->angle() - b->old_angle(), 0.001f, 1e-5) << gear;
    }
}

} // namespace
