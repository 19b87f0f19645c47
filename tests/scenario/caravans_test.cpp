// GAIAR's caravan scenes on their levels' objects, run by the game task frame by frame: the caravan
// defence (501), the burned post (205) and the carts in the bay (500). Their exits: a death with the free
// retry and with the paid continue, a part a scene does not have, and the ways each stage moves on; the
// burned post's newcomers come only once the meter is full; the bay's structure falls after the twelfth saw.
#include "scenario/scene_table.h"

#include "../content/content_world.h"
#include "../support/answered_question.h"
#include "../support/fresh_level.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/level_objects.h"
#include "scenario/stage.h"
#include "scene/level_keys.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <string>

namespace caravans_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

const char* level_of(int scene) {
    switch (scene) {
    case 205:
        return "GAIAR_invasion.seria";
    case 500:
        return "GAIAR_bay.seria";
    default:
        return "GAIAR_caravan.seria";
    }
}

} // namespace

class CaravansTest : public content_test::ContentTest {
  protected:
    CaravansTest() {
        g_real_dt = g_game_dt = 1.0f / 16;
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        m_profile->m_name = "Ragnar";
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        for (int id : {1, 2, 3, 9, 18}) {
            Character* c = new Character();
            c->m_id = id;
            m_profile->m_characters.push_back(c);
        }
    }
    ~CaravansTest() override {
        g_running_scripts.clear();
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        g_current_level.clear();
        g_death_count = 0;
        CORE_TIMEWRAP = 1;
        leave_menu(nullptr);
    }

    // The scene's level: its objects where its row places them, and the record at its part.
    void enter(int scene, int state) {
        g_current_level = level_of(scene);
        m_profile->m_level_file = level_of(scene);
        const CampaignLevel* level = find_campaign_level(level_of(scene));
        ASSERT_NE(level, nullptr);
        for (const CampaignObject& o : level->objects) {
            Body* b = m_world.add(o.x, o.y, o.width, o.height, o.density);
            b->set_id(o.id);
        }
        m_record.ID = scene;
        m_record.m_level_id = scene;
        m_record.m_state = state;
        g_running_scripts.assign(1, &m_record);
    }
    // One frame of the game task: the death sequence or the scene. A caption's text and ring on the glass
    // overlay live out their time with the physics, which this world does not step: they go at once.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_task.update();
            for (int piece : {1, 2}) {
                if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
                g_glass_overlay[piece].set(nullptr);
            }
        }
    }
    PC* player() {
        return g_players.empty() ? nullptr : dynamic_cast<PC*>(g_players.front().m_creature.get());
    }

    // The player dies; the death text shows, then a click on it (the free retry) or, after two deaths
    // in a row with more than ten coins, Enter at the question (the paid continue). The level asked.
    std::string die(bool paid) {
        if (paid) {
            g_death_count = 2;
            m_profile->m_coins = std::string(12, 'A');
        }
        if (PC* pc = player()) pc->destroy();
        frames(2);
        EXPECT_EQ(STATE, paid ? 2 : 1);
        if (paid) {
            g_key_enter = true;
            frames(2);
            g_key_enter = false;
        } else {
            STATE = 99; // the click on the death text
            frames(1);
        }
        return CORE_LOAD_LEVEL;
    }

    float m_real_dt = g_real_dt, m_game_dt = g_game_dt;
    Script_ID m_record;
    Profile* m_profile = nullptr;
    GameTask m_task;
    test_support::FreshLevel m_fresh;
};

enum class Event { builds_only, free_retry, paid_continue, own_file_continue };
struct Exit {
    int scene, state;
    Event event;
    int state_after;
    const char* asked;
};

class CaravanExits : public CaravansTest, public ::testing::WithParamInterface<Exit> {};

// Each scene's exits by its saved part: a death clicked away retries the level just played with the part
// unchanged; a paid continue goes on to the scene's retry target, the next level, with the part unchanged;
// a continue on a level that is its own retry target would raise the part, but never past the scene's
// last; a part past the last one only builds and asks for nothing.
TEST_P(CaravanExits, ByTheSavedPartAndTheEvent) {
    const Exit& e = GetParam();
    ASSERT_NE(find_scene(e.scene), nullptr);
    EXPECT_EQ(find_scene(e.scene)->parts, e.scene == 205 ? 2 : 1);
    test_support::AnsweredQuestion question(0, 124); // the question after the third death
    enter(e.scene, e.state);
    frames(e.event == Event::builds_only ? 16 * 8 : 2);
    ASSERT_TRUE(LEVEL_INIT);
    if (e.event == Event::builds_only) {
        EXPECT_EQ(CORE_LOAD_LEVEL, "");
        EXPECT_EQ(m_record.m_step, 0);
    } else {
        ASSERT_NE(player(), nullptr);
        if (e.event == Event::own_file_continue) NEXT_LEVEL = level_of(e.scene);
        EXPECT_EQ(die(e.event != Event::free_retry), e.asked);
    }
    EXPECT_EQ(m_record.m_state, e.state_after);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CaravanExits,
                         ::testing::Values(Exit{501, 0, Event::free_retry, 0, "GAIAR_caravan.seria"},
                                           Exit{501, 0, Event::paid_continue, 0, "GAIAR_sophit.seria"},
                                           Exit{501, 0, Event::own_file_continue, 0, "GAIAR_caravan.seria"},
                                           Exit{501, 1, Event::builds_only, 1, ""},
                                           Exit{205, 1, Event::free_retry, 1, "GAIAR_invasion.seria"},
                                           Exit{205, 1, Event::paid_continue, 1, "GAIAR_burned.seria"},
                                           Exit{205, 1, Event::own_file_continue, 1, "GAIAR_invasion.seria"},
                                           Exit{205, 2, Event::builds_only, 2, ""},
                                           Exit{500, 0, Event::free_retry, 0, "GAIAR_bay.seria"},
                                           Exit{500, 0, Event::paid_continue, 0, "GAIAR_caravan.seria"},
                                           Exit{500, 0, Event::own_file_continue, 0, "GAIAR_bay.seria"},
                                           Exit{500, 1, Event::builds_only, 1, ""}));

// The burned post's meter: however long the defence lasts, no newcomer comes while the crowd's reward is
// short of 30; at 30 the meter goes, the attackers withdraw, and once they are gone the three newcomers
// (Characters 9 and 18 and a grunt) come as friends, the newcomers' and the side's posts looked up. The
// attackers' maces keep their own edge.
TEST_F(CaravansTest, TheBurnedPostsNewcomersComeOnlyAfterTheMeterReachesThirty) {
    test_support::AnsweredQuestion texts(0, 200); // dialog 0's titles; the talk's dialogs pass at once
    enter(205, 1);
    auto newcomers = [] {
        int n = 0;
        for (const Link& l : LIST5)
            if (NPC* npc = dynamic_cast<NPC*>(l.get()); npc && npc->character) ++n;
        return n;
    };
    for (int frame = 0; frame < 16 * 10 && m_record.m_step < 2; ++frame) frames(1);
    ASSERT_EQ(m_record.m_step, 2) << "the defence";
    EXPECT_EQ(LIST6.size(), 4u) << "the player and three allies";
    STAGE_REWARD = 29.5f;
    for (int frame = 0; frame < 16 * 5; ++frame) {
        frames(1);
        ASSERT_EQ(m_record.m_step, 2);
        EXPECT_EQ(newcomers(), 0);
    }
    EXPECT_EQ(LIST5.size(), 5u) << "five attackers come at once in the early morning";
    // The edge the scene gives is for a machine's last flag; a vorgal machine flies none, so the stone
    // mace of each keeps the weapon's own edge of 2.
    for (const Link& l : LIST5) {
        NPC* attacker = dynamic_cast<NPC*>(l.get());
        ASSERT_NE(attacker, nullptr);
        EXPECT_TRUE(attacker->m_flags.empty());
        ASSERT_EQ(attacker->m_weapons.size(), 1u);
        EXPECT_FLOAT_EQ(as_body(attacker->m_weapons.back().get())->m_sharpness, 2.0f);
    }
    STAGE_REWARD = 30;
    frames(1);
    EXPECT_EQ(m_record.m_step, 3) << "the withdrawal";
    EXPECT_NEAR(STAGE_REWARD, 0, 1e-4f) << "the meter took its 30";
    // The attackers keep away; those gone, the newcomers come.
    for (Link& l : LIST5)
        if (Body* b = as_body(l.get())) b->destroy();
    for (int frame = 0; frame < 16 * 3 && m_record.m_step == 3; ++frame) frames(1);
    ASSERT_EQ(m_record.m_step, 4);
    ASSERT_EQ(LIST5.size(), 3u);
    EXPECT_EQ(newcomers(), 2);
    for (const Link& l : LIST5) EXPECT_EQ(as_body(l.get())->m_belongs, 7) << "friends of the post at first";
    ASSERT_EQ(LIST9.size(), 3u);
    EXPECT_EQ(LIST9[0].get(), level_object(burned_post::NEWCOMER_POSTS[0]));
    ASSERT_EQ(LIST8.size(), 2u);
    EXPECT_EQ(LIST8[1].get(), level_object(burned_post::SIDE_POSTS[1]));
    EXPECT_EQ(CROWD_SOUND, "") << "the crowd falls silent";
}

// The bay: the worms stand for the players' side with their carts hitched; saws come, never more than
// three at once, and the structure falls in the frame the twelfth is sent, not before; then the saws
// keep away.
TEST_F(CaravansTest, TheBaysStructureFallsWhenTheTwelfthSawIsSent) {
    test_support::AnsweredQuestion texts(0, 200);
    enter(500, 0);
    frames(1);
    ASSERT_EQ(LIST10.size(), 4u);
    for (size_t i = 0; i < LIST10.size(); ++i) {
        Body* worm = as_body(LIST10[i].get());
        ASSERT_NE(worm, nullptr);
        EXPECT_EQ(worm->m_belongs, 7);
        Body* cart = as_body(LIST14[i].get());
        ASSERT_NE(cart, nullptr);
        EXPECT_FALSE(cart->m_joints.empty()) << "cart " << i << " hitched";
    }
    Body* structure = as_body(level_object(carts_bay::FALLING_STRUCTURE));
    ASSERT_NE(structure, nullptr);
    int most_at_once = 0, sent_when_fallen = -1;
    for (int frame = 0; frame < 16 * 120 && m_record.m_step != 4; ++frame) {
        frames(1);
        int alive = 0;
        for (const Link& l : LIST5)
            if (Body* saw = as_body(l.get()); saw && saw->health > 0) ++alive;
        most_at_once = std::max(most_at_once, alive);
        if (structure->health <= 0 && sent_when_fallen < 0) sent_when_fallen = INT1;
        // Every four seconds the player beats the oldest saw: they come faster than that.
        if (frame % 64 == 0)
            for (Link& l : LIST5)
                if (Body* saw = as_body(l.get()); saw && saw->health > 0) {
                    saw->destroy();
                    break;
                }
    }
    EXPECT_EQ(m_record.m_step, 4);
    EXPECT_EQ(INT1, 12);
    EXPECT_EQ(sent_when_fallen, 12);
    EXPECT_EQ(most_at_once, 3);
    EXPECT_EQ(g_camera_watch[0].get(), level_object(carts_bay::WORM_POSTS[0]));
}

// The caravan defence: the caravan of five and the six armoured worms are made, the head's rider with
// the caravan; in the battle the first saw comes 1.5 s after the talk; the last armoured worm destroyed
// wins (the ending, the crowd stopped), and a caravan destroyed fails the stage.
class CaravanBattle : public CaravansTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CaravanBattle, IsWonByTheLastArmouredWormAndLostWithTheCaravan) {
    const bool caravan_lost = GetParam();
    test_support::AnsweredQuestion texts(0, 200);
    enter(501, 0);
    frames(1);
    ASSERT_EQ(LIST10.size(), 5u);
    ASSERT_EQ(LIST14.size(), 6u);
    for (const Link& l : LIST10) EXPECT_EQ(as_body(l.get())->m_belongs, 7);
    Body* leader = as_body(LIST10[0].get()->m_owner.get());
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->m_belongs, 7);
    EXPECT_EQ(NEXT_LEVEL, "GAIAR_sophit.seria");
    ASSERT_NE(player(), nullptr);
    EXPECT_FLOAT_EQ(player()->m_blast_factor, 0.5f);
    // Past the talk: the battle begins as the talk's end starts it.
    m_record.m_step = 3;
    FLOAT1 = 1.5f;
    int saw_at = -1;
    for (int frame = 0; frame < 16 * 3; ++frame) {
        frames(1);
        if (saw_at < 0 && !LIST5.empty()) saw_at = frame;
    }
    EXPECT_NEAR(saw_at, 24, 1) << "1.5 s at 16 frames a second";
    EXPECT_EQ(INT1, 1) << "the arena follows the tail";
    for (Link& l : caravan_lost ? LIST10 : LIST14)
        if (Body* b = as_body(l.get())) b->destroy();
    frames(3);
    if (caravan_lost) {
        EXPECT_TRUE(STAGE_FAILED);
        EXPECT_EQ(m_record.m_step, 4);
    } else {
        EXPECT_EQ(m_record.m_step, 5);
        EXPECT_EQ(CROWD_STARTED, 0);
        EXPECT_FALSE(STAGE_FAILED);
    }
    EXPECT_EQ(m_record.m_state, 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CaravanBattle, ::testing::Bool());

} // namespace caravans_test
