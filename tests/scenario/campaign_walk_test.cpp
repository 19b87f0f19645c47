// The campaign's road through GAIAR walked over the campaign table: from the level a new game starts at,
// each level's row names the scene it runs, the default profile's record of that scene holds the part it
// runs, and the scene's exit (as its own exit tables pin it) asks for the next level and leaves the record
// at a part. By either crossroad way the walk reaches the bazaar, every level on the way is shipped and runs
// a built scene in one of its parts, and no scene runs a part twice: a road that came back to a (scene,
// part) would go round for ever.
#include "scenario/campaign_table.h"
#include "scenario/scene_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace campaign_walk_test {

namespace {

constexpr const char* NEW_GAME = "INTRO.seria";
constexpr const char* BAZAAR = "MELKA_bazaar.seria";

// One exit a scene takes when the player wins through it: from the part a load of its level finds, through
// the parts it moves on to within that load, to the level it asks for and the part it leaves.
struct SceneExit {
    int scene;
    int part_at_load;
    std::vector<int> parts_in_load; // the parts it passes to after the load, in order
    const char* way;                // the crossroad's pick this exit depends on; "" for any
    const char* asks;
    int part_left;
};

// The exits of the scenes on GAIAR's road, as each scene's exit tables and whole runs show them.
const std::vector<SceneExit> EXITS = {
    // The intro's fall.
    {10, 0, {}, "", "GAIAR_training.seria", 0},
    // The meadow: the sparring, then the meadow again at the duel.
    {206, 0, {}, "", "GAIAR_training.seria", 1},
    // The duel and the crossroad: the score screen asks for the pick.
    {206, 1, {}, "GAIAR_post.seria", "GAIAR_post.seria", 2},
    {206, 1, {}, "GAIAR_saiady.seria", "GAIAR_saiady.seria", 2},
    // The shaft's upper wave loads the lower one; its end leads back to the meadow.
    {203, 0, {}, "", "GAIAR_post.seria", 1},
    {203, 1, {}, "", "GAIAR_training.seria", 1},
    // The meadow's third visit: the companion's farewell, then the escort.
    {206, 2, {}, "", "GAIAR_escort.seria", 2},
    // The escort: the worm arrives and the first run follows in the same load; the second run.
    {204, 0, {1}, "", "GAIAR_escort.seria", 2},
    {204, 2, {}, "", "GAIAR_sophit.seria", 2},
    // The duel ground: the talk goes straight on to one duel; then the tournament and the raid.
    {202, 0, {1}, "", "GAIAR_saiady.seria", 2},
    {202, 2, {}, "", "GAIAR_bay.seria", 2},
    // The bay's carts, the caravan defence.
    {500, 0, {}, "", "GAIAR_caravan.seria", 0},
    {501, 0, {}, "", "GAIAR_sophit.seria", 0},
    // The sophit's night: caught up with from the escort, or from beside the worm when the player comes
    // from the duel ground; the fight in the same load; won, the invasion.
    {207, 0, {2}, "GAIAR_post.seria", "GAIAR_invasion.seria", 1},
    {207, 0, {1, 2}, "GAIAR_saiady.seria", "GAIAR_invasion.seria", 1},
    // The burned post: the veil, the stage in the same load, then the burned town.
    {205, 0, {1}, "", "GAIAR_burned.seria", 1},
    // The burned town, then the bazaar.
    {11, 0, {}, "", BAZAAR, 0},
};

const SceneExit* exit_of(const std::vector<SceneExit>& exits, int scene, int part, const std::string& way) {
    for (const SceneExit& e : exits)
        if (e.scene == scene && e.part_at_load == part && (!*e.way || e.way == way)) return &e;
    return nullptr;
}

const CampaignRecord* record_of(int scene) {
    for (const CampaignRecord& r : campaign_records())
        if (r.level_id == scene) return &r;
    return nullptr;
}

struct Walk {
    std::vector<std::string> levels; // the levels loaded, in order
    std::string end;                 // where it stopped: the bazaar, or the first level it could not play
    std::vector<std::string> faults; // what the table or the exits got wrong on the way
};

// The walk from a new game by the crossroad's way: each level's scene runs its record's part; the parts
// a scene moves to are kept, as the saved records keep them between loads. It stops at the bazaar, at a
// level it cannot play, or at a part run a second time.
Walk walk(const std::string& way, const std::vector<SceneExit>& exits = EXITS) {
    Walk w;
    std::map<int, int> parts; // scene -> the record's part now
    for (const CampaignRecord& r : campaign_records()) parts[r.level_id] = r.state;
    std::set<std::pair<int, int>> played;
    std::string level = NEW_GAME;
    while (level != BAZAAR) {
        w.levels.push_back(level);
        const CampaignLevel* row = find_campaign_level(level.c_str());
        if (!row) return w.end = level, w.faults.push_back(level + ": no row"), w;
        if (!row->shipped) w.faults.push_back(level + ": not shipped");
        const int scene = row->level_id;
        const SceneEntry* entry = find_scene(scene);
        if (!entry) return w.end = level, w.faults.push_back(level + ": no scene"), w;
        if (!record_of(scene)) w.faults.push_back(level + ": no record of its scene");
        const int part = parts[scene];
        const SceneExit* e = exit_of(exits, scene, part, way);
        if (!e)
            return w.end = level, w.faults.push_back(level + ": no exit at part " + std::to_string(part)), w;
        std::vector<int> run = {part};
        run.insert(run.end(), e->parts_in_load.begin(), e->parts_in_load.end());
        for (int p : run) {
            const std::string at = level + " part " + std::to_string(p);
            if (p >= entry->parts) w.faults.push_back(at + ": a part its scene lacks");
            if (!played.insert({scene, p}).second)
                return w.end = level, w.faults.push_back(at + ": run again"), w;
        }
        if (e->part_left >= entry->parts) w.faults.push_back(level + ": left at a part its scene lacks");
        parts[scene] = e->part_left;
        level = e->asks;
    }
    w.end = level;
    return w;
}

struct RoadCase {
    const char* way;
    std::vector<std::string> levels;
};

class CampaignWalk : public ::testing::TestWithParam<RoadCase> {};

TEST_P(CampaignWalk, FromANewGameTheRoadReachesTheBazaarWithoutRunningAPartTwice) {
    const RoadCase& c = GetParam();
    const Walk w = walk(c.way);
    EXPECT_EQ(w.end, BAZAAR);
    EXPECT_TRUE(w.faults.empty()) << ::testing::PrintToString(w.faults);
    EXPECT_EQ(w.levels, c.levels);
    const CampaignLevel* bazaar = find_campaign_level(BAZAAR);
    ASSERT_NE(bazaar, nullptr);
    EXPECT_NE(record_of(bazaar->level_id), nullptr) << "the bazaar's scene has its record";
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, CampaignWalk,
    ::testing::Values(
        RoadCase{"GAIAR_post.seria",
                 {"INTRO.seria", "GAIAR_training.seria", "GAIAR_training.seria", "GAIAR_post.seria",
                  "GAIAR_post.seria", "GAIAR_training.seria", "GAIAR_escort.seria", "GAIAR_escort.seria",
                  "GAIAR_sophit.seria", "GAIAR_invasion.seria", "GAIAR_burned.seria"}},
        RoadCase{"GAIAR_saiady.seria",
                 {"INTRO.seria", "GAIAR_training.seria", "GAIAR_training.seria", "GAIAR_saiady.seria",
                  "GAIAR_saiady.seria", "GAIAR_bay.seria", "GAIAR_caravan.seria", "GAIAR_sophit.seria",
                  "GAIAR_invasion.seria", "GAIAR_burned.seria"}}),
    [](const ::testing::TestParamInfo<RoadCase>& info) {
        const std::string way = info.param.way;
        return way.substr(6, way.find('.') - 6);
    });

// The walk catches a road that goes round: a meadow whose duel left the record at the duel's part and
// asked for the meadow again would run that part a second time; and a level that runs no built scene.
TEST(CampaignWalkCheck, ARoadThatComesBackToAPartOrMeetsNoSceneIsCaught) {
    std::vector<SceneExit> round = EXITS;
    for (SceneExit& e : round)
        if (e.scene == 206 && e.part_at_load == 1) e.asks = "GAIAR_training.seria", e.part_left = 1;
    const Walk again = walk("GAIAR_post.seria", round);
    EXPECT_EQ(again.end, "GAIAR_training.seria");
    EXPECT_EQ(again.faults, (std::vector<std::string>{"GAIAR_training.seria part 1: run again"}));

    std::vector<SceneExit> astray = EXITS;
    for (SceneExit& e : astray)
        if (e.scene == 11) e.asks = "GAIAR_nowhere.seria";
    const Walk lost = walk("GAIAR_saiady.seria", astray);
    EXPECT_EQ(lost.end, "GAIAR_nowhere.seria");
    EXPECT_EQ(lost.faults, (std::vector<std::string>{"GAIAR_nowhere.seria: no row"}));
}

} // namespace

} // namespace campaign_walk_test
