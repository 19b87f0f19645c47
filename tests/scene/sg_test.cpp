/*
 * Checks the scene graph from single nodes up to whole levels: adding, finding, removing and
 * killing nodes, writing a level as text and reading it back, and loading the media it names. The
 * tests share a small fixture that pairs a temporary game folder with a scene graph and, unless
 * told otherwise, a world layer. The level keys are globals, so tests set them directly and the
 * fixture resets them before and after. Failures show up as return values and as log text fetched
 * from the game folder.
 */
#include "core/node.h"
#include "scene_support.h"
#include "scene/graphics.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scenario/stage.h"

#include <gtest/gtest.h>

namespace sg_test {

using namespace scene_test;

namespace {

// A fresh SG with the level keys at their values before any level, and a world layer (id 2).
struct Level {
    // Members are destroyed in reverse order, so the SG goes first, while the game folder still
    // exists.
    TempGameDir dir;
    SG sg;
    Node* world = nullptr;
    explicit Level(bool with_world = true) {
        sg_reset_level_defaults();
        if (with_world) {
            world = new Node();
            world->set_id(2);
            sg.add_to_root(world);
        }
    }
    // The keys outlive the SG, so without this reset a test's values would leak into the next one.
    ~Level() { sg_reset_level_defaults(); }
    // Makes a node that is not yet in the graph; the test has to add it before find can return it.
    Graphics* body(int64_t id, float x, float y) {
        Graphics* g = new Graphics();
        g->setup(x, y, "");
        g->set_id(id);
        return g;
    }
};

// Lists the direct children in order and does not descend, so nested nodes do not show.
std::vector<int64_t> ids_of(const Node* n) {
    std::vector<int64_t> ids;
    for (const Node* c : n->m_children) ids.push_back(c->m_iId);
    return ids;
}

} // namespace

TEST(SceneGraph, TheRootHasIdOneAndNoWorldLayerUntilALevelGivesOne) {
    Level level(false);
    ASSERT_NE(level.sg.root(), nullptr);
    EXPECT_EQ(level.sg.root()->m_iId, 1);
    EXPECT_EQ(level.sg.find(1), level.sg.root());
    EXPECT_EQ(g_sg, &level.sg);
    EXPECT_EQ(level.sg.world(), nullptr);
    Graphics loose;
    // add and insert work in the world layer, so without one they refuse even a valid node.
    EXPECT_FALSE(level.sg.add(&loose));
    EXPECT_FALSE(level.sg.insert(&loose, nullptr, false));
    EXPECT_FALSE(level.sg.add(nullptr));
    std::vector<Node*> owned;
    level.sg.take_owned(5, owned);
    EXPECT_TRUE(owned.empty());
}

TEST(SceneGraph, AddInsertAndFindWorkInTheWorldLayer) {
    Level level;
    Graphics* a = level.body(10, 0, 0);
    Graphics* b = level.body(11, 0, 0);
    Graphics* c = level.body(12, 0, 0);
    Graphics* d = level.body(13, 0, 0);
    EXPECT_TRUE(level.sg.add(a));
    EXPECT_TRUE(level.sg.add(b, 1)); // front
    // The order builds up as {10}, then {11, 10} with b in front, then {11, 12, 10} because false
    // puts c before its sibling a, and last d goes to the end.
    EXPECT_TRUE(level.sg.insert(c, a, false));
    EXPECT_TRUE(level.sg.insert(d, nullptr, true)); // no sibling: at the end
    EXPECT_EQ(ids_of(level.world), (std::vector<int64_t>{11, 12, 10, 13}));
    EXPECT_EQ(level.sg.find(12), c);
    EXPECT_EQ(level.sg.find(2), level.world);
    EXPECT_EQ(level.sg.find(99), nullptr);
    // The low 32 bits of this id are 0x14. No node has that id, so a lookup that cut ids to 32
    // bits would wrongly find this one. It also sits below c, so find must search deeper than the
    // world's own children.
    Graphics* nested = level.body(0x700000014LL, 0, 0);
    c->add(nested, 0);
    EXPECT_EQ(level.sg.find(0x700000014LL), nested);
    EXPECT_EQ(level.sg.find(0x14), nullptr) << "ids are compared whole, not by their low half";
}

TEST(SceneGraph, RemoveAndKillRefuseTheRootAndLooseNodesWithTheWholeId) {
    Level level;
    EXPECT_FALSE(level.sg.kill(level.sg.root()));
    EXPECT_NE(level.dir.errors().find("ERROR: SG::kill failed, with Node, m_iId = 1."), std::string::npos);
    EXPECT_FALSE(level.sg.remove(level.sg.root(), true));
    EXPECT_NE(level.dir.errors().find("ERROR: SG::remove failed, with Node, m_iId = 1."), std::string::npos);

    // A 64-bit id is printed whole, not cut to its low 32 bits.
    Graphics loose;
    // 0x500000005 is 5 * 2^32 + 5 = 21474836485; cut to 32 bits it would print as 5.
    loose.set_id(0x500000005LL);
    EXPECT_FALSE(level.sg.kill(&loose));
    EXPECT_NE(level.dir.errors().find("ERROR: SG::kill failed, with Graphics, m_iId = 21474836485."),
              std::string::npos);
    EXPECT_FALSE(level.sg.remove(&loose, false));
    EXPECT_NE(level.dir.errors().find("ERROR: SG::remove failed, with Graphics, m_iId = 21474836485."),
              std::string::npos);
    // Null is refused without a log line. The check for an empty text works because errors() hands
    // out just what was logged since its last call, and the lines above were already fetched.
    EXPECT_FALSE(level.sg.kill(nullptr));
    EXPECT_FALSE(level.sg.remove(nullptr, false));
    EXPECT_EQ(level.dir.errors(), "");
}

TEST(SceneGraph, RemoveTakesANodeOutAndKillLeavesItForThePurge) {
    Level level;
    Graphics* a = level.body(10, 0, 0);
    Graphics* b = level.body(11, 0, 0);
    level.sg.add(a);
    level.sg.add(b);
    a->m_active = 1;
    // The second argument asks for deactivation: with true m_active drops from 1 to 0, with false
    // it stays as it was. Either way the node survives, so both can be added again below.
    EXPECT_TRUE(level.sg.remove(a, true));
    EXPECT_EQ(a->m_active, 0) << "removed and left idle";
    EXPECT_TRUE(a->m_master.is_null());
    EXPECT_EQ(ids_of(level.world), (std::vector<int64_t>{11}));
    b->m_active = 1;
    EXPECT_TRUE(level.sg.remove(b, false));
    EXPECT_EQ(b->m_active, 1) << "kept active without deactivate";
    level.sg.add(a);
    level.sg.add(b);

    // kill just marks the node with -1 and leaves it linked, so find and the child list still see
    // it until purge_dead runs on the root.
    EXPECT_TRUE(level.sg.kill(a));
    EXPECT_EQ(a->m_active, -1);
    EXPECT_EQ(level.sg.find(10), a) << "a killed node stays until the purge";
    level.sg.root()->purge_dead();
    EXPECT_EQ(level.sg.find(10), nullptr);
    EXPECT_EQ(ids_of(level.world), (std::vector<int64_t>{11}));
    EXPECT_EQ(level.dir.errors(), "");
}

TEST(SceneGraph, ALevelWrittenReadAndWrittenAgainGivesTheSameText) {
    Level level;
    Graphics* a = level.body(10, 120.5f, -40);
    Graphics* b = level.body(11, -300, 75);
    a->m_spritename = "rock_01";
    level.sg.add(a);
    level.sg.add(b);
    b->add(level.body(12, 5, 5), 0);
    // Every key away from its default.
    LEVEL_SIZE = 3;
    LEVEL_ID = 42;
    PLAYER_ID = 7;
    SIM_HEIGHT = 1500;
    SIM_WIDTH = 2500;
    DAY_TIME = 19.5f;
    RENDER_SKY = false;
    CLOUDS = 12;
    CLOUDS_WIND = 4;
    CLOUDS_TYPE = 2;
    CLOUDS_ATITUDE = 0.5f;
    CLOUDS_SPRED = 30;
    CLOUDS_ALPHA = 0.25f;
    USE_RECT = true;
    ROUND_WORLD = true;
    FAKE_WORLD = true;
    WORLD_RADIUS = 3000;
    LOW_ATITUDE = 1200;
    WIND_FORCE = 100000;
    AMBIENT_LIGHT = 0.75f;
    AMBIENT_COLOR_TOP = false;
    DAY_SPEED = 0.05f;
    ENV_EXTERNAL = true;
    CRITICAL_SHOCK = 80;
    FAME_EFFECT = 2;
    CROWD_REACT = 1.5f;
    LEVEL_HIGHT_X = 1000;
    LEVEL_HIGHT_Y = 500;
    LEVEL_LOW_X = -1000;
    LEVEL_LOW_Y = -500;
    // The top bit is set, so as a signed int this is -15720400; the round trip has to keep
    // negative values too.
    LEVEL_BACKCOLOR = int(0xFF102030u);
    LEVEL_BACKFILENAME1 = "back_1";
    LEVEL_BACKFILENAME2 = "back_2";
    LEVEL_BACKFILENAME3 = "back_3";
    AMBIENT_NAME_01 = "birds_01";
    AMBIENT_NAME_02 = "river_01";
    CROWD_SOUND = "crowd_01";
    CROWD_MUSIC = "drums_01";
    CROWD_BPM = 120;
    STD_BACKGROUND = 3;
    const std::string text = to_text(level.sg);

    // The 41 keys follow m_classname and m_code in their order, m_root last.
    std::vector<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline splits at the line feed, which leaves the carriage return of each written line
        // ending to be taken off here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
        // 43 is m_classname, m_code and the 41 level keys. Stopping there keeps m_root and the
        // keys of the nodes out of the list.
        if (keys.size() == 43) break;
    }
    ASSERT_EQ(keys.size(), 43u);
    EXPECT_EQ(keys[0], "m_classname");
    EXPECT_EQ(keys[1], "m_code");
    for (int i = 0; i < 41; ++i) EXPECT_EQ(keys[i + 2], SG_LEVEL_KEYS[i]) << i;
    EXPECT_NE(text.find("\r\nLEVEL_ID=42\r\n"), std::string::npos);
    // The name in the text can differ from the variable: LEVEL_HIGHT_X is written as hight_x.
    EXPECT_NE(text.find("\r\nhight_x=1000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nm_root=7\r\n{\r\nm_classname=Node\r\n"), std::string::npos);

    // Read into a fresh scene graph with every key back at its default.
    level.sg.root()->clear();
    sg_reset_level_defaults();
    TempGameDir::write_file("Data/Levels/TEST.seria", text);
    ASSERT_TRUE(sg_read_level("TEST.seria")) << level.dir.errors();
    EXPECT_EQ(LEVEL_ID, 42);
    EXPECT_FALSE(RENDER_SKY);
    EXPECT_EQ(LEVEL_BACKFILENAME3, "back_3");
    ASSERT_NE(level.sg.world(), nullptr);
    EXPECT_EQ(level.sg.world()->m_iId, 2);
    auto* back = dynamic_cast<Graphics*>(level.sg.find(10));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_state->m_pos, Vec2(120.5f, -40));
    EXPECT_EQ(back->m_master.get(), level.sg.world()) << "links are resolved after the read";
    ASSERT_NE(level.sg.find(12), nullptr);
    // A key that was written but not read back would now be at its default and make the two texts
    // differ.
    EXPECT_EQ(to_text(level.sg), text);
    EXPECT_EQ(level.dir.errors(), "");
}

TEST(SceneGraph, KeysALevelLeavesOutKeepTheirRules) {
    Level level;
    const std::string text = to_text(level.sg);
    // The same level without RENDER_SKY, DAY_SPEED, FAME_EFFECT or the arena bounds, and without LEVEL_ID.
    std::string cut;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The equals sign is part of each prefix, so "CLOUDS=" drops that one key and leaves
        // CLOUDS_WIND and its like in the text.
        for (const char* key :
             {"RENDER_SKY=", "DAY_SPEED=", "FAME_EFFECT=", "hight_x=", "LEVEL_ID=", "CLOUDS="})
            if (line.rfind(key, 0) == 0) line.clear();
        if (!line.empty()) cut += line + "\n";
    }
    TempGameDir::write_file("Data/Levels/CUT.seria", cut);
    // These stand for what a previous level left behind. The first four go back to their defaults
    // when the file lacks them, while LEVEL_ID and CLOUDS keep 9 and 33.
    RENDER_SKY = false;
    DAY_SPEED = 3;
    FAME_EFFECT = 5;
    LEVEL_HIGHT_X = 77;
    LEVEL_ID = 9;
    CLOUDS = 33;
    ASSERT_TRUE(sg_read_level("CUT.seria")) << level.dir.errors();
    EXPECT_TRUE(RENDER_SKY) << "the sky is on whatever the previous level had";
    EXPECT_FLOAT_EQ(DAY_SPEED, 0.01f);
    EXPECT_EQ(FAME_EFFECT, 1);
    EXPECT_EQ(LEVEL_HIGHT_X, 0);
    EXPECT_EQ(LEVEL_ID, 9) << "other keys keep the previous level's value";
    EXPECT_EQ(CLOUDS, 33);
}

TEST(SceneGraph, LevelNamesStayInsideTheGameFolder) {
    Level level;
    // The last name does not begin with "..", but it goes down one folder and up two, so checking
    // the start of a name is not enough.
    for (const char* name : {"../../etc/passwd", "..\\x.seria", "a/../../x.seria"}) {
        EXPECT_FALSE(sg_read_level(name)) << name;
        EXPECT_NE(level.dir.errors().find("ERROR: "), std::string::npos) << name;
    }
    EXPECT_FALSE(sg_read_level("MISSING.seria"));
}

TEST(SceneGraph, LoadRefusesSoundAndSpriteNamesThatLeaveTheGameFolder) {
    Level level;
    AMBIENT_NAME_01 = "../../secret.wav";
    AMBIENT_NAME_02 = "/etc/hosts";
    LEVEL_BACKFILENAME1 = "..\\..\\back.png";
    EXPECT_TRUE(level.sg.load()) << "the level goes on without them";
    // Fetched once and kept, since a second call would not return the same lines again. The count
    // of 3 means one line for each refused name.
    const std::string errors = level.dir.errors();
    EXPECT_NE(errors.find("../../secret.wav"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/etc/hosts"), std::string::npos) << errors;
    EXPECT_NE(errors.find("back.png"), std::string::npos) << errors;
    EXPECT_EQ(count_of(errors, "ERROR: "), 3) << errors;
    EXPECT_EQ(g_background1, nullptr);
}

TEST(SceneGraph, LoadFindsTheFleePointAndLogsMissingBackgrounds) {
    Level level;
    // load looks up the flee point by id 100, so the node must be in the graph before the call.
    level.sg.add(level.body(100, 0, 0));
    LEVEL_BACKFILENAME2 = "no_such_back";
    LEVEL_HIGHT_X = 640;
    EXPECT_TRUE(level.sg.load());
    EXPECT_EQ(g_flee_point.get(), level.sg.find(100));
    EXPECT_EQ(g_background2, nullptr);
    // load copies the level keys into the run-time globals; the first bound comes from
    // LEVEL_HIGHT_X.
    EXPECT_EQ(g_arena_bounds[0], 640);
    EXPECT_EQ(g_ring_level, 0);
    const std::string errors = level.dir.errors();
    EXPECT_EQ(count_of(errors, "ERROR: SG::load, can't load m_backfilename2 = no_such_back"), 1);
    // The same line also goes to client.log, once in each log.
    EXPECT_EQ(count_of(TempGameDir::file_text("client.log"), "ERROR: SG::load, can't load m_backfilename2"),
              1);
}

} // namespace sg_test
