#include "actors/bonus.h"
#include "actors/pc.h"
#include "app/app.h"
#include "app/assembly.h"
#include "app/registration.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "core/profile.h"
#include "core/node.h"
#include "engine/engine.h"
#include "actors/flag.h"
#include "actors/weapon.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "platform/game_path.h"
#include "scene/ph_state.h"
#include "scenario/hint_stand.h"
#include "scenario/stage.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/barometer.h"

#include "../support/fresh_level.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

namespace registration_test {

namespace {

// The game's start-up registration, run again as the game runs it (it changes nothing the second time),
// on a level of its own in a temporary game folder.
class GameRegistration : public ::testing::Test {
  protected:
    void SetUp() override {
        register_game();
        m_engine = engine_create(ENGINE_VERSION);
        ASSERT_NE(m_engine, nullptr);
        m_sg = std::make_unique<SG>();
        m_world = new Node();
        ASSERT_TRUE(m_sg->add_to_root(m_world));
    }
    void TearDown() override {
        m_sg.reset();
        m_engine->release();
    }
    Body* body_at(const Vec2& pos, Body* owner) {
        Body* b = new Body();
        EXPECT_TRUE(m_world->add(b, 0));
        b->m_state->m_pos = pos;
        if (owner) b->m_owner.set(owner);
        return b;
    }
    std::string path(const char* name) const { return (m_dir.dir() / name).string(); }

    test_support::FreshLevel m_level;
    test_support::TempGameDir m_dir;
    Engine* m_engine = nullptr;
    std::unique_ptr<SG> m_sg;
    Node* m_world = nullptr;
};

TEST_F(GameRegistration, EveryFolderJoinsTheFactoryAndTheHooksAreInstalled) {
    for (int code : {SLINK_CODE, NODE_CODE, SCRIPT_ID_CODE, MESH_CODE, GRAPHICS_CODE, PH_STATE_CODE,
                     BODY_CODE, FRAME_CODE, JOINT_CODE, REPLAYER_CODE}) {
        std::unique_ptr<ISerializable> made(create_object(code));
        ASSERT_NE(made, nullptr) << std::hex << code;
        EXPECT_EQ(made->m_code, code);
    }
    // Registering twice is refused, so start-up may run again without doubling anything.
    EXPECT_FALSE(register_object_class(BODY_CODE, [] { return static_cast<ISerializable*>(new Node()); }));
    std::unique_ptr<ISerializable> body(create_object(BODY_CODE));
    EXPECT_NE(dynamic_cast<Body*>(body.get()), nullptr);

    // Links find their targets in the level through the scene's hook.
    Body* target = body_at(Vec2(), nullptr);
    target->set_id(4242);
    Link link;
    *link.id_field() = 4242;
    EXPECT_TRUE(link.relink());
    EXPECT_EQ(link.get(), target);
}

// A coin the player's pilot picks up is counted by the stage and flies up to the pilot's panel; the next
// stage starts with an empty purse.
TEST_F(GameRegistration, APilotsCoinReachesTheStagesPurseAndItsPanel) {
    sqrt_cash_create();
    m_engine->random_seed(3);
    Profile profile;
    Barometer* panel = new Barometer();
    ASSERT_TRUE(m_world->add(panel, 0));
    profile.m_panel.set(panel);
    PC* pilot = new PC();
    pilot->set_shape(0, 0, 40, 30, 1, 0, -1);
    ASSERT_TRUE(m_world->add(pilot, 0));
    pilot->m_profile = &profile;
    auto coin = [&](int code) {
        Bonus* b = new Bonus();
        b->set_shape(30, 0, 8, 8, 1, 0, -1);
        b->m_type = ITEM_MONEY;
        b->m_itemcode = code;
        b->m_scores = 4;
        EXPECT_TRUE(m_world->add(b, 0));
        return b;
    };
    ASSERT_TRUE(pilot->pickup(coin(118), false));
    ASSERT_TRUE(pilot->pickup(coin(124), false));
    ASSERT_EQ(STAGE_COINS.size(), 2u);
    EXPECT_TRUE(STAGE_COINS[0] >= 'B' && STAGE_COINS[0] <= 'K') << "a gold letter";
    EXPECT_TRUE(STAGE_COINS[1] >= 'W' && STAGE_COINS[1] <= '_') << "a copper letter";
    EXPECT_EQ(STAGE_KILLS[0], 4);
    EXPECT_EQ(STAGE_KILLS[1], 0);
    EXPECT_EQ(STAGE_KILLS[2], 4);
    ASSERT_EQ(panel->m_incoming_coins.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        Body* flying = as_body(panel->m_incoming_coins[i].get());
        ASSERT_NE(flying, nullptr);
        EXPECT_EQ(flying->m_spritename, coin_sprite_name(STAGE_COINS[i]));
        EXPECT_TRUE(flying->m_gui);
        EXPECT_EQ(flying->m_master.get(), m_world) << "in the world layer";
    }
    // A pilot without a panel still fills the purse; another machine fills nothing.
    profile.m_panel.set(nullptr);
    ASSERT_TRUE(pilot->pickup(coin(121), false));
    EXPECT_EQ(STAGE_COINS.size(), 3u);
    EXPECT_EQ(STAGE_KILLS[1], 4);
    Floater* machine = new Floater();
    machine->set_shape(0, 200, 40, 30, 1, 0, -1);
    ASSERT_TRUE(m_world->add(machine, 0));
    ASSERT_TRUE(machine->pickup(coin(119), false));
    EXPECT_EQ(STAGE_COINS.size(), 3u);
    EXPECT_EQ(STAGE_KILLS[0], 4);

    STAGE::clear();
    EXPECT_TRUE(STAGE_COINS.empty());
    EXPECT_EQ(stage_kills(), 0);
    pilot->m_profile = nullptr;
}

TEST_F(GameRegistration, SavedAssemblyIsRelativeToTheCreatureAndAtRest) {
    Body* creature = body_at(Vec2(100, 50), nullptr);
    creature->set_id(0);
    Body* part = body_at(Vec2(130, 50), creature);
    part->m_state->m_prev_pos = Vec2(127, 48); // still moving
    part->m_state->m_angle = 0.5f;
    part->m_state->m_prev_angle = 0.25f;
    Body* effect = body_at(Vec2(110, 50), creature);
    effect->m_savable = false;

    ASSERT_TRUE(save_assembly(creature, path("player.seria"), true));

    Node file;
    ASSERT_TRUE(load_object(&file, path("player.seria")));
    ASSERT_EQ(file.m_children.size(), 1u); // the effect is left out
    Body* saved = as_body(file.m_children.front());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_state->m_pos, Vec2(30, 0));
    EXPECT_EQ(saved->m_state->m_prev_pos, Vec2(30, 0));
    EXPECT_EQ(saved->m_state->m_prev_angle, 0.5f);
}

// A machine saved while tethered to a post of its level (the pits tether the player's machine): the file
// keeps the joint between the machine's own parts and leaves out the tether, whose post the next level
// does not hold. (Kept, it failed to relink with an error wherever the machine was loaded next.)
TEST_F(GameRegistration, ASavedMachineKeepsOnlyTheJointsWithinIt) {
    Body* creature = body_at(Vec2(100, 50), nullptr);
    creature->m_owner.set(creature);
    Body* part = body_at(Vec2(130, 50), creature);
    Body* post = body_at(Vec2(0, 50), nullptr);
    auto join = [&](Body* b) {
        Joint* j = new Joint();
        j->m_a.set(creature);
        j->m_b.set(b);
        creature->m_joints.push_back(j);
    };
    join(part);
    join(post);
    const int64_t part_id = part->m_iId;

    ASSERT_TRUE(save_assembly(creature, path("tethered.seria"), true));

    Node file;
    ASSERT_TRUE(load_object(&file, path("tethered.seria")));
    std::vector<int64_t> ends;
    for (Node* n : file.m_children)
        for (NodeJoint* j : n->m_joints.nodes()) ends.push_back(j->m_b.id());
    EXPECT_EQ(ends, std::vector<int64_t>{part_id}) << "only the joint to the machine's own part";
}

TEST_F(GameRegistration, ScaledAssemblyStagesEveryPart) {
    Body* creature = body_at(Vec2(100, 50), nullptr);
    creature->set_id(0);
    Body* part = body_at(Vec2(130, 50), creature);
    part->m_scale_x = 2.24f;
    part->m_scale_y = 1.12f;
    part->m_energy = 5;
    part->m_brightness = 0.5f;
    ASSERT_TRUE(save_assembly(creature, path("demo.seria"), true));

    EXPECT_EQ(load_scaled_assembly(path("demo.seria").c_str(), nullptr, 1.12f), nullptr); // no pilot
    Body* staged = nullptr;
    for (Node* n : m_world->m_children)
        if (n != creature && n->m_active != -1 && as_body(n) && as_body(n)->m_invulnerable)
            staged = as_body(n);
    ASSERT_NE(staged, nullptr);
    EXPECT_FLOAT_EQ(staged->m_z, 1.12f);
    EXPECT_FLOAT_EQ(staged->m_scale_x, 2.0f);
    EXPECT_FLOAT_EQ(staged->m_scale_y, 1.0f);
    EXPECT_EQ(staged->m_energy, 0);
    EXPECT_EQ(staged->m_brightness, 0);
}

} // namespace

// A level whose links name objects it does not hold reads with errors, and what it then writes reads
// back to the same text: no link keeps an id it could not resolve, whichever link failed first.
// The stand's recordings are read while a shop level loads, so that a showing opens no file in play: the
// showing decodes the text kept then, even with the file gone from the folder since; a recording that was
// not there at the load is opened when it is shown, and a level whose scene shows nothing keeps nothing.
TEST_F(GameRegistration, AShopLevelKeepsTheStandsRecordingsForItsShowings) {
    Body* creature = body_at(Vec2(100, 50), nullptr);
    creature->set_id(0);
    body_at(Vec2(130, 50), creature)->m_scale_x = 2.24f;
    std::filesystem::create_directories("Demo");
    ASSERT_TRUE(save_assembly(creature, STAND_RECORDINGS[0], true));

    LEVEL_ID = 42; // a scene without a stand
    keep_scene_files();
    EXPECT_EQ(kept_scene_file(STAND_RECORDINGS[0]), nullptr);

    LEVEL_ID = 111; // the merchant yard
    keep_scene_files();
    ASSERT_NE(kept_scene_file(STAND_RECORDINGS[0]), nullptr);
    EXPECT_EQ(kept_scene_file(STAND_RECORDINGS[1]), nullptr) << "not there at the load";
    std::filesystem::remove(STAND_RECORDINGS[0]);

    std::vector<std::string> opened;
    watch_file_opens(&opened);
    load_scaled_assembly(STAND_RECORDINGS[0], nullptr, 1.12f);
    watch_file_opens(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{}) << "the kept recording is decoded from memory";
    std::vector<Body*> staged;
    for (Node* n : m_world->m_children)
        if (n->m_active != -1 && as_body(n) && as_body(n)->m_invulnerable) staged.push_back(as_body(n));
    ASSERT_EQ(staged.size(), 1u); // the part the machine owns
    EXPECT_FLOAT_EQ(staged.front()->m_scale_x, 2.0f);

    // Written after the load, the other recording is read from the folder when it is shown.
    Body* other = body_at(Vec2(0, 0), nullptr);
    other->set_id(0);
    body_at(Vec2(10, 0), other);
    ASSERT_TRUE(save_assembly(other, STAND_RECORDINGS[1], true));
    const size_t before = m_world->m_children.size();
    watch_file_opens(&opened);
    load_scaled_assembly(STAND_RECORDINGS[1], nullptr, 1.12f);
    watch_file_opens(nullptr);
    EXPECT_EQ(m_world->m_children.size(), before + 1);
    EXPECT_EQ(opened, std::vector<std::string>{STAND_RECORDINGS[1]});
}

TEST_F(GameRegistration, ALevelWithUnresolvableLinksWritesTheSameTextWhenReadAgain) {
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    const Case cases[] = {
        {"joint with neither body",
         [&] {
             Joint* j = new Joint();
             *j->m_a.id_field() = 10;
             *j->m_b.id_field() = 2;
             m_world->m_joints.push_back(j);
         }},
        {"joint with B only",
         [&] {
             Joint* j = new Joint();
             *j->m_a.id_field() = 10;
             *j->m_b.id_field() = 11;
             m_world->m_joints.push_back(j);
         }},
        {"weapon without its holder and partner",
         [&] {
             Weapon* w = new Weapon();
             ASSERT_TRUE(m_world->add(w, 0));
             *w->m_joineer1.id_field() = 55;
             *w->m_para.id_field() = 66;
         }},
        {"flag with a lost knot before good ones",
         [&] {
             Flag* f = new Flag();
             ASSERT_TRUE(m_world->add(f, 0));
             for (int64_t id : {77, 11, 78}) {
                 SLink* s = new SLink();
                 *s->m_link.id_field() = id;
                 f->m_knots.push_back(s);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sg.reset();
        m_sg = std::make_unique<SG>();
        m_world = new Node();
        ASSERT_TRUE(m_sg->add_to_root(m_world));
        body_at(Vec2(), nullptr)->set_id(11);
        c.build();
        std::ostringstream made;
        ASSERT_TRUE(m_sg->Ser(made));
        std::string texts[2];
        std::string in = made.str();
        for (std::string& out : texts) {
            std::istringstream read(in);
            m_sg->Deser(read); // false: the lost links are reported
            std::ostringstream written;
            ASSERT_TRUE(m_sg->Ser(written));
            in = out = written.str();
        }
        EXPECT_EQ(texts[0], texts[1]);
    }
}

} // namespace registration_test
