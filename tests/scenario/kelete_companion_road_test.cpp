// KELETE's companion road, scene by scene on small levels whose machines stand where they are made: the
// tunnel (353), the smog climb (352), the factory (351) and the robots' mill (340). Each scene's exits:
// a won fight through the score screen to the next level, a death with the paid continue and the free
// retry; the part a continue leads to is held to the scene's declared parts. Then what each scene does
// on its way: the tunnel's reinforcements and texts on black, the climb's sections and arrow, the
// factory's oil cans and last stream, the mill's robots fighting only after their talk and its cannons.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "core/character.h"
#include "core/config.h"
#include "core/factory.h"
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
#include "scenario/gauntlet.h"
#include "scenario/scenario_script.h"
#include "scene/camera.h"
#include "scene/sg.h"
#include "ui/dm.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace kelete_companion_road_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

int times(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct Place {
    int64_t id;
    float x, y;
};

// Each scene's level, small: the places near one another so that every approach is already made.
const std::vector<Place>& places_of(int scene) {
    static const std::vector<Place> entrance = {
        {kelete_entrance::PLAYER_START, -200, 300},       {kelete_entrance::COMPANION_START, -260, 300},
        {kelete_entrance::FIRST_KNIGHT_START, -320, 300}, {kelete_entrance::SECOND_KNIGHT_START, -380, 300},
        {kelete_entrance::REINFORCEMENT_A, -600, 250},    {kelete_entrance::REINFORCEMENT_B, 600, 250},
        {kelete_entrance::RALLY_POINT, 0, 250},           {kelete_entrance::FLEE_POINT, 0, 300},
        {kelete_entrance::MEETING_POINT, -150, 300},      {kelete_entrance::MACHINE_STARTS[0], 100, 300},
        {kelete_entrance::MACHINE_STARTS[1], 200, 300},   {kelete_entrance::MACHINE_STARTS[2], 300, 300}};
    static const std::vector<Place> tunnel = {
        {kelete_tunnel::PLAYER_START, 1600, 3100},       {kelete_tunnel::COMPANION_START, 1450, 3100},
        {kelete_tunnel::SPAWN_POINTS[0][0], 1000, 2100}, {kelete_tunnel::SPAWN_POINTS[0][1], 1650, 2100},
        {kelete_tunnel::SPAWN_POINTS[1][0], -250, 1650}, {kelete_tunnel::SPAWN_POINTS[1][1], 700, 1650},
        {kelete_tunnel::SPAWN_POINTS[2][0], -250, 350},  {kelete_tunnel::SPAWN_POINTS[2][1], 600, 350},
        {kelete_tunnel::TARGETS[0], 1300, 3000},         {kelete_tunnel::TARGETS[1], 250, 2200},
        {kelete_tunnel::TARGETS[2], 150, 1200},          {kelete_tunnel::NEIGHBOUR, 1320, 3300}};
    static const std::vector<Place> firewall = {{kelete_firewall::PLAYER_POST, -100, 300},
                                                {kelete_firewall::COMPANION_POST, -150, 300},
                                                {kelete_firewall::BOSS_POST, 100, 300},
                                                {kelete_firewall::STREAM_START, 400, 300},
                                                {kelete_firewall::NEIGHBOUR, 0, 380}};
    static const std::vector<Place> fabrica = {
        {kelete_fabrica::PLAYER_START, -200, 300},      {kelete_fabrica::FIRST_ROBOT_START, 200, 300},
        {kelete_fabrica::SECOND_ROBOT_START, 400, 300}, {kelete_fabrica::THIRD_ROBOT_START, 600, 300},
        {kelete_fabrica::THIRD_ROBOT_POST, 0, -200},    {kelete_fabrica::CANNON_NEIGHBOUR, -20, 380},
        {kelete_fabrica::WHEEL_NEIGHBOUR, 20, 380},     {kelete_fabrica::RAMP_TOPS[0], -900, -380},
        {kelete_fabrica::RAMP_TOPS[1], 900, -380},      {kelete_fabrica::CAMERA_SPOT, 300, 100}};
    static const std::vector<Place> none;
    switch (scene) {
    case 353:
        return entrance;
    case 352:
        return tunnel;
    case 351:
        return firewall;
    case 340:
        return fabrica;
    default:
        return none;
    }
}

const char* own_file(int scene) {
    switch (scene) {
    case 353:
        return "KELETE_entrance.seria";
    case 352:
        return "KELETE_tunnel.seria";
    case 351:
        return "KELETE_firewall.seria";
    default:
        return "KELETE_fabrica.seria";
    }
}

class CompanionRoadTest : public CutSceneTest {
  protected:
    explicit CompanionRoadTest(int scene = 353) : CutSceneTest(scene), m_scene(find_scene(scene)) {
        g_fighter_hooks.load_player = fresh_machine;
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        auto* c = new Character();
        c->m_id = 21;
        m_profile->m_characters.push_back(c);
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        lay_out();
    }
    ~CompanionRoadTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
    }
    void use(int scene) {
        m_record.ID = scene;
        m_scene = find_scene(scene);
        reload();
    }
    void lay_out(const std::vector<int64_t>& left_out = {}) {
        for (const Place& p : places_of(m_record.ID)) {
            if (std::find(left_out.begin(), left_out.end(), p.id) != left_out.end()) continue;
            Body* b = new Body();
            b->set_shape(p.x, p.y, 8, 8, 0, 0, -1);
            b->m_layer = 0;
            b->set_id(p.id);
            sg_add(b, 0);
        }
        g_current_level = own_file(m_record.ID);
        g_running_scripts.assign(1, &m_record);
    }
    // A level load: the fighters of the last case go, the stage starts again.
    void reload(const std::vector<int64_t>& left_out = {}) {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end())) sg_kill(n);
        world()->purge_dead();
        test_support::FreshLevel::renew();
        g_players.clear();
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
        if (Dialog* d = m_dm.get_dialog(dialog_lines::DEATH_QUESTION.dialog)) {
            d->stop();
            d->m_result = 0;
        }
        lay_out(left_out);
    }
    // One frame of the scene, its lines clicked away as the player does; the veils and the big letters
    // have had their time and what died in the frame goes at its end.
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
    static void beat(std::vector<Link>& list) {
        for (Link& l : list)
            if (Body* b = as_body(l.get())) b->destroy();
    }
    // Whether the scene's fight is on (the step where its enemies are beaten).
    bool fighting() const {
        const int s = m_record.m_step;
        switch (m_record.ID) {
        case 353:
            return m_record.m_state == 0 && (s == 3 || s == 4);
        case 352:
            return m_record.m_state == 0 && s == 3;
        case 351:
            return m_record.m_state == 0 && (s == 3 || s == 5);
        default:
            return m_record.m_state == 1 && s == 2;
        }
    }
    // The player's side wins as it goes: every enemy beaten as it comes, the stand's meter filled, the
    // way on of the climb taken.
    void play_on() {
        switch (m_record.ID) {
        case 353:
            if (m_record.m_step == 3) beat(LIST4);
            if (m_record.m_step == 4) {
                beat(LIST5);
                STAGE_REWARD = 40;
            }
            break;
        case 352:
            if (m_record.m_step == 3) beat(LIST10);
            if (m_record.m_step == 4 && player())
                player()->position() = Vec2(g_arena_bounds[2] + 1, g_arena_bounds[3] + 1);
            break;
        case 351:
            if (m_record.m_step == 3 || m_record.m_step == 5) beat(LIST5);
            break;
        default:
            if (m_record.m_state == 1 && m_record.m_step == 2) beat(LIST5);
            break;
        }
    }
    std::string won() {
        run_until([&] {
            play_on();
            return STATE >= 1 && STATE <= 9;
        });
        for (int i = 0; i < 16 * 15 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99; // the player moves it on
        }
        return CORE_LOAD_LEVEL;
    }

    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene;
    GameTask m_task;
};

} // namespace

// Each scene leaves by its exits: a won fight through the score screen to the next level of the road,
// its part kept; a death with more than ten coins offers the paid continue, which loads the scene's own
// next level and raises the part only within the scene's declared parts (the tunnel into its texts, the
// mill from the talk into the fight, the climb and the factory staying in their one part); the free retry
// goes back to the profile's level.
TEST_F(CompanionRoadTest, EachSceneLeavesByItsExits) {
    enum Event { WON, DIES_PAID, DIES_FREE };
    struct Case {
        int scene;
        int state;
        Event event;
        int state_after;
        const char* asked;
    } cases[] = {
        {353, 0, WON, 0, "KELETE_tunnel.seria"},         {353, 0, DIES_PAID, 1, "KELETE_tunnel.seria"},
        {353, 0, DIES_FREE, 0, "KELETE_entrance.seria"}, {352, 0, WON, 0, "KELETE_firewall.seria"},
        {352, 0, DIES_PAID, 0, "KELETE_firewall.seria"}, {351, 0, WON, 0, "KELETE_fabrica.seria"},
        {351, 0, DIES_PAID, 0, "KELETE_fabrica.seria"},  {351, 0, DIES_FREE, 0, "KELETE_firewall.seria"},
        {340, 0, WON, 1, "KELETE_mill.seria"},           {340, 1, DIES_PAID, 1, "KELETE_mill.seria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + " part " + std::to_string(c.state) + " event " +
                     std::to_string(c.event));
        use(c.scene);
        ASSERT_TRUE(m_scene);
        m_record.m_state = c.state;
        m_profile->m_level_file = own_file(c.scene);
        g_death_count = c.event == DIES_PAID ? 2 : 0;
        m_profile->m_coins = std::string(c.event == DIES_PAID ? 11 : 0, 'A');
        // The scene's own next level is the one a continue loads; the tunnel's is its own file.
        if (c.scene == 353) g_current_level = "KELETE_tunnel.seria";
        if (c.scene == 352) g_current_level = "KELETE_firewall.seria";
        if (c.scene == 351) g_current_level = "KELETE_fabrica.seria";
        if (c.scene == 340) g_current_level = "KELETE_mill.seria";
        if (c.event == WON) {
            EXPECT_EQ(won(), c.asked) << "step " << m_record.m_step;
        } else {
            ASSERT_TRUE(run_until([&] { return fighting(); }))
                << "the fight begins, step " << m_record.m_step;
            ASSERT_TRUE(player());
            player()->destroy();
            ASSERT_TRUE(PLAYER_DEATH);
            for (int i = 0; i < 6 && CORE_LOAD_LEVEL.empty(); ++i) {
                if (c.event == DIES_PAID && STATE == 2) g_key_enter = true;
                if (c.event == DIES_FREE && STATE == 1) STATE = 99;
                m_task.player_death();
            }
            g_key_enter = false;
            EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        }
        EXPECT_EQ(m_record.m_state, c.state_after);
    }
}

// The tunnel's stand: the first reinforcement 10 s of game time after the stand begins, then one every
// 5 s, from A, B, A, ... while the meter fills; a machine that leaves the arena is sent to the rally point.
TEST_F(CompanionRoadTest, TheTunnelsReinforcementsAlternateEveryFiveSeconds) {
    g_arena_bounds[0] = 700;
    g_arena_bounds[1] = 400;
    g_arena_bounds[2] = -700;
    g_arena_bounds[3] = -600;
    ASSERT_TRUE(run_until([&] {
        if (m_record.m_step == 3) beat(LIST4);
        return m_record.m_step == 4;
    }));
    std::vector<std::pair<int, float>> spawned; // (frame, x)
    size_t known = LIST5.size();
    std::vector<Node*> seen;
    for (const Link& l : LIST5) seen.push_back(l.get());
    for (int f = 1; f <= 16 * 26; ++f) {
        frame();
        for (const Link& l : LIST5)
            if (l.get() && std::find(seen.begin(), seen.end(), l.get()) == seen.end()) {
                seen.push_back(l.get());
                spawned.emplace_back(f, as_body(l.get())->position().x);
            }
    }
    (void)known;
    ASSERT_GE(spawned.size(), 4u);
    const float xs[] = {-600, 600, -600, 600};
    // A timer that has run out spawns in the next frame: 10 s, then every 5 s, a frame apiece later.
    const int at[] = {10 * 16, 15 * 16, 20 * 16, 25 * 16};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(spawned[k].first, at[k], 2 + 2 * int(k)) << k;
        EXPECT_NEAR(spawned[k].second, xs[k], 60) << k;
    }
}

// The tunnel's sides under the shipped relations: the companion and both knights are friends of the
// player's machine and foes of every vorgal machine, the first wave's and the stand's reinforcements
// alike, so the allies turn on the machines and never on the player.
TEST_F(CompanionRoadTest, TheTunnelsCompanionAndKnightsStandWithThePlayer) {
    Profile shipped;
    ASSERT_TRUE(load_object(
        &shipped, (std::filesystem::path(ZARVOLETH_DATA) / "Saves/default_profile.seria").string()));
    for (int a = 0; a < Profile::FACTIONS; ++a)
        for (int b = 0; b < Profile::FACTIONS; ++b) m_profile->m_relations[a][b] = shipped.m_relations[a][b];
    g_arena_bounds[0] = 700;
    g_arena_bounds[1] = 400;
    g_arena_bounds[2] = -700;
    g_arena_bounds[3] = -600;
    frame();
    ASSERT_EQ(LIST6.size(), 4u) << "the player, the companion, two knights";
    ASSERT_NE(player(), nullptr);
    // The stand's first reinforcement joins the first wave.
    const size_t first_wave = LIST5.size();
    ASSERT_TRUE(run_until(
        [&] {
            if (m_record.m_step == 3) beat(LIST4);
            return m_record.m_step == 4 && LIST5.size() > first_wave;
        },
        16 * 120));
    std::vector<Body*> machines;
    for (const Link& l : LIST5)
        if (Body* b = as_body(l.get()); b && b->health > 0) machines.push_back(b);
    ASSERT_GE(machines.size(), 2u) << "a machine of the first wave and a reinforcement";
    for (size_t k = 1; k < LIST6.size(); ++k) {
        Body* ally = as_body(LIST6[k].get());
        ASSERT_NE(ally, nullptr) << k;
        EXPECT_TRUE(ally->is_friend(player()) && player()->is_friend(ally)) << k;
        for (Body* m : machines) EXPECT_TRUE(ally->is_enemy(m) && m->is_enemy(ally)) << k;
    }
    for (Body* m : machines) EXPECT_TRUE(m->is_enemy(player()));
}

// Parts 1 and 2 on black: no music starts, the fade level rises to 1; the first decoration is made and
// then strewn with roses, the second joins it, both are gone when part 2 shows its texts, and part 2
// ends in part 3, where only the pairing runs.
TEST_F(CompanionRoadTest, TheTunnelsTextsOnBlackKillTheirPetalsAndEndInPartThree) {
    m_record.m_state = 1;
    // The veils keep their three seconds here, the decorations growing beside the veil's caption box;
    // then the veil is gone as its fade would take it.
    int veiled = 0;
    const auto veiled_frame = [&] {
        g_physics_body_count = 0;
        m_scene->run(m_record);
        click_through();
        if (++veiled % 48 == 0)
            for (int piece : {1, 2}) {
                if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
                g_glass_overlay[piece].set(nullptr);
            }
        world()->purge_dead();
    };
    veiled_frame();
    EXPECT_FLOAT_EQ(FLOAT1, 0.2f * g_real_dt) << "no music on a later visit, only the rise";
    bool both = false;
    for (int f = 0; f < 16 * 20 && m_record.m_state == 1; ++f) {
        veiled_frame();
        both = both || (LINK7.get() && LINK6.get());
    }
    ASSERT_EQ(m_record.m_state, 2);
    EXPECT_TRUE(both);
    EXPECT_FALSE(LINK7.get());
    EXPECT_FALSE(LINK6.get());
    EXPECT_FLOAT_EQ(FLOAT1, 1);
    for (int f = 0; f < 16 * 20 && m_record.m_state == 2; ++f) veiled_frame();
    ASSERT_EQ(m_record.m_state, 3);
    const int step = m_record.m_step;
    for (int f = 0; f < 16; ++f) frame();
    EXPECT_EQ(m_record.m_step, step);
    EXPECT_EQ(m_record.m_state, 3);
}

// A level that lacks one of the tunnel's places tells it with an ERROR line; the places after it keep
// their entries, so the meeting point is still the meeting point and the fighters still stand paired.
TEST_F(CompanionRoadTest, AMissingTunnelPlaceIsToldAndMovesNoOtherPlace) {
    reload({kelete_entrance::RALLY_POINT});
    for (int f = 0; f < 4; ++f) frame();
    EXPECT_EQ(times(m_dir.errors(), std::to_string(kelete_entrance::RALLY_POINT)), 1) << m_dir.errors();
    ASSERT_EQ(LIST9.size(), 9u);
    EXPECT_EQ(LIST9[6].get(), nullptr);
    ASSERT_TRUE(LIST9[8].get());
    EXPECT_EQ(LIST9[8].get()->m_iId, kelete_entrance::MEETING_POINT);
}

// The smog climb's sections in turn: each sets its bounds, opens them toward the next once its copters
// are down, and shows the arrow left out of the first and up out of the second; the next section begins
// only when the player crosses the old bound.
TEST_F(CompanionRoadTest, TheClimbsSectionsOpenInTurnAndBeginPastTheOldBound) {
    use(352);
    struct Expect {
        float bounds[4];
        float opened_low_x, opened_low_y;
        int arrow;     // 2 left, 1 up, 0 none
        Vec2 short_of; // still inside the old bound
        Vec2 past;     // past it
    } sections[] = {
        {{1768, 3234, 876, 1798}, -410, 1488, 2, {900, 3000}, {850, 3000}},
        {{876, 2405, -410, 1488}, -371, 370, 1, {200, 1500}, {200, 1470}},
        {{695, 1488, -371, 179}, -371, 370, 0, {}, {}},
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("section " + std::to_string(k));
        const Expect& e = sections[k];
        ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
        EXPECT_EQ(INT1, k);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(g_arena_bounds[i], e.bounds[i]) << i;
        ASSERT_TRUE(run_until([&] {
            beat(LIST10);
            return m_record.m_step != 3;
        }));
        if (e.arrow == 0) {
            frame();
            EXPECT_EQ(m_record.m_step, 5);
            EXPECT_FLOAT_EQ(g_arena_bounds[2], -371);
            EXPECT_FLOAT_EQ(g_arena_bounds[3], 370);
            break;
        }
        EXPECT_FLOAT_EQ(g_arena_bounds[2], e.opened_low_x);
        EXPECT_FLOAT_EQ(g_arena_bounds[3], e.opened_low_y);
        ASSERT_TRUE(player());
        player()->position() = e.short_of;
        for (int f = 0; f < 8; ++f) frame();
        EXPECT_EQ(m_record.m_step, 4) << "not across yet";
        EXPECT_EQ(INT1, k);
        ASSERT_TRUE(LINK4.get()) << "the arrow";
        const Vec2 arrow_at = as_body(LINK4.get())->position();
        EXPECT_EQ(arrow_at, e.arrow == 2 ? Vec2(-300, 0) : Vec2(0, -200)) << "left, then up";
        player()->position() = e.past;
        frame();
        EXPECT_EQ(INT1, k + 1);
        EXPECT_FALSE(LINK4.get()) << "the arrow goes";
    }
}

// The climb's copters: 2, 8 and 12 in the sections, alternating A, B, A, ... from the section's two
// spawn points.
TEST_F(CompanionRoadTest, TheClimbsCoptersComeFromTheSectionsTwoPointsInTurn) {
    use(352);
    const int counts[] = {2, 8, 12};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("section " + std::to_string(k));
        ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
        const float ax = places_of(352)[size_t(2 + 2 * k)].x, bx = places_of(352)[size_t(3 + 2 * k)].x;
        int made = 0;
        ASSERT_TRUE(run_until([&] {
            for (Link& l : LIST10)
                if (Body* b = as_body(l.get()); b && b->m_fx_host_state == 0) {
                    EXPECT_NEAR(b->position().x, made % 2 == 0 ? ax : bx, 80) << made;
                    ++made;
                    b->destroy();
                }
            return m_record.m_step != 3;
        }));
        EXPECT_EQ(made, counts[k]);
        if (k < 2) {
            player()->position() = k == 0 ? Vec2(800, 3000) : Vec2(200, 1400);
            frame();
        }
    }
}

// The factory's oil cans fly only while the player, the companion and the boss all stand at their posts
// (200, 100, 100), one at a time and 5 s apart; the boss beaten, the blast goes off in the same frame and
// the last stream brings six machines: two at once, then four one by one 5 s apart.
TEST_F(CompanionRoadTest, TheFactorysOilCansFlyOnlyFromThePostsAndTheStreamIsSix) {
    use(351);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
    ASSERT_TRUE(LINK6.get()) << "the boss";
    ASSERT_TRUE(LINK12.get()) << "the companion";
    // Away from the post: nothing is thrown.
    player()->position() = Vec2(-400, 300);
    for (int f = 0; f < 16 * 8; ++f) {
        player()->position() = Vec2(-400, 300);
        frame();
        ASSERT_FALSE(LINK7.get()) << "frame " << f;
    }
    // Back at the post: a can flies, burning, up and to the right.
    player()->position() = Vec2(-100, 300);
    ASSERT_TRUE(run_until([&] { return LINK7.get() != nullptr; }, 16 * 3));
    Body* can = as_body(LINK7.get());
    EXPECT_EQ(can->m_spritename, "oilcan_01");
    EXPECT_FLOAT_EQ(can->m_explosive, 17000);
    const Vec2 flight = can->position() - can->old_position();
    EXPECT_GT(flight.x, 0);
    EXPECT_LT(flight.y, 0);
    // The boss beaten: the blast in the same frame, then the stream.
    beat(LIST5);
    sg_kill(LINK6.get());
    world()->purge_dead();
    frame();
    EXPECT_EQ(m_record.m_step, 4);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 5; }));
    EXPECT_EQ(LIST5.size(), 2u) << "two at once";
    std::vector<int> came;
    size_t count = LIST5.size();
    for (int f = 1; f <= 16 * 30 && m_record.m_step == 5; ++f) {
        frame();
        if (LIST5.size() > count) came.push_back(f);
        count = LIST5.size();
    }
    ASSERT_EQ(came.size(), 4u);
    for (size_t k = 1; k < came.size(); ++k) EXPECT_NEAR(came[k] - came[k - 1], 16 * 5, 2);
    EXPECT_EQ(m_record.m_step, 5) << "the step waits until the stream is beaten";
    beat(LIST5);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 6; }, 16 * 5));
}

// Without the boss the fight ends in its first frame with the blast.
TEST_F(CompanionRoadTest, WithoutTheBossTheFactoryFightEndsAtOnce) {
    use(351);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
    if (Node* boss = LINK6.get()) sg_kill(boss);
    world()->purge_dead();
    ASSERT_FALSE(LINK6.get());
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
    frame();
    EXPECT_EQ(m_record.m_step, 4);
}

// The mill's robots hold back while they talk: none turns on the player until the talk has passed; then
// all three do, the part moves to the fight, and a reload shows only the caption before it.
TEST_F(CompanionRoadTest, TheMillsRobotsFightOnlyAfterTheirTalk) {
    use(340);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 1; }));
    ASSERT_EQ(LIST5.size(), 3u);
    for (int f = 0; f < 16 * 10; ++f) {
        g_physics_body_count = 0;
        m_scene->run(m_record); // the talk is not clicked on
        world()->purge_dead();
    }
    EXPECT_EQ(m_record.m_state, 0);
    for (const Link& r : LIST5) EXPECT_NE(as_body(r.get())->m_belongs, 1);
    ASSERT_TRUE(run_until([&] { return m_record.m_state == 1; }));
    EXPECT_EQ(m_record.m_step, 2);
    for (const Link& r : LIST5) EXPECT_EQ(as_body(r.get())->m_belongs, 1);

    // A robot gone before a later fight starts is passed over.
    reload();
    m_record.m_state = 1;
    frame();
    sg_kill(LIST5[1].get());
    world()->purge_dead();
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
    EXPECT_EQ(as_body(LIST5[0].get())->m_belongs, 1);
}

// The mill's cannon creatures: at most nine, never more than two alive, from ramp A, B, A, ... at least
// 5 s apart.
TEST_F(CompanionRoadTest, TheMillsCannonsComeInTurnTwoAtMostNineInAll) {
    use(340);
    m_record.m_state = 1;
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
    // The cannons met so far, held by links: a beaten one leaves an empty link, so a new cannon put at
    // a gone one's address is met as new.
    std::list<Link> seen;
    std::vector<float> xs;
    std::vector<int> frames;
    size_t most = 0;
    for (int f = 0; f < 16 * 80 && m_record.m_step == 2; ++f) {
        frame();
        size_t alive = 0;
        for (const Link& l : LIST4)
            if (Body* b = as_body(l.get()); b && b->m_fx_host_state == 0) {
                ++alive;
                if (std::none_of(seen.begin(), seen.end(), [&](const Link& s) { return s.get() == b; })) {
                    seen.emplace_back(b);
                    xs.push_back(b->position().x);
                    frames.push_back(f);
                }
            }
        most = std::max(most, alive);
        // Every other cannon is beaten at once; the others are left standing for a while.
        if (f % (16 * 12) == 0) beat(LIST4);
    }
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_LE(most, 2u);
    for (size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(xs[k] < 0, k % 2 == 0) << k;
    for (size_t k = 1; k < frames.size(); ++k) EXPECT_GE(frames[k] - frames[k - 1], 16 * 5 - 1) << k;
}

} // namespace kelete_companion_road_test
