// KELETE's road without the companion, scene by scene, on small levels with the shipped dialogs clicked
// through and the machines standing where they are made. The yard: the arrival, the waves from the rift
// (1, 1, 1 and 2 machines), the carrier whose weapon holds the key-stone, and the vortex that opens only
// after the stone's power fired. The rift's shaft: three sections opened upward in turn, the arrow, the
// spawn points used in turn, the vortex blasts of the first two, the robot alone in the third. The mill's
// rift: the cannon creatures down the ramps in turn, nine at most and never more than two about. Each
// scene's ways out: the win, a death with the paid continue and with the free retry, and a part it does
// not have.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/floater.h"
#include "actors/human.h"
#include "actors/improvement.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "content/bonus_catalogue.h"
#include "core/character.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/input_task.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/physics_world.h"
#include "scenario/campaign/kelete.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/registration.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/screen_effects.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <numbers>
#include <string>
#include <vector>

namespace kelete_road_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

bool has_effect(int kind) {
    for (const EffectRecord& e : g_screen_effects)
        if (e.kind == kind) return true;
    return false;
}

class KeleteRoadTest : public CutSceneTest {
  protected:
    KeleteRoadTest(int scene, const char* level)
        : CutSceneTest(scene), m_scene(find_scene(scene)), m_level(level) {
        use_shipped_dialogs(m_dm);
        g_fighter_hooks.load_player = fresh_machine;
        g_fight_hooks.set_event_code = set_stage_event_code;
        m_profile = new Profile();
        auto* c = new Character();
        c->m_id = kelete_yard::HOST_CHARACTER;
        m_profile->m_characters.push_back(c);
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        g_current_level = level;
        g_running_scripts.push_back(&m_record);
    }
    ~KeleteRoadTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        g_screen_effects.clear();
    }
    void place(int64_t id, float x, float y) { m_world.add(x, y, 8, 8, 0)->set_id(id); }
    void place_human(int64_t id, float x, float y) {
        Human* h = new Human();
        h->set_shape(x, y, 20, 40, 0, 0, -1);
        h->set_id(id);
        sg_add(h, 0);
    }
    void bounds(float hx, float hy, float lx, float ly) {
        m_bounds[0] = hx, m_bounds[1] = hy, m_bounds[2] = lx, m_bounds[3] = ly;
        for (int i = 0; i < 4; ++i) g_arena_bounds[i] = m_bounds[i];
    }
    // The level loaded again: what the scene made is gone, its record at the part asked.
    void reload(int part) {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if ((as_creature(n) && !as_human(n)) || is_a(n, WEAPON_CODE) || is_a(n, BONUS_CODE)) sg_kill(n);
        world()->purge_dead();
        test_support::FreshLevel::renew();
        g_running_scripts.assign(1, &m_record);
        g_screen_effects.clear();
        m_record.m_state = part;
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
        for (int i = 0; i < 4; ++i) g_arena_bounds[i] = m_bounds[i];
        m_profile->m_level_file = m_level;
        if (Dialog* d = m_dm.get_dialog(dialog_lines::DEATH_QUESTION.dialog)) {
            d->stop();
            d->m_result = 0;
        }
    }
    void frame() {
        g_physics_body_count = 0;
        m_scene->run(m_record);
        click_through();
        if (g_big_letters_time > 3.0f)
            for (Link& l : g_big_letters)
                if (l.get()) sg_kill(l.get());
        world()->purge_dead();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    bool run_until(const std::function<bool()>& done, int frames = 16 * 90) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    Body* player() { return g_players.empty() ? nullptr : as_body(g_players.front().m_creature.get()); }
    void put_player(float x, float y) {
        if (Body* p = player()) p->position() = p->old_position() = Vec2(x, y);
    }
    static void destroy_all(const std::vector<Link>& list) {
        for (const Link& l : list)
            if (Body* b = as_body(l.get())) b->destroy();
    }
    // The player's machine destroyed: with the paid continue (a third death, coins above 10) the question
    // is answered by Enter; else the death text is clicked away. The level asked for.
    std::string died(bool paid) {
        g_death_count = paid ? 2 : 0;
        m_profile->m_coins = std::string(paid ? 11 : 0, 'A');
        if (Body* p = player()) p->destroy();
        for (int i = 0; i < 8 && CORE_LOAD_LEVEL.empty(); ++i) {
            if (STATE == 2) g_key_enter = true;
            if (STATE == 1) STATE = 99;
            m_task.player_death();
        }
        g_key_enter = false;
        return CORE_LOAD_LEVEL;
    }
    // The score screen clicked on; the level it asks for.
    std::string score_screen_continued() {
        for (int i = 0; i < 16 * 20 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99;
        }
        return CORE_LOAD_LEVEL;
    }

    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene;
    std::string m_level;
    float m_bounds[4] = {0, 0, 0, 0};
    GameTask m_task;
};

// ---- the yard (scene 300) ----

class YardTest : public KeleteRoadTest {
  protected:
    YardTest() : KeleteRoadTest(300, "KELETE_yard.seria") {
        using namespace kelete_yard;
        place_human(HOST, -600, 380);
        place(SECOND_SPEAKER, 600, 370);
        place(PLAYER_START, -400, 250);
        place(RIFT_LIGHT, 0, 300);
        place(LINE_UP_CENTRE, 0, 150);
        place(ANCHORS[0], -400, 150);
        place(ANCHORS[1], 400, 150);
        place(KEPT, 0, -300);
        bounds(1200, 400, -1200, -700);
    }
    // The rift fight from its start to the carrier's weapon lying still; the sizes of the waves as they
    // came. Every machine is beaten as soon as it comes.
    std::vector<int> beat_waves_and_carrier() {
        std::vector<int> sizes;
        int before = INT1;
        run_until([&] {
            if (m_record.m_step == 3 && INT1 != before) {
                sizes.push_back(INT1 - before);
                before = INT1;
            }
            if (m_record.m_step >= 3) destroy_all(LIST6);
            return m_record.m_step == 5 && LIST6.empty();
        });
        return sizes;
    }
    Weapon* stone_weapon() { return dynamic_cast<Weapon*>(LINK12.get()); }
    Bonus* stone() {
        Weapon* w = stone_weapon();
        if (!w) return nullptr;
        for (Node* n : w->m_children)
            if (Bonus* b = dynamic_cast<Bonus*>(n); b && !b->m_improvements.empty()) return b;
        return nullptr;
    }
    // The weapon comes to rest where it fell, as a body asleep on the floor.
    void weapon_comes_to_rest() {
        if (Weapon* w = stone_weapon()) {
            w->m_fDensity2 = w->m_fDensity;
            w->set_density(0);
        }
    }
    // The key-stone's own power fires: its charge full, its next update bursts.
    void stone_fires() {
        Bonus* s = stone();
        ASSERT_TRUE(s);
        for (Improvement* i : s->m_improvements) i->m_charge = 0.99999f;
        g_excitement = 100;
        s->update_improvements();
    }
};

// Each part's way out: the arrival goes on into the rift fight (no level asked); the fight won leads
// through the score screen into the rift; a death asks for the yard again, also with coins enough for the
// paid continue, which the yard does not offer (it names no next level); a part the scene does not have
// only builds.
TEST_F(YardTest, EachPartEndsWhereItShould) {
    enum Event { ARRIVES, WON, DIES_PAID, DIES_FREE, NOTHING };
    struct Case {
        int part;
        Event event;
        const char* asked;
    } cases[] = {
        {0, ARRIVES, ""},
        {1, WON, "KELETE_rift.seria"},
        {1, DIES_PAID, "KELETE_yard.seria"},
        {0, DIES_FREE, "KELETE_yard.seria"},
        {2, NOTHING, ""},
    };
    ASSERT_TRUE(m_scene);
    ASSERT_EQ(m_scene->parts, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.part) + " event " + std::to_string(c.event));
        reload(c.part);
        m_profile->m_stage_count = 3;
        frame();
        ASSERT_TRUE(player());
        EXPECT_TRUE(player()->m_savable) << "the new machine is the one saved";
        EXPECT_EQ(player()->health, 50) << "half a fighting machine's health";
        EXPECT_EQ(m_profile->m_stage_count, 17);
        EXPECT_EQ(m_profile->m_episode, dialog_text(dialog_lines::KELETE_EPISODE, 0));
        EXPECT_TRUE(NEXT_LEVEL.empty());
        switch (c.event) {
        case ARRIVES: {
            const Human* host = as_human(LIST4.empty() ? nullptr : LIST4[0].get());
            ASSERT_TRUE(host);
            EXPECT_EQ(host->m_portray, 10);
            ASSERT_TRUE(run_until([&] { return m_record.m_state == 1; }));
            EXPECT_EQ(m_record.m_step, 2);
            const Body* light = as_body(LIST9[1].get());
            EXPECT_GT(light->m_brightness, 35000) << "the talk waited for the light";
            break;
        }
        case WON:
            ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
            beat_waves_and_carrier();
            weapon_comes_to_rest();
            ASSERT_TRUE(run_until([&] { return m_record.m_step == 6; }, 4));
            stone_fires();
            ASSERT_TRUE(run_until([&] { return STATE >= 1 && STATE <= 9; }, 16 * 30));
            EXPECT_EQ(score_screen_continued(), c.asked);
            break;
        case DIES_PAID:
        case DIES_FREE:
            EXPECT_EQ(died(c.event == DIES_PAID), c.asked);
            break;
        case NOTHING:
            for (int i = 0; i < 16 * 5; ++i) frame();
            EXPECT_EQ(m_record.m_step, 0);
            EXPECT_TRUE(LIST6.empty());
            break;
        }
        EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        EXPECT_EQ(m_record.m_state, c.part == 0 && c.event == ARRIVES ? 1 : c.part);
    }
}

// The waves from the rift: with INT1 from 1 they are ceil(INT1 x 0.2941) machines: 1, 1, 1 and 2; then no
// more machines but the carrier, a vorgal on a booster whose last weapon holds the key-stone (bonus 41,
// the improvement of type 12).
TEST_F(YardTest, TheWavesGrowOneOneOneTwoThenTheCarrierComes) {
    ASSERT_TRUE(m_scene);
    reload(1);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
    EXPECT_EQ(INT1, 1);
    EXPECT_EQ(beat_waves_and_carrier(), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(INT1, 6);
    ASSERT_TRUE(stone_weapon()) << "the carrier's last weapon";
    Bonus* s = stone();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->m_improvements.size(), 1u);
    EXPECT_EQ(s->m_improvements[0]->m_type, IMPROVEMENT_KEYSTONE);
    Body* loose = create_bonus(Vec2(0, 0), 41);
    const Bonus* catalogue = dynamic_cast<Bonus*>(loose);
    ASSERT_TRUE(catalogue);
    ASSERT_FALSE(catalogue->m_improvements.empty());
    EXPECT_EQ(catalogue->m_improvements[0]->m_type, IMPROVEMENT_KEYSTONE);
    delete loose;
}

// The vortex waits for the key-stone: with the weapon lying still the scene stands in its step as long as
// the stone's power has not fired; once it fires the vortex opens 5 s later, and the score screen comes
// 5 s after that. Without the weapon (gone) the scene goes straight on to the score screen.
TEST_F(YardTest, TheVortexOpensOnlyAfterTheStonesPowerFired) {
    ASSERT_TRUE(m_scene);
    for (const bool weapon_gone : {false, true}) {
        SCOPED_TRACE(weapon_gone ? "weapon gone" : "weapon at rest");
        reload(1);
        ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
        beat_waves_and_carrier();
        ASSERT_EQ(m_record.m_step, 5);
        if (weapon_gone) {
            sg_kill(stone_weapon());
            world()->purge_dead();
            ASSERT_TRUE(run_until([&] { return m_record.m_step == 7; }, 4));
            EXPECT_FALSE(has_effect(5));
            ASSERT_TRUE(run_until([&] { return STATE >= 1 && STATE <= 9; }, 16 * 10));
            continue;
        }
        for (int i = 0; i < 16 * 3; ++i) frame();
        EXPECT_EQ(m_record.m_step, 5) << "the weapon is not at rest yet";
        weapon_comes_to_rest();
        ASSERT_TRUE(run_until([&] { return m_record.m_step == 6; }, 4));
        for (int i = 0; i < 16 * 12; ++i) frame();
        EXPECT_EQ(m_record.m_step, 6);
        EXPECT_EQ(INT5, 0);
        EXPECT_FALSE(has_effect(5)) << "no vortex before the stone fired";
        stone_fires();
        EXPECT_EQ(INT5, 1);
        int frames = 0;
        ASSERT_TRUE(run_until([&] { return ++frames, has_effect(5); }, 16 * 10));
        EXPECT_NEAR(frames / 16.0f, 5.0f, 0.2f);
        EXPECT_EQ(m_record.m_step, 7);
        EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
        frames = 0;
        ASSERT_TRUE(run_until([&] { return ++frames, STATE >= 1 && STATE <= 9; }, 16 * 10));
        EXPECT_NEAR(frames / 16.0f, 5.0f, 0.2f);
        EXPECT_FALSE(has_effect(5)) << "the effect list is emptied for the score screen";
    }
}

// ---- the rift's shaft (scene 310) ----

class RiftTest : public KeleteRoadTest {
  protected:
    RiftTest() : KeleteRoadTest(310, "KELETE_rift.seria") {
        using namespace kelete_rift;
        place(PLAYER_START, 0, 560);
        place(SPAWN_POINTS[0][0], -400, 300);
        place(SPAWN_POINTS[0][1], 400, 300);
        place(SPAWN_POINTS[1][0], -400, -300);
        place(SPAWN_POINTS[1][1], 400, -300);
        place(ROBOT_START, 0, -1000);
        place(KEPT, 0, 600);
        place(WALK_TARGET, 0, -1300);
        place(MACHINE_TARGETS[1], 0, -350);
        place(NEIGHBOUR, 500, 600);
        bounds(600, 640, -600, 20);
    }
    // The section's fight until it is cleared, every enemy beaten as it comes; the x of each spawn.
    std::vector<float> clear_section() {
        std::vector<float> xs;
        std::vector<Node*> seen;
        run_until([&] {
            for (const Link& l : LIST10)
                if (Body* b = as_body(l.get()); b && std::find(seen.begin(), seen.end(), b) == seen.end()) {
                    seen.push_back(b);
                    xs.push_back(b->position().x);
                }
            if (m_record.m_step == 3 && INT2 == 0) destroy_all(LIST10);
            return m_record.m_step == 4;
        });
        return xs;
    }
};

TEST_F(RiftTest, EachWayOutAsksItsLevel) {
    enum Event { WON, DIES_PAID, DIES_FREE, NOTHING };
    struct Case {
        int part;
        Event event;
        const char* asked;
    } cases[] = {
        {0, WON, "KELETE_rift2.seria"},
        {0, DIES_PAID, "KELETE_rift2.seria"},
        {0, DIES_FREE, "KELETE_rift.seria"},
        {1, NOTHING, ""},
    };
    ASSERT_TRUE(m_scene);
    ASSERT_EQ(m_scene->parts, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.part) + " event " + std::to_string(c.event));
        reload(c.part);
        m_profile->m_stage_count = 3;
        frame();
        ASSERT_TRUE(player());
        EXPECT_EQ(NEXT_LEVEL, "KELETE_rift2.seria");
        EXPECT_EQ(m_profile->m_stage_count, 18);
        switch (c.event) {
        case WON:
            // The player climbs past each old bound: 20, then -620.
            for (const float climb_to : {-10.0f, -640.0f, 0.0f}) {
                clear_section();
                if (m_record.m_step == 4 && INT1 < 2) put_player(0, climb_to);
                ASSERT_TRUE(run_until([&] { return m_record.m_step != 4; }));
            }
            ASSERT_TRUE(run_until([&] { return STATE >= 1 && STATE <= 9; }, 16 * 20));
            EXPECT_EQ(score_screen_continued(), c.asked);
            break;
        case DIES_PAID:
        case DIES_FREE:
            ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
            EXPECT_EQ(died(c.event == DIES_PAID), c.asked);
            break;
        case NOTHING:
            for (int i = 0; i < 16 * 5; ++i) frame();
            EXPECT_EQ(m_record.m_step, 0);
            EXPECT_TRUE(LIST10.empty());
            break;
        }
        EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        EXPECT_EQ(m_record.m_state, c.part);
    }
}

// The three sections: each closed by its bounds (upper bound 20, -620, -1404; the lower one the section
// below's upper), its enemies from its two spawn points in turn (A first), the bounds opened to the top
// when it is cleared, the arrow pointing up, and the next section only once the player has crossed the old
// bound. The first two sections burst in a vortex blast 7 s after they begin; the third holds the robot
// alone, without blasts.
TEST_F(RiftTest, TheSectionsOpenUpwardInTurn) {
    struct Section {
        float low_y, hight_y;
        std::vector<float> spawn_xs;
        float cross_at; // a height just above the old bound
    } sections[] = {
        {20, 640, {-400, 400, -400, 400, -400, 400}, -10},
        {-620, 20, {-400, 400, -400}, -640},
        {-1404, -620, {0}, 0},
    };
    ASSERT_TRUE(m_scene);
    reload(0);
    for (size_t s = 0; s < std::size(sections); ++s) {
        const Section& want = sections[s];
        SCOPED_TRACE("section " + std::to_string(s));
        ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
        EXPECT_EQ(INT1, int(s));
        EXPECT_EQ(g_arena_bounds[3], want.low_y);
        EXPECT_EQ(g_arena_bounds[1], want.hight_y);
        g_screen_effects.clear();
        put_player(0, want.low_y + 100);
        int frames = 0;
        const bool blasted = run_until([&] { return ++frames, has_effect(4); }, 16 * 8);
        EXPECT_EQ(blasted, s < 2) << "a vortex blast";
        if (blasted) {
            EXPECT_NEAR(frames / 16.0f, 7.0f, 0.2f);
        }
        const std::vector<float> xs = clear_section();
        if (s < 2) {
            EXPECT_EQ(xs, want.spawn_xs);
        }
        if (s == 2) {
            EXPECT_EQ(xs.size(), 1u) << "the robot alone";
            EXPECT_EQ(m_record.m_step, 4);
            ASSERT_TRUE(run_until([&] { return m_record.m_step == 5; }, 2));
            EXPECT_EQ(g_arena_bounds[3], -1404);
            break;
        }
        EXPECT_EQ(g_arena_bounds[3], -1404) << "opened to the top";
        const Body* arrow = as_body(LINK4.get());
        for (int i = 0; i < 16 * 3; ++i) frame();
        arrow = as_body(LINK4.get());
        ASSERT_TRUE(arrow) << "the arrow";
        EXPECT_NEAR(arrow->position().y, -200, 1) << "at the top of the screen";
        EXPECT_EQ(m_record.m_step, 4) << "the player has not crossed the old bound";
        put_player(0, want.cross_at);
        ASSERT_TRUE(run_until([&] { return m_record.m_step != 4; }, 2));
        EXPECT_TRUE(LINK4.is_null()) << "the arrow goes";
    }
}

// ---- the mill's rift (scene 330) ----

class MillRiftTest : public KeleteRoadTest {
  protected:
    MillRiftTest() : KeleteRoadTest(330, "KELETE_rift2.seria") {
        using namespace kelete_rift2;
        place(PLAYER_START, 0, 300);
        place(VEHICLE_STARTS[0], -300, 250);
        place(VEHICLE_STARTS[1], 300, 250);
        place(THIRD_START, 0, -400);
        place(THIRD_POST, 0, -650);
        place(CANNON_NEIGHBOUR, 0, 380);
        place(WHEEL_NEIGHBOUR, 20, 380);
        place(RAMP_TOPS[0], -1050, -180);
        place(RAMP_TOPS[1], 1050, -180);
        place(CAMERA_SUBJECT, 0, 0);
        bounds(1200, 400, -1200, -800);
    }
};

TEST_F(MillRiftTest, EachWayOutAsksItsLevel) {
    enum Event { WON, DIES_PAID, DIES_FREE, NOTHING };
    struct Case {
        int part;
        Event event;
        const char* asked;
    } cases[] = {
        {0, WON, "KELETE_mill.seria"},
        {0, DIES_PAID, "KELETE_mill.seria"},
        {0, DIES_FREE, "KELETE_rift2.seria"},
        {1, NOTHING, ""},
    };
    ASSERT_TRUE(m_scene);
    ASSERT_EQ(m_scene->parts, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.part) + " event " + std::to_string(c.event));
        reload(c.part);
        m_profile->m_stage_count = 3;
        frame();
        ASSERT_TRUE(player());
        EXPECT_EQ(NEXT_LEVEL, "KELETE_mill.seria");
        EXPECT_EQ(m_profile->m_stage_count, 19);
        ASSERT_EQ(LIST6.size(), 2u) << "the two vehicles";
        switch (c.event) {
        case WON:
            ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
            for (const Link& l : LIST6) EXPECT_EQ(as_body(l.get())->m_belongs, 1);
            ASSERT_TRUE(run_until([&] { return !LIST5.empty(); }));
            destroy_all(LIST6);
            ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }, 4));
            for (const Link& l : LIST5)
                if (const Body* b = as_body(l.get())) {
                    EXPECT_NE(b->m_fx_host_state, 0) << "a cannon left";
                }
            ASSERT_TRUE(run_until([&] { return STATE >= 1 && STATE <= 9; }, 16 * 30));
            EXPECT_EQ(score_screen_continued(), c.asked);
            break;
        case DIES_PAID:
        case DIES_FREE:
            ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
            EXPECT_EQ(died(c.event == DIES_PAID), c.asked);
            break;
        case NOTHING:
            for (int i = 0; i < 16 * 5; ++i) frame();
            EXPECT_EQ(m_record.m_step, 0);
            EXPECT_TRUE(LIST5.empty());
            break;
        }
        EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        EXPECT_EQ(m_record.m_state, c.part);
    }
}

// The cannon creatures: down the ramps A, B, A, ... at least 5 s apart, never more than two about, nine in
// all, however quickly they are beaten; the vehicles fight on meanwhile.
TEST_F(MillRiftTest, AtMostNineCannonsAndNeverMoreThanTwoAbout) {
    ASSERT_TRUE(m_scene);
    reload(0);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
    // The cannons met so far, held by links: a beaten one leaves an empty link, so a new cannon put at
    // a gone one's address is met as new.
    std::list<Link> seen;
    std::vector<float> xs;
    std::vector<int> came_at;
    size_t most = 0;
    int frame_no = 0;
    for (; frame_no < 16 * 80; ++frame_no) {
        frame();
        size_t about = 0;
        for (const Link& l : LIST5) {
            Body* b = as_body(l.get());
            if (!b || b->m_fx_host_state != 0) continue;
            ++about;
            if (std::none_of(seen.begin(), seen.end(), [&](const Link& s) { return s.get() == b; })) {
                seen.emplace_back(b);
                xs.push_back(b->position().x);
                came_at.push_back(frame_no);
            }
        }
        most = std::max(most, about);
        // The second of two is beaten at once; the first stays a while.
        if (about == 2) as_body(LIST5.back().get())->destroy();
        if (frame_no % 16 == 0 && !LIST5.empty())
            if (Body* b = as_body(LIST5.front().get()); b && frame_no % 32 == 0) b->destroy();
    }
    EXPECT_EQ(seen.size(), size_t(kelete_rift2::MOST_CANNONS));
    EXPECT_LE(most, size_t(kelete_rift2::CANNONS_AT_ONCE));
    // Ramp A in the left corner, B in the right.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i] < 0, i % 2 == 0) << i << ": " << xs[i];
    for (size_t i = 1; i < came_at.size(); ++i) EXPECT_GE(came_at[i] - came_at[i - 1], 16 * 5 - 1) << i;
    EXPECT_EQ(m_record.m_step, 2) << "the vehicles still fight";
}

// The talk's boxes show the companion on the companion's road (the road question's record moved on),
// else the voice.
TEST_F(MillRiftTest, TheTalksPortraitFollowsTheRoad) {
    struct Case {
        int question_state; // -1: no record
        int portrait;
    } cases[] = {{-1, 10}, {0, 10}, {1, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question_state);
        for (Script_ID* s : m_profile->m_scripts) delete s;
        m_profile->m_scripts.clear();
        if (c.question_state >= 0) {
            auto* q = new Script_ID();
            q->ID = 280;
            q->m_state = c.question_state;
            m_profile->m_scripts.push_back(q);
        }
        reload(0);
        frame();
        EXPECT_EQ(INT4, c.portrait);
    }
}

// A vehicle that is gone when the fight starts is left out; the other is set against the player.
TEST_F(MillRiftTest, AVehicleGoneBeforeTheFightIsLeftOut) {
    ASSERT_TRUE(m_scene);
    reload(0);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 1; }));
    ASSERT_EQ(LIST6.size(), 2u);
    sg_kill(LIST6[0].get());
    world()->purge_dead();
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
    ASSERT_TRUE(LIST6.size() >= 1u);
    EXPECT_EQ(as_body(LIST6.back().get())->m_belongs, 1);
}

} // namespace

} // namespace kelete_road_test
