// The allies that fight beside the player, scene by scene, under the shipped relations of the default
// profile: each scene is run on its level's objects (from the campaign table) until its fight is on, and
// then every ally of the player's side is the player's friend and a foe of every enemy of the player in
// the scene's wave. Where a scene moves its ally into the fight's faction at the fight's start (the
// finale's companion, the tournament's ally), the table looks after that start.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/human.h"
#include "actors/pc.h"
#include "core/character.h"
#include "core/factory.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace allies_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

// The character records these scenes spawn: the GAIAR shaft's companion (1), the tournament's ally and
// host (11, 16, 17) and KELETE's companion (21).
constexpr int CHARACTERS[] = {1, 11, 16, 17, 21};
// The senehirim's scene, whose record at 1 means the companion came to KELETE.
constexpr int SENEHIRIM_SCENE = 280;

struct Row {
    const char* name;
    int scene;
    const char* level;
    int state, step; // where the fight is on
    // The scene's enemies while it fights.
    std::vector<Link>& (*wave)();
    // What the player's side does on the way to the fight: its enemies of an earlier wave beaten, its
    // machine flown to the boss.
    void (*on_the_way)(const Script_ID&);
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.name;
}

std::vector<Link>& list5() {
    return LIST5;
}
std::vector<Link>& list10() {
    return LIST10;
}
void nothing(const Script_ID&) {}
// The factory's boss is of no side; its end brings the last stream, whose machines fight the player.
void boss_beaten(const Script_ID& r) {
    if (r.m_step == 3)
        for (const Link& l : LIST5)
            if (Body* b = as_body(l.get())) b->destroy();
}
// The player's machine beside the finale's boss, as its flight there brings it.
void beside_the_boss(const Script_ID& r) {
    if (r.m_state != 0 || r.m_step != 2 || g_players.empty()) return;
    Body* p = as_body(g_players.front().m_creature.get());
    Body* boss = as_body(LINK7.get());
    if (p && boss) p->position() = p->old_position() = boss->position() + Vec2(-200, 0);
}

const Row ROWS[] = {
    {"TheClimb", 352, "KELETE_tunnel.seria", 0, 3, list10, nothing},
    {"TheFactorysLastStream", 351, "KELETE_firewall.seria", 0, 5, list5, boss_beaten},
    {"TheMillsRobots", 340, "KELETE_fabrica.seria", 1, 2, list5, nothing},
    {"TheClockwork", 320, "KELETE_gate.seria", 0, 2, list5, nothing},
    {"TheGearsHall", 345, "KELETE_clock2.seria", 0, 2, list5, nothing},
    {"TheFinale", 350, "KELETE_finitae.seria", 1, 3, list5, beside_the_boss},
    {"TheShaftsWorms", 203, "GAIAR_post.seria", 0, 2, list5, nothing},
    {"TheTournamentsFirstBout", 250, "KADISH_small.seria", 0, 2, list5, nothing},
};

class AlliesTest : public CutSceneTest, public ::testing::WithParamInterface<Row> {
  protected:
    AlliesTest() : CutSceneTest(GetParam().scene), m_scene(find_scene(GetParam().scene)) {
        g_fighter_hooks.load_player = fresh_machine;
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        Profile shipped;
        m_shipped = load_object(
            &shipped, (std::filesystem::path(ZARVOLETH_DATA) / "Saves/default_profile.seria").string());
        for (int a = 0; a < Profile::FACTIONS; ++a)
            for (int b = 0; b < Profile::FACTIONS; ++b)
                m_profile->m_relations[a][b] = shipped.m_relations[a][b];
        for (int id : CHARACTERS) {
            Character* c = new Character();
            c->m_id = id;
            c->m_name = "c" + std::to_string(id);
            m_profile->m_characters.push_back(c);
        }
        Script_ID* senehirim = new Script_ID();
        senehirim->ID = SENEHIRIM_SCENE;
        senehirim->m_state = 1;
        m_profile->m_scripts.push_back(senehirim);
        m_profile->m_level_file = GetParam().level;
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        lay_out();
        g_current_level = GetParam().level;
        m_record.m_level_id = GetParam().scene;
        g_running_scripts.push_back(&m_record);
    }
    ~AlliesTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_fighter_hooks.load_player = m_load_player;
    }
    // The level's objects where its row places them, and its bounds.
    void lay_out() {
        const CampaignLevel* level = find_campaign_level(GetParam().level);
        ASSERT_NE(level, nullptr);
        for (const CampaignObject& o : level->objects) {
            Body* b = o.class_code == HUMAN_CODE ? new Human() : new Body();
            b->set_shape(o.x, o.y, o.width, o.height, o.density, 0, -1);
            b->m_layer = o.class_code == HUMAN_CODE ? 0 : o.layer;
            b->m_fDensity2 = o.density2;
            b->set_id(o.id);
            sg_add(b, 0);
        }
        LEVEL_HIGHT_X = level->bounds[0], LEVEL_HIGHT_Y = level->bounds[1];
        LEVEL_LOW_X = level->bounds[2], LEVEL_LOW_Y = level->bounds[3];
        for (int i = 0; i < 4; ++i) g_arena_bounds[i] = level->bounds[i];
    }
    void frame() {
        g_physics_body_count = 0;
        m_scene->run(m_record);
        click_through();
        // The announcer's speech, the stage's own dialog, clicked away too.
        if (Dialog* d = stage_dialog())
            for (int guard = 0; d->m_play_state == 1 && guard < 20; ++guard) {
                if (d->m_line_timer <= 0 && !d->show_line()) break;
                d->next(true);
            }
        world()->purge_dead();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    Body* player() { return g_players.empty() ? nullptr : as_body(g_players.front().m_creature.get()); }
    // The player's side but the player.
    std::vector<Body*> allies() {
        std::vector<Body*> out;
        for (const Link& l : LIST6)
            if (Body* b = as_body(l.get()); b && b != player() && !is_a(b, PC_CODE)) out.push_back(b);
        return out;
    }
    // The wave's living enemies of the player.
    std::vector<Body*> enemies() {
        std::vector<Body*> out;
        for (const Link& l : GetParam().wave())
            if (Body* b = as_body(l.get()); b && b->health > 0 && player() && b->is_enemy(player()))
                out.push_back(b);
        return out;
    }

    const SceneEntry* m_scene;
    Profile* m_profile = nullptr;
    bool m_shipped = false;
    DM m_dm;
    Node* (*m_load_player)(const Vec2&, Profile*, Node*, bool, bool, int) = g_fighter_hooks.load_player;
};

} // namespace

TEST_P(AlliesTest, TheAlliesFightTheEnemiesBesideThePlayer) {
    const Row& row = GetParam();
    ASSERT_TRUE(m_shipped) << "the default profile's relations";
    ASSERT_NE(m_scene, nullptr);
    bool on = false;
    for (int i = 0; i < 16 * 90 && !on; ++i) {
        frame();
        row.on_the_way(m_record);
        on = m_record.m_state == row.state && m_record.m_step == row.step && !enemies().empty();
    }
    ASSERT_TRUE(on) << "the fight is on, with an enemy of the player; at " << m_record.m_state << ":"
                    << m_record.m_step;
    const std::vector<Body*> side = allies();
    ASSERT_FALSE(side.empty()) << "an ally beside the player";
    for (Body* ally : side) {
        EXPECT_TRUE(ally->is_friend(player()) && player()->is_friend(ally)) << "the player's friend";
        for (Body* enemy : enemies())
            EXPECT_TRUE(ally->is_enemy(enemy) && enemy->is_enemy(ally)) << "a foe of the player's foes";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, AlliesTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace allies_test
