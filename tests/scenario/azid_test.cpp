// The AZID road's scenes on their levels' objects, run by the game task frame by frame with the shipped
// dialogs clicked through: the gates (226), the cave hall (227), the gallery (228) and the dead end
// (229). Their exits (the win, a beast at the gate, a death with the free retry and the paid continue, a
// part a scene does not have), the waves by the hour of each, the gallery's three sections with their
// bounds, and the departure's record raised only once the dead end's score screen has moved on.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"
#include "death_and_score_steps.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "core/character.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/input_task.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/arena.h"
#include "scenario/campaign/azid.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/level_objects.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/sky_math.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace azid_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

const char* level_of(int scene) {
    switch (scene) {
    case 226:
        return "AZID_gates.seria";
    case 227:
        return "AZID_stand.seria";
    case 228:
        return "AZID_caves.seria";
    default:
        return "AZID_deadend.seria";
    }
}

// A body not yet destroyed or dying.
bool living(const Body* b) {
    return b && b->health > 0 && b->m_active >= 0 && b->m_fx_host_state == 0;
}
int alive(const std::vector<Link>& list) {
    int n = 0;
    for (const Link& l : list) n += living(as_body(l.get()));
    return n;
}

class AzidTest : public CutSceneTest {
  protected:
    AzidTest() : CutSceneTest(226) {
        use_shipped_dialogs(m_dm);
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        Character* ally = new Character();
        ally->m_id = azid_gates::ALLY_CHARACTER;
        m_profile->m_characters.push_back(ally);
        for (int id : {219, 260}) {
            Script_ID* r = new Script_ID();
            r->ID = id;
            m_profile->m_scripts.push_back(r);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
    }
    ~AzidTest() override {
        g_fighter_hooks.load_player = m_load_player;
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
    }

    // The scene's level loaded anew: its row's objects where the row places them, its keys, and the
    // record at its part.
    void enter(int scene, int state) {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end())) sg_kill(n);
        world()->purge_dead();
        test_support::FreshLevel::renew();
        if (Dialog* d = m_dm.get_dialog(dialog_lines::DEATH_QUESTION.dialog)) {
            d->stop();
            d->m_result = 0;
        }
        g_current_level = level_of(scene);
        m_profile->m_level_file = level_of(scene);
        const CampaignLevel* level = find_campaign_level(level_of(scene));
        ASSERT_NE(level, nullptr);
        for (const CampaignObject& o : level->objects) {
            Body* b = new Body();
            b->set_shape(o.x, o.y, o.width, o.height, 0, 0, -1);
            b->m_layer = 0;
            b->set_id(o.id);
            sg_add(b, 0);
        }
        DAY_SPEED = level->day_speed;
        for (int i = 0; i < 4; ++i) g_arena_bounds[i] = level->bounds[i];
        m_record.ID = scene;
        m_record.m_step = 0;
        m_record.m_level_id = scene;
        m_record.m_state = state;
        m_scene = find_scene(scene);
        g_running_scripts.assign(1, &m_record);
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
    }
    // One frame of the game task (the death sequence or the scene), the lines clicked away, the day moved
    // on by the level's speed, the captions' overlay gone at once (its own clock does not run here) and
    // what died removed.
    void frame() {
        g_physics_body_count = 0;
        m_task.update();
        click_through();
        DAY_TIME = day_time_step(DAY_TIME, DAY_SPEED, g_game_dt);
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        if (g_big_letters_time > 3.0f)
            for (Link& l : g_big_letters)
                if (l.get()) sg_kill(l.get());
        world()->purge_dead();
    }
    bool run_until(const std::function<bool()>& done, int frames = 16 * 60) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    bool run_to_step(int step, int frames = 16 * 30) {
        return run_until([&] { return m_record.m_step == step; }, frames);
    }
    Body* player() { return g_players.empty() ? nullptr : as_body(g_players.front().m_creature.get()); }
    void put_player(int64_t id) {
        Body* p = player();
        Node* at = level_object(id);
        if (p && at) p->position() = p->old_position() = link_position(Link(at));
    }
    static void kill_all(std::vector<Link>& list) {
        for (Link& l : list)
            if (Body* b = as_body(l.get()); living(b)) b->destroy();
    }
    // The score screen moved on by the player; the level it asks for.
    std::string score_screen_continued() {
        return scene_steps::score_screen_continued([this] { frame(); }, 16 * 20);
    }
    // The death sequence after the player's machine is gone or the stage failed, answered.
    std::string death_answered(bool paid) {
        return scene_steps::death_answered(
            paid, [this] { frame(); }, 16);
    }

    // The gallery played through: each section's worms killed as they come, the player flown past the
    // section's border once the way opens. The sections' bounds as they were while each was fought.
    std::vector<std::pair<float, float>> clear_gallery(std::vector<int>* worms_per_section = nullptr) {
        std::vector<std::pair<float, float>> bounds;
        for (int section = 0; section < 3; ++section) {
            if (!run_to_step(3)) return bounds;
            bounds.emplace_back(g_arena_bounds[2], g_arena_bounds[0]);
            int made = 0;
            const bool cleared = run_until(
                [&] {
                    made += alive(LIST10);
                    kill_all(LIST10);
                    return m_record.m_step == 4;
                },
                16 * 60);
            if (worms_per_section) worms_per_section->push_back(made);
            if (!cleared) return bounds;
            EXPECT_FLOAT_EQ(g_arena_bounds[0], azid_caves::WAY_OUT) << "the way on opens";
            frame();
            EXPECT_NE(LINK4.get(), nullptr) << "the arrow shows it";
            if (Body* p = player()) {
                const Vec2 past(azid_caves::SECTION_ENDS[section] + 50, 400);
                p->position() = p->old_position() = past;
            }
            frame();
        }
        return bounds;
    }

    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = nullptr;
    GameTask m_task;
    Node* (*m_load_player)(const Vec2&, Profile*, Node*, bool, bool, int) = g_fighter_hooks.load_player;
};

enum class Event { won, gate_reached, dies_free, dies_paid, builds_only };
struct Exit {
    int scene, state;
    Event event;
    int state_after;
    const char* asked;
};

// Each scene's exits by its saved part: the win leads through the score screen to the next level of the
// road; a beast at the gates fails the stage; a death clicked away plays the level again, a paid continue
// goes on to the next level, the part unchanged (the road's scenes name the next level as their retry
// target); a part the scene does not have only builds.
TEST_F(AzidTest, EachSceneEndsAtItsLevel) {
    const Exit exits[] = {
        {226, 0, Event::won, 1, "AZID_stand.seria"},
        {226, 1, Event::gate_reached, 1, "AZID_gates.seria"},
        {226, 1, Event::dies_paid, 1, "AZID_stand.seria"},
        {226, 2, Event::builds_only, 2, ""},
        {227, 0, Event::won, 0, "AZID_caves.seria"},
        {227, 0, Event::dies_free, 0, "AZID_stand.seria"},
        {227, 0, Event::dies_paid, 0, "AZID_caves.seria"},
        {227, 1, Event::builds_only, 1, ""},
        {228, 0, Event::won, 0, "AZID_deadend.seria"},
        {228, 0, Event::dies_paid, 0, "AZID_deadend.seria"},
        {228, 1, Event::builds_only, 1, ""},
        {229, 0, Event::won, 0, "MELKA_assault5_humid.seria"},
        {229, 0, Event::dies_free, 0, "AZID_deadend.seria"},
        {229, 0, Event::dies_paid, 0, "MELKA_assault5_humid.seria"},
        {229, 1, Event::builds_only, 1, ""},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE("scene " + std::to_string(e.scene) + " part " + std::to_string(e.state) + " event " +
                     std::to_string(int(e.event)));
        enter(e.scene, e.state);
        ASSERT_NE(m_scene, nullptr);
        EXPECT_EQ(m_scene->parts, e.scene == 226 ? 2 : 1);
        const bool paid = e.event == Event::dies_paid;
        scene_steps::set_up_death(*m_profile, paid);
        frame();
        ASSERT_TRUE(LEVEL_INIT);
        if (e.event == Event::builds_only) {
            for (int i = 0; i < 16 * 5; ++i) frame();
            EXPECT_EQ(m_record.m_step, 0);
            EXPECT_EQ(CORE_LOAD_LEVEL, "");
            EXPECT_EQ(m_record.m_state, e.state_after);
            continue;
        }
        ASSERT_NE(player(), nullptr);
        // The fight's step: the stand, the clock, the first section, the night.
        const int fight = e.scene == 228 ? 3 : 2;
        if (e.scene == 229) {
            ASSERT_TRUE(run_to_step(1));
            put_player(azid_deadend::PLAYER_POST);
        }
        ASSERT_TRUE(run_to_step(fight)) << "step " << m_record.m_step << " part " << m_record.m_state;
        switch (e.event) {
        case Event::won:
            if (e.scene == 226) DAY_TIME = 23.5f;
            if (e.scene == 227) {
                frame(); // the clock is shown
                TIMER = 0.5f;
            }
            if (e.scene == 229) DAY_TIME = 6.5f;
            if (e.scene == 228) {
                clear_gallery();
                EXPECT_TRUE(run_to_step(5, 16 * 5));
            }
            EXPECT_EQ(score_screen_continued(), e.asked);
            break;
        case Event::gate_reached: {
            ASSERT_TRUE(run_until([] { return alive(LIST10) > 0; }));
            Body* worm = as_body(LIST10.front().get());
            worm->position() = worm->old_position() = link_position(Link(level_object(azid_gates::GATE)));
            frame();
            EXPECT_EQ(m_record.m_step, 5);
            frame();
            EXPECT_TRUE(STAGE_FAILED);
            EXPECT_EQ(death_answered(false), e.asked);
            break;
        }
        case Event::dies_free:
        case Event::dies_paid:
            player()->destroy();
            EXPECT_EQ(death_answered(paid), e.asked);
            break;
        default:
            break;
        }
        EXPECT_EQ(m_record.m_state, e.state_after);
    }
}

// The gates: the stand is won at half past eleven, when the KADISH hall's record is opened; the
// first visit's title card comes once.
TEST_F(AzidTest, TheGatesWonOpenTheHallsRecord) {
    enter(226, 0);
    frame();
    ASSERT_EQ(LIST6.size(), 2u) << "the player and the ally";
    const Body* ally = as_body(LIST6[1].get());
    ASSERT_NE(ally, nullptr);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(ally->m_belongs, player()->m_belongs) << "the ally is on the player's side";
    EXPECT_FLOAT_EQ(DAY_TIME, 18.5f + DAY_SPEED * g_game_dt);
    EXPECT_EQ(m_profile->m_stage_count, 8);
    ASSERT_TRUE(run_until([&] { return m_record.m_state == 1; }));
    EXPECT_EQ(m_record.m_step, 0) << "the stand opens with its own veil";
    ASSERT_TRUE(run_to_step(2));
    Script_ID* hall = m_profile->find_script(260);
    ASSERT_NE(hall, nullptr);
    DAY_TIME = 23.49f;
    ASSERT_TRUE(run_to_step(3, 16 * 3));
    EXPECT_EQ(hall->m_state, 0) << "not before the talk";
    ASSERT_TRUE(run_to_step(4));
    EXPECT_EQ(hall->m_state, 1);
}

// The gates' waves by the hour: at most clamp(n + 1, 0, 6) worms and clamp(n + 2, 2, 5) furies, n the
// whole hours since half past six; at half past eleven the stand is won with the beasts alive.
TEST_F(AzidTest, TheGatesWavesGrowByTheHour) {
    struct Case {
        float day_time;
        int worms, furies;
    } cases[] = {{18.5f, 1, 2}, {19.9f, 2, 3}, {21.6f, 4, 5}, {22.5f, 5, 5}, {23.4f, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day_time) + " h");
        enter(226, 1);
        ASSERT_TRUE(run_to_step(2));
        int most_worms = 0, most_furies = 0;
        for (int i = 0; i < 16 * 3; ++i) {
            DAY_TIME = c.day_time;
            frame();
            ASSERT_EQ(m_record.m_step, 2);
            most_worms = std::max(most_worms, int(LIST10.size()));
            most_furies = std::max(most_furies, int(LIST5.size()));
        }
        EXPECT_EQ(most_worms, c.worms);
        EXPECT_EQ(most_furies, c.furies);
        EXPECT_EQ(alive(LIST10), c.worms);
    }
    DAY_TIME = 23.5f;
    frame();
    EXPECT_EQ(m_record.m_step, 3) << "won with beasts alive";
    EXPECT_GT(alive(LIST10), 0);
}

// The cave hall's waves by the hour: up to 3n + 4 worms every 3 to 5 seconds and n + 1 furies every 5,
// n the whole hours of the time of day; a cart every 5 to 15 seconds whatever the hour.
TEST_F(AzidTest, TheCaveHallsWavesGrowByTheHour) {
    struct Case {
        float day_time;
        int worms, furies;
    } cases[] = {{0.0f, 4, 1}, {1.5f, 7, 2}, {2.0f, 10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day_time) + " h");
        enter(227, 0);
        ASSERT_TRUE(run_to_step(2));
        int most_worms = 0, most_furies = 0, carts = 0;
        size_t carts_before = 0;
        for (int i = 0; i < 16 * 60; ++i) {
            DAY_TIME = c.day_time;
            TIMER = 60;
            frame();
            most_worms = std::max(most_worms, int(LIST10.size()));
            most_furies = std::max(most_furies, int(LIST5.size()));
            if (LIST4.size() > carts_before) ++carts;
            carts_before = LIST4.size();
        }
        EXPECT_EQ(most_worms, c.worms);
        EXPECT_EQ(most_furies, c.furies);
        EXPECT_GE(carts, 5) << "one cart at once, then every 5 to 15 s";
        EXPECT_LE(carts, 13);
    }
}

// The dead end's night by the hour: up to n + 2 worms, n the whole hours since half past three; at half
// past six the night ends with worms left.
TEST_F(AzidTest, TheDeadEndsWormsGrowByTheHour) {
    struct Case {
        float day_time;
        int worms;
    } cases[] = {{4.0f, 2}, {4.6f, 3}, {5.6f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day_time) + " h");
        enter(229, 0);
        ASSERT_TRUE(run_to_step(1));
        put_player(azid_deadend::PLAYER_POST);
        ASSERT_TRUE(run_to_step(2));
        int most = 0;
        for (int i = 0; i < 16 * 40; ++i) {
            DAY_TIME = c.day_time;
            frame();
            most = std::max(most, int(LIST10.size()));
        }
        EXPECT_EQ(most, c.worms);
        EXPECT_EQ(m_record.m_step, 2);
    }
    DAY_TIME = 6.5f;
    frame();
    EXPECT_EQ(m_record.m_step, 3) << "the night ends with worms left";
    EXPECT_GT(alive(LIST10), 0);
}

// The gallery's three sections: each fought between its borders (-3844 to -2814, -2814 to -2100, -2100
// to -925) against its worms (4, 8, 4) from its two holes by turns; cleared, the way opens to -285 with
// the arrow, and passing the border opens the next; after the third the player is frozen for the victory.
TEST_F(AzidTest, TheGallerysSectionsOpenOneAfterAnother) {
    enter(228, 0);
    std::vector<int> worms;
    const auto bounds = clear_gallery(&worms);
    const std::vector<std::pair<float, float>> expected = {{-3844, -2814}, {-2814, -2100}, {-2100, -925}};
    EXPECT_EQ(bounds, expected);
    EXPECT_EQ(worms, (std::vector<int>{4, 8, 4}));
    ASSERT_TRUE(run_to_step(5, 16 * 2));
    EXPECT_EQ(INT1, 3);
    EXPECT_FLOAT_EQ(g_arena_bounds[0], azid_caves::WAY_OUT);
    EXPECT_EQ(LINK4.get(), nullptr) << "the arrow went with the last border";
    const PC* pc = dynamic_cast<const PC*>(player());
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(pc->m_ai) << "frozen for the victory";
}

// The gallery's holes: a section's worms come out of its two holes by turns, the first at once.
TEST_F(AzidTest, TheGallerysWormsComeOutOfTheSectionsHolesByTurns) {
    enter(228, 0);
    ASSERT_TRUE(run_to_step(3));
    const Vec2 holes[2] = {link_position(Link(level_object(azid_caves::WORM_HOLES[0]))),
                           link_position(Link(level_object(azid_caves::WORM_HOLES[1])))};
    std::vector<int> from;
    ASSERT_TRUE(run_until(
        [&] {
            for (Link& l : LIST10)
                if (Body* b = as_body(l.get()); living(b)) {
                    from.push_back(
                        (b->position() - holes[0]).length() < (b->position() - holes[1]).length() ? 0 : 1);
                    b->destroy();
                }
            return m_record.m_step == 4;
        },
        16 * 40));
    EXPECT_EQ(from, (std::vector<int>{0, 1, 0, 1}));
}

// The dead end raises the departure's record only once its score screen has moved on, and the thug's
// gift is noted only when the thug stands at the end; alone, the player says the last line.
TEST_F(AzidTest, TheDeadEndRaisesTheDeparturesRecordOnlyAfterItsScoreScreen) {
    for (const bool thug_alive : {true, false}) {
        SCOPED_TRACE(thug_alive ? "with the thug" : "alone");
        enter(229, 0);
        m_profile->m_weapon_lock = 0;
        Script_ID* departure = m_profile->find_script(219);
        ASSERT_NE(departure, nullptr);
        departure->m_state = 0;
        ASSERT_TRUE(run_to_step(1));
        ASSERT_EQ(LIST6.size(), 2u);
        put_player(azid_deadend::PLAYER_POST);
        ASSERT_TRUE(run_to_step(2));
        if (!thug_alive) as_body(LIST6[1].get())->destroy();
        DAY_TIME = 6.5f;
        ASSERT_TRUE(run_to_step(4));
        EXPECT_EQ(m_profile->m_weapon_lock != 0, thug_alive) << "the gift of the thug";
        bool screen_shown = false;
        for (int i = 0; i < 16 * 20 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) {
                screen_shown = true;
                EXPECT_EQ(departure->m_state, 0) << "not while the score screen shows";
                STATE = 99;
            }
        }
        EXPECT_TRUE(screen_shown);
        EXPECT_EQ(CORE_LOAD_LEVEL, "MELKA_assault5_humid.seria");
        EXPECT_EQ(departure->m_state, 1);
    }
}

} // namespace

} // namespace azid_test
