// MELKA's siege assaults, frame by frame on their own ground: each scene's ways out (won, a death with
// the paid continue or the free retry) and the level each asks for; the second wave's arrival when one
// of its machines is missing; the bombardment's falling pieces and its one draw per frame; the red
// robot's cycle of gathering and charging and its fall by a lost booster.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"
#include "death_and_score_steps.h"

#include "actors/creature.h"
#include "actors/human.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "content/creatures.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/profiler.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "physics/physics_world.h"
#include "scenario/campaign/melka.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/level_objects.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace siege_test {

namespace {

// Draws given in advance; once they run out, the low end.
class ScriptedDraws : public RandomScript {
  public:
    std::deque<int> ints;
    std::deque<float> floats;
    int next_int(int lo, int) override {
        if (ints.empty()) return lo;
        const int v = ints.front();
        ints.pop_front();
        return v;
    }
    float next_float(float lo, float) override {
        if (floats.empty()) return lo;
        const float v = floats.front();
        floats.pop_front();
        return v;
    }
};

struct SiegeLevel {
    int scene;
    const char* file;
    const char* next;
};
constexpr SiegeLevel LEVELS[] = {{208, "MELKA_assault1.seria", "MELKA_assault2.seria"},
                                 {209, "MELKA_assault2.seria", "MELKA_assault3.seria"},
                                 {210, "MELKA_assault3.seria", "MELKA_assault4.seria"},
                                 {211, "MELKA_assault4.seria", "MELKA_assault5.seria"},
                                 {212, "MELKA_assault5.seria", "MELKA_assault5_humid.seria"}};
const SiegeLevel& level_of(int scene) {
    for (const SiegeLevel& l : LEVELS)
        if (l.scene == scene) return l;
    return LEVELS[0];
}

// The player's machine as a fresh one of the profile.
Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

class SiegeTest : public CutSceneTest {
  protected:
    explicit SiegeTest(int scene) : CutSceneTest(scene), m_level(level_of(scene).file) {
        g_fighter_hooks.load_player = fresh_machine;
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        for (int id : {10, 18}) {
            Character* c = new Character();
            c->m_id = id;
            c->m_name = "c" + std::to_string(id);
            if (id == 18) c->m_weap1 = 200;
            m_profile->m_characters.push_back(c);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        m_profile->m_level_file = m_level;
        g_current_level = m_level;
        m_record.m_level_id = scene;
        g_running_scripts.push_back(&m_record);
        lay_out();
    }
    ~SiegeTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        g_random_script = nullptr;
        g_perf_factor = m_perf_factor;
        g_fighter_hooks.load_player = m_load_player;
    }
    // The level's objects where its row places them: its figures as figures, the rest as anchors.
    void lay_out() {
        const CampaignLevel* level = find_campaign_level(m_level);
        ASSERT_NE(level, nullptr);
        for (const CampaignObject& o : level->objects) {
            Body* b = o.class_code == HUMAN_CODE ? new Human() : new Body();
            b->set_shape(o.x, o.y, o.width, o.height, 0, 0, -1);
            b->m_layer = 0;
            b->set_id(o.id);
            sg_add(b, 0);
            m_laid.push_back(b);
        }
    }
    // A level load between cases: the fighters and pieces go, the stage starts again, the objects stay.
    void reload(int state) {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (std::find(m_laid.begin(), m_laid.end(), n) == m_laid.end()) sg_kill(n);
        world()->purge_dead();
        test_support::FreshLevel::renew();
        const float bounds[4] = {1500, 500, -1500, -900};
        for (int i = 0; i < 4; ++i) g_arena_bounds[i] = bounds[i];
        g_running_scripts.assign(1, &m_record);
        m_profile->m_level_file = m_level;
        m_record.m_state = state;
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
        g_death_count = 0;
    }
    void frame() {
        m_scene->run(m_record);
        click_through();
        purge();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        if (g_big_letters_state == 1 && g_big_letters_time > 1)
            for (Link& l : g_big_letters)
                if (!l.is_null()) sg_kill(l.get());
    }
    void purge() {
        world()->purge_dead();
        g_physics_body_count = 0;
    }
    void destroy(Node* fighter) {
        g_physics_body_count = 0;
        if (Body* b = as_body(fighter)) b->destroy();
        purge();
    }
    bool run_to_step(int step, int frames = 16 * 60) {
        for (int i = 0; i < frames && m_record.m_step != step; ++i) frame();
        return m_record.m_step == step;
    }
    PC* player() {
        return g_players.empty() ? nullptr : dynamic_cast<PC*>(g_players.front().m_creature.get());
    }
    // The player's machine set down at the object (the unit world has no flight).
    void set_down_at(int64_t id) {
        Body* at = as_body(level_object(id));
        ASSERT_NE(at, nullptr);
        ASSERT_NE(player(), nullptr);
        player()->position() = at->position();
        player()->old_position() = at->position();
    }
    // Every machine of the list destroyed, frame by frame, until the list has none left.
    void beat_all(std::vector<Link>& list) {
        for (int guard = 0; guard < 10 && !list.empty(); ++guard) {
            for (const Link& l : std::vector<Link>(list))
                if (l.get()) destroy(l.get());
            frame();
        }
    }
    std::string score_screen_continued() {
        return scene_steps::score_screen_continued([this] { frame(); }, 16 * 30);
    }
    // The player's machine destroyed, then the death sequence answered.
    std::string died(bool paid) {
        scene_steps::set_up_death(*m_profile, paid);
        destroy(player());
        if (!PLAYER_DEATH) return "no death";
        return scene_steps::death_answered(
            paid, [this] { m_task.player_death(); }, 8);
    }

    // To the step where the fight is on; false if it never came.
    bool to_fight(int state) {
        switch (m_record.ID) {
        case 208:
            if (state == 0) {
                if (!run_to_step(1)) return false;
                set_down_at(melka_siege::MEETING_POINT);
                for (int i = 0; i < 16 * 60 && m_record.m_state == 0; ++i) frame();
                if (m_record.m_state != 1) return false;
            }
            return run_to_step(2);
        case 209:
            return run_to_step(2);
        case 210:
            return run_to_step(1);
        case 211:
            if (state == 0) {
                for (int i = 0; i < 16 * 60 && m_record.m_state == 0; ++i) frame();
                if (m_record.m_state != 1) return false;
            }
            return run_to_step(3);
        case 212:
            if (state == 0) {
                if (!run_to_step(2)) return false;
                set_down_at(melka_siege::ROBOT_APPROACH);
                if (!run_to_step(3)) return false;
                // The robot walks home: set down there.
                Body* robot = as_body(LIST6.empty() ? nullptr : LIST6[0].get());
                Body* home = as_body(level_object(melka_siege::MEETING_POINT));
                if (!robot || !home) return false;
                robot->position() = robot->old_position() = home->position();
                for (int i = 0; i < 16 && m_record.m_state == 0; ++i) frame();
                if (m_record.m_state != 1) return false;
            }
            return run_to_step(4);
        }
        return false;
    }
    // The fight won as its scene wants it; the level asked after the score screen.
    std::string win() {
        switch (m_record.ID) {
        case 208:
        case 209:
            beat_all(LIST6);
            if (!run_to_step(4, 16 * 5)) return "no second wave";
            beat_all(LIST6);
            break;
        case 210:
            frame();       // the clock comes up
            TIMER = 0.01f; // its last moment
            frame();
            break;
        case 211:
            beat_all(LIST6);
            break;
        case 212:
            beat_all(LIST6);
            break;
        }
        return score_screen_continued();
    }

    const char* m_level;
    std::vector<Node*> m_laid;
    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(m_record.ID);
    GameTask m_task;
    float m_perf_factor = g_perf_factor;
    decltype(g_fighter_hooks.load_player) m_load_player = g_fighter_hooks.load_player;
};

// ---- the ways out of every scene ----

enum class End { won, death_paid, death_free };
struct Exit {
    const char* name;
    int scene;
    int state;
    End end;
    int state_after;
    const char* asked;
};
std::ostream& operator<<(std::ostream& out, const Exit& e) {
    return out << e.name;
}

class SiegeExits : public SiegeTest, public ::testing::WithParamInterface<Exit> {
  protected:
    SiegeExits() : SiegeTest(GetParam().scene) {}
};

TEST_P(SiegeExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    reload(e.state);
    frame();
    ASSERT_TRUE(LEVEL_INIT);
    ASSERT_TRUE(to_fight(e.state)) << "state " << m_record.m_state << " step " << m_record.m_step;
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(NEXT_LEVEL, level_of(e.scene).next);
    const std::string asked = e.end == End::won ? win() : died(e.end == End::death_paid);
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit EXITS[] = {
    {"ArrivalTalkThenBothWaves", 208, 0, End::won, 1, "MELKA_assault2.seria"},
    {"ArrivalDeathRetriedFree", 208, 0, End::death_free, 1, "MELKA_assault1.seria"},
    {"SiegeBothWaves", 208, 1, End::won, 1, "MELKA_assault2.seria"},
    {"SiegeDeathContinuedPaid", 208, 1, End::death_paid, 1, "MELKA_assault2.seria"},
    {"SiegeDeathRetriedFree", 208, 1, End::death_free, 1, "MELKA_assault1.seria"},
    {"SecondDayBothWaves", 209, 0, End::won, 0, "MELKA_assault3.seria"},
    {"SecondDayDeathContinuedPaid", 209, 0, End::death_paid, 0, "MELKA_assault3.seria"},
    {"SecondDayDeathRetriedFree", 209, 0, End::death_free, 0, "MELKA_assault2.seria"},
    {"BombardmentClockOut", 210, 0, End::won, 0, "MELKA_assault4.seria"},
    {"BombardmentDeathContinuedPaid", 210, 0, End::death_paid, 0, "MELKA_assault4.seria"},
    {"BombardmentDeathRetriedFree", 210, 0, End::death_free, 0, "MELKA_assault3.seria"},
    {"ChampionTalkThenFight", 211, 0, End::won, 1, "MELKA_assault5.seria"},
    {"ChampionFight", 211, 1, End::won, 1, "MELKA_assault5.seria"},
    {"ChampionDeathContinuedPaid", 211, 1, End::death_paid, 1, "MELKA_assault5.seria"},
    {"ChampionDeathRetriedFree", 211, 1, End::death_free, 1, "MELKA_assault4.seria"},
    {"RobotArrivesThenFalls", 212, 0, End::won, 1, "MELKA_assault5_humid.seria"},
    {"RobotFalls", 212, 1, End::won, 1, "MELKA_assault5_humid.seria"},
    {"RobotDeathContinuedPaid", 212, 1, End::death_paid, 1, "MELKA_assault5_humid.seria"},
    {"RobotDeathRetriedFree", 212, 1, End::death_free, 1, "MELKA_assault5.seria"},
};
INSTANTIATE_TEST_SUITE_P(MelkaSiege, SiegeExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// ---- the second wave ----

class ArrivalTest : public SiegeTest {
  protected:
    ArrivalTest() : SiegeTest(208) {}
};

// The title card waits until both machines of the second wave are inside the arena; one destroyed on
// its way in, or an entry the spawner left empty, counts as arrived, so the siege does not stand for
// ever; one still outside holds the card back.
TEST_F(ArrivalTest, TheSecondWaveArrivesWhenBothAreInOrGone) {
    enum class Second { inside, destroyed, empty, outside };
    const struct {
        const char* name;
        Second second;
        int step;
    } cases[] = {{"BothInside", Second::inside, 4},
                 {"OneDestroyedOnItsWay", Second::destroyed, 4},
                 {"OneNeverMade", Second::empty, 4},
                 {"OneStillOutside", Second::outside, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reload(1);
        frame();
        ASSERT_TRUE(run_to_step(2));
        beat_all(LIST6);
        ASSERT_TRUE(run_to_step(3)) << "the speaker's last lines";
        ASSERT_EQ(LIST6.size(), 2u);
        Body* second = as_body(LIST6[1].get());
        ASSERT_NE(second, nullptr);
        switch (c.second) {
        case Second::inside:
            break;
        case Second::destroyed:
            destroy(second);
            break;
        case Second::empty:
            LIST6[1].set(nullptr);
            break;
        case Second::outside:
            second->position() = second->old_position() = Vec2(4000, -2000);
            break;
        }
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(m_record.m_step, c.step);
    }
}

// ---- the bombardment ----

class BombardmentTest : public SiegeTest {
  protected:
    BombardmentTest() : SiegeTest(210) {}
    std::vector<Body*> pieces() {
        std::vector<Body*> out;
        for (Node* n : world()->m_children)
            if (Body* b = as_body(n); b && b->m_effect_type == 5) out.push_back(b);
        return out;
    }
};

// A piece falls over the side entry: the kind drawn gives its sprite, its box, its material and whether
// it has the flame rim; every kind, the log too, has sharpness 1. It is turned by the drawn angle with a
// slight spin and already falls at 10 a step.
TEST_F(BombardmentTest, TheDrawnKindGivesTheFallingPiece) {
    const struct {
        int kind;
        const char* sprite;
        float width, height, density;
        float fx_width;
        int meta;
    } cases[] = {{0, "stone_benedicti_01", 22, 12, 70, 2.0f, 1},
                 {1, "large_benedicti_01", 43, 27, 70, 2.0f, 1},
                 {2, "plita_benedicti_01", 22, 22, 70, 2.0f, 1},
                 {3, "column_02", 24, 36, 70, 0.0f, 1},
                 {4, "fort_log_01", 11, 69, 30, 2.0f, 2}};
    float mass_per_area_and_density = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        reload(0);
        frame();
        ASSERT_TRUE(run_to_step(1));
        const Vec2 over = as_body(level_object(melka_siege::SIDE_ENTRY))->position();
        ScriptedDraws draws;
        // The frame's draw, the piece's offset, its angle and its spin.
        draws.floats = {0.996f, 150.0f, 0.5f, 0.05f};
        draws.ints = {c.kind};
        g_random_script = &draws;
        m_scene->run(m_record);
        g_random_script = nullptr;
        const std::vector<Body*> fallen = pieces();
        ASSERT_EQ(fallen.size(), 1u);
        Body* piece = fallen[0];
        EXPECT_EQ(piece->m_spritename, c.sprite);
        EXPECT_NEAR(piece->mesh_radius(), std::hypot(c.width, c.height) / 2, 0.5f);
        const float ratio = piece->m_mass / (c.width * c.height * c.density);
        if (mass_per_area_and_density == 0) mass_per_area_and_density = ratio;
        EXPECT_NEAR(ratio, mass_per_area_and_density, mass_per_area_and_density * 0.01f) << "its density";
        EXPECT_EQ(piece->m_meta, c.meta);
        EXPECT_FLOAT_EQ(piece->m_fxwidth, c.fx_width);
        if (c.fx_width > 0) {
            EXPECT_FLOAT_EQ(piece->m_fxwidth_opacity, 0.65f);
        }
        EXPECT_FLOAT_EQ(piece->m_sharpness, 1.0f);
        EXPECT_NEAR(piece->position().x, over.x + 150, 0.01f);
        EXPECT_FLOAT_EQ(piece->angle(), 0.5f);
        EXPECT_FLOAT_EQ(piece->old_angle(), 0.45f);
        EXPECT_FLOAT_EQ(piece->position().y - piece->old_position().y, 10);
        sg_kill(piece);
        purge();
    }
}

// One draw serves the whole frame: above 0.995 a piece falls, every stream with fewer than three grows
// and a saw copter comes while fewer than three are in play; at 0.993 only stream A may grow and a saw
// copter comes; at 0.999 a saw copter comes however many are in play; at 0.99 nothing comes.
TEST_F(BombardmentTest, OneDrawDecidesTheFrame) {
    const struct {
        const char* name;
        float r;
        size_t saws_before;
        size_t pieces;
        size_t streams[4];
        size_t saws_after;
    } cases[] = {{"PieceFiguresAndSaw", 0.996f, 0, 1, {1, 1, 1, 1}, 1},
                 {"StreamAAndSaw", 0.993f, 0, 0, {1, 0, 0, 0}, 1},
                 {"NoSawPastThree", 0.996f, 3, 1, {1, 1, 1, 1}, 3},
                 {"SawPastThree", 0.999f, 3, 1, {1, 1, 1, 1}, 4},
                 {"Nothing", 0.99f, 0, 0, {0, 0, 0, 0}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reload(0);
        frame();
        ASSERT_TRUE(run_to_step(1));
        ScriptedDraws quiet; // no draw above any threshold while the saws are placed
        g_random_script = &quiet;
        for (size_t i = 0; i < c.saws_before; ++i)
            LIST6.emplace_back(
                make_copter_saw(Vec2(-1000 + 100.0f * float(i), -500), 3, 0.7f, 1.2f, 0.8f, 1.0f, nullptr));
        ScriptedDraws draws;
        draws.floats = {c.r};
        g_random_script = &draws;
        m_scene->run(m_record);
        g_random_script = nullptr;
        EXPECT_EQ(pieces().size(), c.pieces);
        const std::vector<Link>* lists[4] = {&LIST5, &LIST4, &LIST7, &LIST2};
        for (int s = 0; s < 4; ++s) EXPECT_EQ(lists[s]->size(), c.streams[s]) << "stream " << s;
        EXPECT_EQ(LIST6.size(), c.saws_after);
        for (Body* p : pieces()) sg_kill(p);
        purge();
    }
}

// ---- the red robot ----

class RobotTest : public SiegeTest {
  protected:
    RobotTest() : SiegeTest(212) {}
    // From the caption to the gathering, the robot at home.
    void to_gathering() {
        reload(1);
        frame();
        ASSERT_TRUE(run_to_step(4));
        ASSERT_FALSE(LIST6.empty());
        ASSERT_FALSE(LINK9.is_null());
        ASSERT_FALSE(LINK5.is_null());
    }
    // Seconds of frames until the step changes from the one it is in.
    float seconds_in_step(int limit_seconds = 40) {
        const int step = m_record.m_step;
        int frames = 0;
        while (m_record.m_step == step && frames < 16 * limit_seconds) {
            frame();
            ++frames;
        }
        return float(frames) / 16;
    }
};

// The robot gathers itself for 15 seconds, charges for about ten (15 / 1.5) with the first saw copter
// four seconds in and the next ones 2.5 to 5 seconds apart, then gathers again from what is left.
TEST_F(RobotTest, TheRobotGathersThenCharges) {
    to_gathering();
    EXPECT_NEAR(seconds_in_step(), 15.0f, 0.2f) << "the gathering";
    ASSERT_EQ(m_record.m_step, 5);
    EXPECT_FLOAT_EQ(FLOAT9, 4.0f);
    float first_saw = 0;
    int frames = 0;
    while (m_record.m_step == 5 && frames < 16 * 30) {
        frame();
        ++frames;
        if (first_saw == 0 && !LIST4.empty()) first_saw = float(frames) / 16;
    }
    EXPECT_NEAR(first_saw, 4.0f + 1.0f / 16, 0.15f) << "the first saw copter";
    EXPECT_NEAR(float(frames) / 16, 15.0f / 1.5f, 0.25f) << "the charge, until it is spent at home";
    EXPECT_EQ(m_record.m_step, 4);
    EXPECT_GE(LIST4.size(), 2u) << "more saw copters came during the charge";
    EXPECT_LT(FLOAT10, 0);
}

// A booster destroyed during a charge brings the robot down: the victory, the reward and the score
// screen follow. A booster lost while it gathers keeps it from charging at all.
TEST_F(RobotTest, ALostBoosterDecidesTheFight) {
    const struct {
        const char* name;
        int lost_in_step;
        int step_after;
    } cases[] = {{"LostInTheCharge", 5, 6}, {"LostInTheGathering", 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        to_gathering();
        if (c.lost_in_step == 5) {
            ASSERT_TRUE(run_to_step(5, 16 * 20));
        }
        const int score_before = STAGE_SCORE;
        destroy(LINK9.get());
        ASSERT_TRUE(LINK9.is_null());
        for (int i = 0; i < 16 * 20 && m_record.m_step == c.lost_in_step; ++i) frame();
        EXPECT_EQ(m_record.m_step, c.step_after);
        if (c.step_after == 6) {
            EXPECT_TRUE(LIST6.empty() || as_body(LIST6[0].get()) == nullptr) << "the robot is down";
            EXPECT_EQ(score_screen_continued(), "MELKA_assault5_humid.seria");
            EXPECT_EQ(STAGE_SCORE, score_before + 10);
        }
    }
}

// The parts each scene declares: a continue never stands the saved campaign on a part a scene lacks.
TEST(SiegeParts, EachSceneDeclaresItsParts) {
    const struct { int scene, parts; } cases[] = {{208, 2}, {209, 1}, {210, 1}, {211, 2}, {212, 2}};
    for (const auto& c : cases) {
        const SceneEntry* scene = find_scene(c.scene);
        ASSERT_NE(scene, nullptr) << c.scene;
        EXPECT_EQ(scene->parts, c.parts) << c.scene;
    }
}

// The second wave is made in the frame the first wave is beaten, often at its post, where the beaten
// machine bursts and its fire can throws shrapnel: the places the second wave comes in (the side entry
// and the point above it) stand clear of the first wave's posts, or the burst destroys a machine of the
// second wave as it is made.
TEST(SiegeGround, TheSecondWaveComesInClearOfTheFirstWavesPosts) {
    constexpr float CLEAR = 300;
    for (const char* file : {"MELKA_assault1.seria", "MELKA_assault2.seria"}) {
        SCOPED_TRACE(file);
        const CampaignLevel* level = find_campaign_level(file);
        ASSERT_NE(level, nullptr);
        auto place = [level](int64_t id) -> const CampaignObject* {
            for (const CampaignObject& o : level->objects)
                if (o.id == id) return &o;
            return nullptr;
        };
        const CampaignObject* entry = place(melka_siege::SIDE_ENTRY);
        ASSERT_NE(entry, nullptr);
        for (int64_t post_id : {melka_siege::FIRST_POST, melka_siege::SECOND_POST}) {
            const CampaignObject* post = place(post_id);
            if (!post) continue;
            for (float above : {0.0f, 300.0f})
                EXPECT_GT(std::hypot(entry->x - post->x, entry->y - above - post->y), CLEAR)
                    << "post " << post->role << ", " << above << " above the entry";
        }
    }
}

} // namespace

} // namespace siege_test
