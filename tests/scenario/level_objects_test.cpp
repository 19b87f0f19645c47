// Objects by role: a scene finds its level's objects through one lookup, which tells a miss once per level
// and id and lets the scene go on. Run on a level that holds none of its objects, every built scene's
// first frames tell exactly the ids its entry declares, the ids its level rows place.
#include "scenario/level_objects.h"
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "scenario/campaign/gaiar.h"
#include "scenario/campaign/modes.h"
#include "scenario/stage.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace level_objects_test {

namespace {

// How often the error log tells the miss of this id.
int times_told(const std::string& errors, int64_t id) {
    const std::string line = "has no object " + std::to_string(id) + " (";
    int count = 0;
    for (std::size_t at = errors.find(line); at != std::string::npos; at = errors.find(line, at + 1)) ++count;
    return count;
}

} // namespace

class LevelObjectsTest : public CutSceneTest {
  protected:
    LevelObjectsTest() : CutSceneTest(11) {}
};

// A level without the burned town's picture: the scene's lookup says so once, with the id, however many
// frames look; the scene goes on with an empty link; the next level tells it again.
TEST_F(LevelObjectsTest, AMissingObjectIsToldOncePerLevelAndTheSceneGoesOn) {
    Body* spot = m_world.add(-300, 250, 8, 8, 0);
    spot->set_id(burned_town::PILOT_SPOT);
    EXPECT_EQ(level_object(burned_town::PILOT_SPOT), spot);
    EXPECT_EQ(m_dir.errors(), "");

    const SceneEntry* scene = find_scene(11);
    ASSERT_NE(scene, nullptr);
    for (int frame = 0; frame < 3; ++frame) scene->run(m_record);
    EXPECT_TRUE(LEVEL_INIT) << "the build finished without its town";
    ASSERT_FALSE(LIST9.empty());
    EXPECT_TRUE(LIST9[0].is_null());
    EXPECT_EQ(LIST9[1].get(), spot);
    EXPECT_EQ(level_object(burned_town::TOWN), nullptr);
    const std::string errors = m_dir.errors();
    std::ostringstream hex;
    hex << std::uppercase << std::hex << static_cast<uint64_t>(burned_town::TOWN);
    EXPECT_NE(errors.find("ERROR: the level of scene 0 has no object " + std::to_string(burned_town::TOWN) +
                          " (0x" + hex.str() + "), which its scene looks up."),
              std::string::npos)
        << errors;
    EXPECT_EQ(times_told(errors, burned_town::TOWN), 1) << errors;
    EXPECT_EQ(times_told(errors, burned_town::PILOT_SPOT), 0) << errors;

    test_support::FreshLevel::renew();
    EXPECT_EQ(level_object(burned_town::TOWN), nullptr);
    EXPECT_EQ(times_told(m_dir.errors(), burned_town::TOWN), 1) << "a new level tells it again";
}

class SceneLookupsTest : public CutSceneTest, public ::testing::WithParamInterface<int> {
  protected:
    SceneLookupsTest() : CutSceneTest(GetParam()) {}
};

// Every lookup of a scene's first frames goes through the one lookup and names an id its entry declares;
// each id it declares is looked up then, but for the keep's boss spot, looked up when the boss wakes, and
// the burned post's posts of the ending, looked up when the newcomers come.
TEST_P(SceneLookupsTest, OnALevelWithoutItsObjectsTheFirstFramesTellTheDeclaredIds) {
    const SceneEntry* scene = find_scene(GetParam());
    ASSERT_NE(scene, nullptr);
    // The keep is entered from the hunting ground's second round; any other way in leaves for the menu.
    if (GetParam() == 114) MODE_ROUND = 2;
    // The duel ground's tournament looks up every object of the ground; its first visit only some.
    if (GetParam() == 202) m_record.m_state = 2;
    for (int frame = 0; frame < 2; ++frame) scene->run(m_record);
    std::set<int64_t> declared(scene->objects.begin(), scene->objects.end());
    declared.erase(hunt_keep::BOSS_SPOT);
    for (int64_t late : burned_post::NEWCOMER_POSTS) declared.erase(late);
    for (int64_t late : burned_post::SIDE_POSTS) declared.erase(late);
    // The shaft's lower chamber is looked up by its second part only.
    if (GetParam() == 203)
        for (const int64_t id : gaiar_post::LOWER_ONLY) declared.erase(id);
    EXPECT_FALSE(declared.empty());
    EXPECT_EQ(g_scenario_level.missing_objects, declared);
    const std::string errors = m_dir.errors();
    for (const int64_t id : declared) EXPECT_EQ(times_told(errors, id), 1) << id;
}

INSTANTIATE_TEST_SUITE_P(BuiltScenes, SceneLookupsTest,
                         ::testing::Values(3, 11, 52, 53, 111, 112, 113, 114, 170, 171, 172, 173, 174, 175,
                                           200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,
                                           214, 218, 219, 220, 221, 226, 227, 228, 229, 400, 500, 501,
                                           // KADISH: the competitions, the tournament, the rotors, the hall.
                                           230, 231, 240, 245, 250, 255, 260, 270, 280,
                                           // KELETE: the companion's road.
                                           340, 351, 352, 353,
                                           // KELETE's road without the companion.
                                           300, 310, 330,
                                           // KELETE after the roads meet.
                                           315, 320, 345, 346, 350, 361));

} // namespace level_objects_test
