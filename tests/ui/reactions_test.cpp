// The fight reactions on fake fighters: the hit's impact value, its emoticons, pay, commentator group and
// slow motion; friendly fire and dishonour; armour plates knocked off; kills, series and fighters driven
// out; and the once-a-second gate of each letter under a held clock.
#include "actors/engine_services.h"
#include "actors/floater.h"
#include "actors/hooks.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "core/stage.h"
#include "physics/faction.h"
#include "platform/clock.h"
#include "scene/render_state.h"
#include "ui/commentator.h"
#include "ui/dm.h"
#include "ui/reactions.h"
#include "ui/replica.h"
#include "overlays_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace reactions_test {

using namespace ui_test;

namespace {

struct Reward {
    int kind;
    float amount;
    Body* creature;
};
std::vector<Reward> g_rewards;

void record_reward(int kind, float amount, Body* creature) {
    g_rewards.push_back({kind, amount, creature});
}

// Fighters, factions, a booth with phrase groups "group:line", recorded rewards and a held gate clock.
struct FightWorld {
    OverlayWorld w;
    DM dm;
    float table[8][8];
    float (*saved_table)[8] = g_faction_table;
    void (*saved_reward)(int, float, Body*) = g_fight_hooks.crowd_reward;
    bool saved_slomo = GAME_SLOMO;
    double now = 1000;

    FightWorld() {
        std::memset(table, 0, sizeof table);
        table[1][1] = table[2][2] = 100;
        table[1][2] = table[2][1] = -100;
        g_faction_table = table;
        g_fight_hooks.crowd_reward = record_reward;
        g_rewards.clear();
        GAME_SLOMO = true;
        for (int i = 0; i < 199; ++i) {
            auto* d = new Dialog();
            const int lines = i == 192 ? 3 : 40; // 192 is shorter than its range
            for (int l = 0; l < lines; ++l) d->m_lines.push_back(std::to_string(i) + ":" + std::to_string(l));
            DM::dialogs().push_back(d);
        }
        show_commentator_booth("korona_back_06", 11, 4);
        clock_hold(now);
        reset_reaction_cooldowns();
    }
    ~FightWorld() {
        clock_release();
        reset_reaction_cooldowns();
        g_faction_table = saved_table;
        g_fight_hooks.crowd_reward = saved_reward;
        GAME_SLOMO = saved_slomo;
        g_rewards.clear();
    }

    // Every gate open again: the clock runs on by more than a second.
    void next_second() {
        now += 1.5;
        clock_hold(now);
    }

    template <class T> T* fighter(int faction) {
        T* c = new T();
        c->set_shape(0, 0, 20, 20, 1, 0, -1);
        c->m_belongs = faction;
        w.scene.sg.add(c);
        return c;
    }
    Weapon* weapon_of(Body* owner, int type = 0) {
        Weapon* wp = new Weapon();
        wp->set_shape(0, 0, 10, 10, 1, 0, -1);
        wp->m_type = type;
        wp->m_owner.set(owner);
        w.scene.sg.add(wp);
        if (Floater* f = as_floater(owner); f && type != 0x20) f->m_weapons.emplace_back(wp);
        return wp;
    }

    // The group of the line the commentator said since the last call (0 for none); the line is taken
    // down so that the next one may come.
    int said() {
        Node* face = g_commentator_line.get();
        if (!face) return 0;
        int group = 0;
        for (Node* n : w.scene.sg.world()->m_children)
            if (is_a(n, REPLICA_CODE) && n->m_owner.get() == g_commentator_booth.get() && n->m_active >= 0) {
                const std::string& t = static_cast<Replica*>(n)->m_text;
                group = std::stoi(t.substr(t.find('}') + 1));
                w.scene.sg.kill(n);
            }
        w.scene.sg.kill(face);
        g_commentator_line.set(nullptr);
        return group;
    }
};

// The impact value of a hit of `amount` on a body of mass 24999: amount x 0.15 x 1.25.
constexpr float HEAVY = 24999;
float impact(float amount) {
    return amount * 0.15f * 1.25f;
}

} // namespace

TEST(Reactions, APlayerHitByImpactValue) {
    FightWorld f;
    PC* pc = f.fighter<PC>(1);
    Weapon* blade = f.weapon_of(pc);
    NPC* enemy = f.fighter<NPC>(2);
    enemy->m_mass = HEAVY;
    PC* second = f.fighter<PC>(1);
    Weapon* shield = f.weapon_of(second);
    shield->m_mass = HEAVY;

    struct Case {
        const char* what;
        float amount;
        Body* hit;
        float timewrap_before;
        int emoticon; // -1 none
        int group;
        float timewrap_after, timer;
    } cases[] = {
        {"v = 27 exactly", 144, enemy, 1, 26, 189, 1, 0},
        {"just above 27", 144.1f, enemy, 1, 8, 190, 0.3f, impact(144.1f) / 7},
        {"18 < v", 100, enemy, 1, 26, 189, 1, 0},
        {"v <= 18: no emoticon", 90, enemy, 1, -1, 189, 1, 0},
        {"v <= 6: silent", 30, enemy, 1, -1, 0, 1, 0},
        {"a hit on another player never slows", 200, shield, 1, 8, 190, 1, 0},
        {"slow motion running", 200, enemy, 0.3f, 8, 190, 0.3f, 0},
        {"a huge hit slows for 6 s at most", 100000, enemy, 1, 8, 190, 0.3f, MOST_HIT_SLOWMO},
    };
    for (const Case& c : cases) {
        f.next_second();
        pc->m_emoticons.clear();
        g_rewards.clear();
        CORE_TIMEWRAP = c.timewrap_before;
        g_slowmo_timer = 0;
        react(0, blade, c.hit, c.amount, 1);
        if (c.emoticon < 0)
            EXPECT_TRUE(pc->m_emoticons.empty()) << c.what;
        else
            EXPECT_EQ(pc->m_emoticons, std::vector<int>{c.emoticon}) << c.what;
        ASSERT_FALSE(g_rewards.empty()) << c.what;
        EXPECT_EQ(g_rewards[0].kind, 0);
        EXPECT_NEAR(g_rewards[0].amount, impact(c.amount), 1e-2) << c.what;
        EXPECT_EQ(g_rewards[0].creature, pc);
        EXPECT_EQ(f.said(), c.group) << c.what;
        EXPECT_FLOAT_EQ(CORE_TIMEWRAP, c.timewrap_after) << c.what;
        EXPECT_NEAR(g_slowmo_timer, c.timer, 1e-4) << c.what;
    }
    EXPECT_NEAR(impact(144.1f) / 7, 3.86f, 0.01f) << "a hit just above 27 keeps its 3.9 s";
    CORE_TIMEWRAP = 1;
    g_slowmo_timer = 0;

    // Two hits within a second react once, also on different enemies.
    f.next_second();
    g_rewards.clear();
    NPC* other = f.fighter<NPC>(2);
    const int smashes = STAGE_STATS[1];
    react(0, blade, enemy, 50, 1);
    react(0, blade, other, 50, 1);
    EXPECT_EQ(g_rewards.size(), 1u);
    EXPECT_EQ(STAGE_STATS[1], smashes + 1) << "only the first hit is counted";
    // Slow motion off: no slow motion.
    f.next_second();
    GAME_SLOMO = false;
    react(0, blade, enemy, 1000, 1);
    EXPECT_EQ(CORE_TIMEWRAP, 1);
}

TEST(Reactions, RamsFriendsAndTheUnarmed) {
    FightWorld f;
    PC* pc = f.fighter<PC>(1);
    Body* hull = new Body();
    hull->set_shape(0, 0, 10, 10, 1, 0, -1);
    hull->m_owner.set(pc);
    f.w.scene.sg.add(hull);
    NPC* enemy = f.fighter<NPC>(2);
    enemy->m_mass = HEAVY;
    f.weapon_of(enemy);

    // A ram (no weapon): 1.5 times the impact value.
    react(0, hull, enemy, 100, 1);
    ASSERT_EQ(g_rewards.size(), 1u);
    EXPECT_NEAR(g_rewards[0].amount, impact(100) * 1.5f, 1e-3);
    EXPECT_EQ(pc->m_emoticons, std::vector<int>{8});
    EXPECT_EQ(STAGE_STATS[1], 1);
    f.said();

    // Friendly fire: an NPC of the player's own side pays nothing and shows nothing, but is smashed.
    NPC* leader = f.fighter<NPC>(1);
    NPC* friend_npc = f.fighter<NPC>(1);
    friend_npc->m_owner.set(leader);
    f.next_second();
    g_rewards.clear();
    pc->m_emoticons.clear();
    react(0, hull, friend_npc, 1000, 1);
    EXPECT_TRUE(g_rewards.empty());
    EXPECT_TRUE(pc->m_emoticons.empty());
    EXPECT_EQ(f.said(), 0);
    EXPECT_EQ(STAGE_STATS[1], 2);

    // Beating an opponent disarmed more than a second ago: a dishonour of 1, of 2 when it is shocked.
    NPC* unarmed = f.fighter<NPC>(2);
    for (float shock : {0.0f, 6.0f}) {
        f.next_second();
        g_rewards.clear();
        unarmed->m_disarm_timer = 1.5f;
        unarmed->m_shock = shock;
        react(0, hull, unarmed, 1, 1);
        ASSERT_EQ(g_rewards.size(), 2u);
        EXPECT_EQ(g_rewards[1].kind, 1);
        EXPECT_EQ(g_rewards[1].amount, shock > 5 ? 2 : 1);
        EXPECT_EQ(f.said(), 196);
    }
    f.next_second();
    g_rewards.clear();
    unarmed->m_disarm_timer = 1.0f;
    react(0, hull, unarmed, 1, 1);
    EXPECT_EQ(g_rewards.size(), 1u) << "one second is not yet more than one";

    // The player hit by an enemy's weapon: a fine above 10, the laugh and the count.
    Weapon* club = f.weapon_of(enemy);
    f.next_second();
    g_rewards.clear();
    pc->m_mass = HEAVY;
    react(0, club, pc, 100, 1);
    ASSERT_EQ(g_rewards.size(), 1u);
    EXPECT_NEAR(g_rewards[0].amount, -impact(100), 1e-3);
    EXPECT_EQ(f.said(), 191);
    EXPECT_EQ(STAGE_STATS[0], 1);
}

TEST(Reactions, PlatesKillsSeriesAndDrivenOut) {
    FightWorld f;
    PC* pc = f.fighter<PC>(1);
    Weapon* blade = f.weapon_of(pc);
    NPC* enemy = f.fighter<NPC>(2);
    f.weapon_of(enemy);
    Weapon* plate = f.weapon_of(enemy, 0x20);
    plate->m_overkill = 2;

    react('e', pc, plate, 200, 0);
    EXPECT_GE(plate->m_active, 0) << "the threshold is m_overkill x 100, not reached";
    enemy->health = enemy->health_low; // down: a quarter of it
    react('e', pc, plate, 50.5f, 0);
    EXPECT_EQ(pc->m_emoticons, std::vector<int>{12});
    EXPECT_EQ(f.said(), 197);
    ASSERT_EQ(g_rewards.size(), 1u);
    EXPECT_FLOAT_EQ(g_rewards[0].amount, 25.25f);
    EXPECT_EQ(STAGE_STATS[3], 1);

    // Kills: pilots, machines and beasts, each with its tally; an unarmed pilot of kind 0 dishonours.
    struct Kill {
        Creature* victim;
        int emoticon, counter;
        bool dishonour;
    };
    NPC* armed = f.fighter<NPC>(2);
    f.weapon_of(armed);
    armed->m_scores = 30;
    NPC* unarmed = f.fighter<NPC>(2);
    NPC* machine = f.fighter<NPC>(2);
    machine->m_type = 0x100;
    Creature* beast = f.fighter<Creature>(2);
    for (const Kill& k : {Kill{armed, 0, 7, false}, Kill{unarmed, 0, 7, true}, Kill{machine, 20, 8, false},
                          Kill{beast, 22, 9, false}}) {
        pc->m_emoticons.clear();
        g_rewards.clear();
        const int before = STAGE_STATS[k.counter];
        react('k', k.victim, blade, float(k.victim->m_scores), 0);
        EXPECT_EQ(pc->m_emoticons.at(0), k.emoticon);
        EXPECT_EQ(STAGE_STATS[k.counter], before + 1);
        ASSERT_EQ(g_rewards.size(), k.dishonour ? 2u : 1u);
        if (k.dishonour) {
            EXPECT_EQ(g_rewards[0].amount, 4);
        }
        EXPECT_EQ(g_rewards.back().amount, float(k.victim->m_scores));
        EXPECT_EQ(f.said(), 194) << "kills are not gated";
    }

    // A series of hits: nothing up to 20.
    g_rewards.clear();
    react('q', pc, pc, 20, 0);
    EXPECT_TRUE(g_rewards.empty());
    pc->m_emoticons.clear();
    react('q', pc, pc, 30, 0);
    EXPECT_EQ(pc->m_emoticons, std::vector<int>{34});
    EXPECT_EQ(f.said(), 189);
    EXPECT_EQ(STAGE_STATS[6], 1);

    // Driven out by the player: emoticon by the score, eight more from the second list.
    for (float extra : {2.0f, 1.0f}) {
        f.next_second();
        pc->m_emoticons.clear();
        react('s', pc, enemy, 3, extra);
        EXPECT_EQ(pc->m_emoticons, std::vector<int>{extra == 2.0f ? 48 : 40});
        f.said();
    }
    // Defeats count also when no line can be shown.
    react('p', enemy, pc, 10, 0);
    EXPECT_EQ(pc->m_emoticons.back(), 4);
    EXPECT_EQ(STAGE_STATS[10], 1);
    react('x', pc, pc, 100, 0);
    react(0, nullptr, pc, 100, 0);
}

TEST(Commentator, GroupsLinesAndOneBooth) {
    FightWorld f;
    const int pieces = f.w.world_count();
    show_commentator_booth("korona_back_07", 13, 4);
    EXPECT_EQ(f.w.world_count(), pieces) << "a second call builds nothing";
    EXPECT_EQ(as_body(g_booth_backdrop.get())->m_spritename, "korona_back_07");
    EXPECT_EQ(g_booth_portray, 13);
    Body* booth = as_body(g_commentator_booth.get());
    ASSERT_NE(booth, nullptr);
    EXPECT_FLOAT_EQ(booth->position().y, -500);
    EXPECT_FLOAT_EQ(as_body(g_booth_anchor.get())->position().y, -750);
    EXPECT_EQ(as_body(g_booth_doors.get())->m_animationname, "korona_doors");

    ScriptedDraws draws;
    struct Case {
        int group;
        double draw;
        const char* said; // null: nothing
    } cases[] = {{190, 33, "190:33"}, {190, 40, "190:33"}, {189, 0, "189:0"}, {198, 18, "198:18"},
                 {196, 18, "196:18"}, {192, 6, nullptr},   {100, 5, "100:0"}, {0, 0, nullptr}};
    for (const Case& c : cases) {
        draws.push(c.draw);
        commentator_say(c.group);
        if (!c.said) {
            EXPECT_EQ(g_commentator_line.get(), nullptr) << c.group;
            continue;
        }
        Replica* face = static_cast<Replica*>(g_commentator_line.get());
        ASSERT_NE(face, nullptr) << c.group;
        EXPECT_EQ(face->m_portray, 13);
        EXPECT_EQ(face->m_background, 4);
        Replica* box = static_cast<Replica*>(f.w.scene.sg.world()->m_children.back());
        EXPECT_EQ(box->m_text, std::string("{backcolor=4292460416}") + c.said);
        EXPECT_NEAR(box->m_lifetime, (float(std::strlen(c.said)) * 0.07f + 1) / (CORE_SUBTEXT_TIMEOUT + 0.1f),
                    1e-4);
        commentator_say(189);
        EXPECT_EQ(g_commentator_line.get(), face) << "one line at a time";
        f.said();
    }
}

} // namespace reactions_test
