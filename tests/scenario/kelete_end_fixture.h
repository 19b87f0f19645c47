// A scene of KELETE after the roads meet, run frame by frame by the game task on its level's objects in a
// fresh content world at sixteen frames a second, with the player's profile ("Ilmar", the companion's
// character record) in slot 0: the road out of KADISH, the score screen and the death screens clicked
// on as the player would.
#pragma once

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

namespace kelete_end_test {

inline Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 200, 0, 0, sibling, 0, 0, number);
}

// The road out of KADISH: the senehirim's record at 1 (the companion came) or 0, or no record at all.
enum class Road { companion, alone, no_record };
// How a scene is left: its goal reached, or a death with the paid continue or with the free retry.
enum class Fight { won, died_paid, died_free };

class KeleteEndTest : public content_test::ContentTest {
  protected:
    // The scene of `record` on the level `own` within its bounds; the level's objects stand as small fixed
    // bodies, but for `heavy`, which is given the clockwork key's size and weight.
    KeleteEndTest(const char* own, int record, float hight_x, float hight_y, float low_x, float low_y,
                  int64_t heavy = 0) {
        g_real_dt = g_game_dt = 1.0f / 16;
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        m_profile->m_level_file = own;
        Character* companion = new Character();
        companion->m_id = 21;
        companion->m_name = "c21";
        m_profile->m_characters.push_back(companion);
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        if (const CampaignLevel* level = find_campaign_level(own))
            for (const CampaignObject& o : level->objects)
                m_world.add(o.x, o.y, o.id == heavy ? 60 : 8, 8, o.id == heavy ? 5.0f : 0)->set_id(o.id);
        LEVEL_HIGHT_X = hight_x, LEVEL_HIGHT_Y = hight_y, LEVEL_LOW_X = low_x, LEVEL_LOW_Y = low_y;
        g_current_level = own;
        m_record.ID = record;
        m_record.m_level_id = record;
        g_running_scripts.push_back(&m_record);
    }
    ~KeleteEndTest() override {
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

inline std::ostream& operator<<(std::ostream& out, const Exit& e) {
    return out << e.name;
}

} // namespace kelete_end_test
