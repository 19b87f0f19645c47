// The campaign table and the level generator: every level has its scene and its objects, the default
// profile's records run existing levels, the shipped levels carry what their scenes look up, and the
// tool writes the same bytes on every run, the bytes that are shipped.
#include "../support/temp_game_dir.h"
#include "../../tools/level_generator.h"

#include "core/character.h"
#include "core/class_codes.h"
#include "core/object.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "physics/body.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/campaign/kadish.h"
#include "scenario/campaign_table.h"
#include "scenario/scene_table.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace campaign_table_test {

using test_support::TempGameDir;

namespace {

const std::filesystem::path DATA(ZARVOLETH_DATA);

bool level_id_exists(int level_id) {
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list)
            if (level.level_id == level_id) return true;
    return false;
}

// Every coordinate of the world, from the centres of its bodies.
void expect_inside_radius(const CampaignLevel& level, float x, float y, const std::string& what) {
    EXPECT_LT(std::fabs(x), level.world_radius) << level.file << " " << what;
    EXPECT_LT(std::fabs(y), level.world_radius) << level.file << " " << what;
}

} // namespace

// The table as data: 66 files, each named once; the scenes' objects of a level have unique ids and lie
// inside the world; its bounds too; files of one scene share its LEVEL_ID.
TEST(CampaignTable, LevelsAreCompleteAndConsistent) {
    EXPECT_EQ(campaign_levels().size(), 66u);
    std::set<std::string> files;
    std::set<int> level_ids;
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list) {
            SCOPED_TRACE(level.file);
            EXPECT_TRUE(files.insert(level.file).second) << "named twice";
            EXPECT_EQ(std::string(level.file).rfind(".seria"), std::string(level.file).size() - 6);
            EXPECT_GT(level.level_id, 0);
            level_ids.insert(level.level_id);
            EXPECT_GT(level.day_speed, 0);
            EXPECT_GT(level.low_atitude, 0);
            std::set<int64_t> ids;
            for (const CampaignObject& object : level.objects) {
                EXPECT_TRUE(ids.insert(object.id).second) << "id " << object.id << " twice";
                EXPECT_TRUE(object.class_code == BODY_CODE || object.class_code == HUMAN_CODE ||
                            object.class_code == CREATURE_CODE)
                    << object.id;
                EXPECT_EQ(object.character != 0, object.class_code == HUMAN_CODE) << object.id;
                if (object.character) {
                    EXPECT_NE(std::ranges::find(campaign_characters(), object.character),
                              campaign_characters().end())
                        << "figure " << object.id << " dressed as a character the profile lacks";
                }
                expect_inside_radius(level, object.x, object.y, object.role);
            }
            for (const float bound : level.bounds) EXPECT_LT(std::fabs(bound), level.world_radius);
        }
    // The map's two-file scene: the bazaar and the training ground run the MELKA hub.
    ASSERT_NE(find_campaign_level("MELKA_bazaar.seria"), nullptr);
    ASSERT_NE(find_campaign_level("MELKA_training.seria"), nullptr);
    EXPECT_EQ(find_campaign_level("MELKA_training.seria")->level_id, 200);
    // The object lists filled so far, with the number of ids their scenes look up (shelf 42 of the hub is
    // also its merchant: one object) and the figures among them.
    const struct {
        const char* file;
        std::size_t ids;
        int figures;
    } FILLED[] = {{"MENUE.seria", 19, 0},
                  {"ARIA.seria", 11, 0},
                  {"ARIA_multy.seria", 13, 1},
                  {"ARIA2.seria", 12, 2},
                  {"ARIA2_multy.seria", 14, 2},
                  {"ARIA3.seria", 5, 0},
                  {"ARIA3_multy.seria", 5, 0},
                  {"CHAMPION.seria", 4, 0},
                  {"supply.seria", 1, 0},
                  {"HALL.seria", 63, 3},
                  {"KADISH_senehirim.seria", 5, 3},
                  {"GAIAR_caravan.seria", 4, 0},
                  {"GAIAR_escort.seria", 4, 0},
                  {"GAIAR_sophit.seria", 9, 3},
                  {"GAIAR_invasion.seria", 11, 0},
                  {"MELKA_pit2.seria", 8, 2},
                  {"MELKA_pit3.seria", 7, 1},
                  {"MELKA_training_humid.seria", 3, 2},
                  {"MELKA_assault1.seria", 13, 2},
                  {"MELKA_assault2.seria", 14, 0},
                  {"MELKA_assault3.seria", 9, 0},
                  {"MELKA_assault4.seria", 13, 1},
                  {"MELKA_assault5.seria", 5, 1},
                  {"MELKA_assault5_humid.seria", 2, 1},
                  {"AZID_gates.seria", 5, 0},
                  {"AZID_stand.seria", 8, 0},
                  {"AZID_caves.seria", 12, 0},
                  {"AZID_deadend.seria", 5, 0},
                  {"KADISH_comp1.seria", 9, 1},
                  {"KADISH_comp2.seria", 1, 0},
                  {"KADISH_wind.seria", 9, 0},
                  {"KADISH_small.seria", 9, 1},
                  {"KADISH_whitehall.seria", 4, 1},
                  {"GAIAR_training.seria", 6, 2},
                  {"GAIAR_post.seria", 11, 0},
                  {"MELKA_fight1.seria", 6, 2},
                  {"MELKA_pit.seria", 3, 0},
                  {"HAMMERBALL.seria", 11, 0},
                  {"HAMMERBALL_MULTY.seria", 13, 1},
                  {"KADISH_hammerball.seria", 13, 1},
                  {"KADISH_hall.seria", 8, 4},
                  {"GAIAR_burned.seria", 4, 0},
                  {"GAIAR_saiady.seria", 16, 0},
                  {"GRIM.seria", 9, 0},
                  {"GRIM_keep.seria", 3, 0},
                  {"TITRI2.seria", 3, 1},
                  {"KELETE_finitae.seria", 3, 0},
                  {"KELETE_mill.seria", 2, 0},
                  {"KELETE_clock2.seria", 8, 0},
                  {"KELETE_gate.seria", 13, 0},
                  {"KELETE_clock3.seria", 6, 0},
                  {"MELKA_bazaar.seria", 63, 3},
                  {"MELKA_training.seria", 63, 3},
                  {"KELETE_entrance.seria", 12, 0},
                  {"KELETE_tunnel.seria", 12, 0},
                  {"KELETE_firewall.seria", 5, 0},
                  {"KELETE_fabrica.seria", 10, 0}};
    for (const auto& row : FILLED) {
        const CampaignLevel* level = find_campaign_level(row.file);
        ASSERT_NE(level, nullptr) << row.file;
        EXPECT_EQ(level->objects.size(), row.ids) << row.file;
        int figures = 0;
        for (const CampaignObject& object : level->objects) figures += object.class_code == HUMAN_CODE;
        EXPECT_EQ(figures, row.figures) << row.file;
    }
    EXPECT_EQ(find_campaign_level("NOWHERE.seria"), nullptr);
    EXPECT_EQ(find_campaign_level(nullptr), nullptr);
    // The renumbered start-up levels run their scenes.
    const struct {
        const char* file;
        int level_id;
    } RENUMBERED[] = {{"LANGSELECT.seria", 4},
                      {"PRESCREEN.seria", 5},
                      {"MENUE.seria", 3},
                      {"ARIA.seria", 170},
                      {"DUEL.seria", 900}};
    for (const auto& row : RENUMBERED) {
        const CampaignLevel* level = find_campaign_level(row.file);
        ASSERT_NE(level, nullptr) << row.file;
        EXPECT_EQ(level->level_id, row.level_id) << row.file;
        EXPECT_TRUE(level->shipped) << row.file;
    }
}

// An arena and its form for several players share one ground: every object of the arena stands at the
// same place in the form (a speaker may be dressed there), the form only adds its own, and both files get
// the same terrain. The sun's arena keeps its void: nothing of its ground reaches below y 613 and its
// bottom bound is open.
TEST(CampaignTable, BoothArenasShareTheirGroundWithTheirFormsForSeveralPlayers) {
    const struct {
        const char* arena;
        const char* form;
        std::size_t added;
    } PAIRS[] = {{"ARIA.seria", "ARIA_multy.seria", 2},
                 {"ARIA2.seria", "ARIA2_multy.seria", 2},
                 {"ARIA3.seria", "ARIA3_multy.seria", 0}};
    for (const auto& pair : PAIRS) {
        SCOPED_TRACE(pair.form);
        const CampaignLevel* arena = find_campaign_level(pair.arena);
        const CampaignLevel* form = find_campaign_level(pair.form);
        ASSERT_TRUE(arena && form);
        EXPECT_EQ(form->level_id, arena->level_id + 1);
        EXPECT_EQ(form->objects.size(), arena->objects.size() + pair.added);
        for (std::size_t i = 0; i < arena->objects.size() && i < form->objects.size(); ++i) {
            EXPECT_EQ(form->objects[i].id, arena->objects[i].id) << arena->objects[i].role;
            EXPECT_EQ(form->objects[i].x, arena->objects[i].x) << arena->objects[i].role;
            EXPECT_EQ(form->objects[i].y, arena->objects[i].y) << arena->objects[i].role;
        }
        for (int b = 0; b < 4; ++b) EXPECT_EQ(form->bounds[b], arena->bounds[b]);
        EXPECT_EQ(form->ambient_color_top, arena->ambient_color_top);
        const level_generator::LevelLayout* ground = level_generator::find_layout(pair.arena);
        const level_generator::LevelLayout* form_ground = level_generator::find_layout(pair.form);
        ASSERT_TRUE(ground && form_ground);
        ASSERT_EQ(ground->bodies.size(), form_ground->bodies.size());
        for (std::size_t i = 0; i < ground->bodies.size(); ++i) {
            EXPECT_EQ(ground->bodies[i].x, form_ground->bodies[i].x);
            EXPECT_EQ(ground->bodies[i].y, form_ground->bodies[i].y);
        }
    }
    const CampaignLevel* sun = find_campaign_level("ARIA3.seria");
    EXPECT_EQ(sun->bounds[1], 0) << "open below";
    EXPECT_FALSE(sun->ambient_color_top);
    for (const level_generator::BodySpec& body : level_generator::find_layout("ARIA3.seria")->bodies)
        EXPECT_LT(body.y + body.height / 2, 613) << body.id;
}

// The records: one per scene, each once, each naming a LEVEL_ID some level has; the shop flag record
// names level 0, which no load activates; every level's scene has its record.
TEST(CampaignTable, RecordsNameExistingLevels) {
    std::set<int> ids;
    for (const CampaignRecord& record : campaign_records()) {
        SCOPED_TRACE(record.id);
        EXPECT_TRUE(ids.insert(record.id).second) << "twice";
        if (record.id == SHOP_FLAG_RECORD) {
            EXPECT_EQ(record.level_id, 0);
            continue;
        }
        EXPECT_EQ(record.level_id, record.id);
        EXPECT_TRUE(level_id_exists(record.level_id));
    }
    EXPECT_EQ(ids.size(), 65u + 2u) << "65 scenes, the shop flag and the duel fixture";
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list) EXPECT_EQ(ids.count(level.level_id), 1u) << level.file;
}

// Each shipped level file holds what its row says: its LEVEL_ID and keys, all 41 keys in their order,
// every object of the row with its id and class, each id once, every body inside WORLD_RADIUS.
TEST(CampaignTable, ShippedLevelsCarryTheirObjects) {
    TempGameDir dir;
    int shipped = 0;
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list) {
            const std::filesystem::path path = DATA / "Data/Levels" / level.file;
            EXPECT_EQ(std::filesystem::exists(path), level.shipped) << level.file;
            if (!level.shipped) continue;
            SCOPED_TRACE(level.file);
            ++shipped;
            const std::string text = TempGameDir::file_text(path);
            std::size_t at = 0;
            for (const char* key : SG_LEVEL_KEYS) {
                const std::size_t found = text.find(std::string("\r\n") + key + "=", at);
                ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
                at = found + 1;
            }
            sg_reset_level_defaults();
            SG sg;
            ASSERT_TRUE(load_object(&sg, path.string()));
            EXPECT_EQ(LEVEL_ID, level.level_id);
            EXPECT_EQ(WORLD_RADIUS, level.world_radius);
            EXPECT_EQ(LOW_ATITUDE, level.low_atitude);
            EXPECT_EQ(DAY_SPEED, level.day_speed);
            EXPECT_FALSE(ROUND_WORLD);
            EXPECT_EQ(CROWD_SOUND, level.crowd_sound);
            EXPECT_EQ(FAME_EFFECT, level.fame_effect);
            EXPECT_EQ(LEVEL_HIGHT_X, level.bounds[0]);
            EXPECT_EQ(LEVEL_HIGHT_Y, level.bounds[1]);
            EXPECT_EQ(LEVEL_LOW_X, level.bounds[2]);
            EXPECT_EQ(LEVEL_LOW_Y, level.bounds[3]);
            ASSERT_NE(sg.world(), nullptr);
            std::set<int64_t> ids;
            for (Node* node : sg.world()->m_children) {
                EXPECT_TRUE(ids.insert(node->m_iId).second) << "id " << node->m_iId << " twice";
                if (Body* body = dynamic_cast<Body*>(node))
                    expect_inside_radius(level, body->position().x, body->position().y,
                                         std::to_string(node->m_iId));
            }
            for (const CampaignObject& object : level.objects) {
                Node* node = sg.find(object.id);
                ASSERT_NE(node, nullptr) << object.role << " " << object.id;
                EXPECT_TRUE(is_a(node, object.class_code)) << object.role;
                EXPECT_EQ(node->m_code, object.class_code) << object.role;
            }
            sg_reset_level_defaults();
        }
    // The start-up levels, the menu, the intro, the burned town, the three booth arenas and their forms
    // for several players, the two hammer-ball fields, the champion's ground, the hunting ground and its
    // keep, the duel fixture; GAIAR's meadow, shaft, bay, caravan road, burned post, worm escort's plain,
    // night plain and duel ground; MELKA's bazaar, its training ground's file, the merchants' yard, the
    // training arena, night pit, wide pit, coin pit, dusk terrace and last night, the five siege
    // assaults, and the supply stop; KADISH's field, basket court, small ring, rotor arena, white hall,
    // hammer-ball series, great hall, dawn terrace and departure; KELETE's tunnel, smog climb, factory,
    // robots' mill, yard, rift, mill's rift, mill gate, clockwork, gears' hall, last stand, finale and the
    // two end titles; AZID's gates, cave hall, gallery and dead end.
    EXPECT_EQ(shipped, 67);
    EXPECT_EQ(dir.errors(), "");
}

// Two runs of the generator write the same bytes, and they are the shipped files.
TEST(CampaignTable, GeneratorWritesTheShippedBytesEveryRun) {
    TempGameDir dir;
    ASSERT_TRUE(level_generator::write_shipped_levels("first"));
    ASSERT_TRUE(level_generator::write_shipped_levels("second"));
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list) {
            if (!level.shipped) continue;
            SCOPED_TRACE(level.file);
            const std::string first = dir.read(std::string("first/") + level.file);
            ASSERT_FALSE(first.empty());
            EXPECT_EQ(first, dir.read(std::string("second/") + level.file));
            EXPECT_TRUE(first == TempGameDir::file_text(DATA / "Data/Levels" / level.file))
                << "data/Data/Levels differs from the generator: run scripts/make-media";
        }
    EXPECT_EQ(LEVEL_ID, 0) << "the level keys are back at their defaults";
}

// The shipped default profile holds every record of the table with its level and starting part, and
// the character records the scenes spawn.
TEST(CampaignTable, DefaultProfileHoldsRecordsAndCharacters) {
    TempGameDir dir;
    Profile profile;
    ASSERT_TRUE(load_object(&profile, (DATA / "Saves/default_profile.seria").string()));
    ASSERT_EQ(profile.m_scripts.size(), campaign_records().size());
    for (const CampaignRecord& row : campaign_records()) {
        const Script_ID* record = profile.find_script(row.id);
        ASSERT_NE(record, nullptr) << row.id;
        EXPECT_EQ(record->m_level_id, row.level_id) << row.id;
        EXPECT_EQ(record->NAME, row.name) << row.id;
        EXPECT_EQ(record->m_state, row.state) << row.id;
    }
    EXPECT_EQ(profile.find_script(SHOP_FLAG_RECORD)->m_level_id, 0);
    // A new campaign starts with the intro; GAIAR's scenes find their records and the characters they
    // spawn and dress figures as.
    EXPECT_EQ(profile.m_level_file, "INTRO.seria");
    for (const int id : {206, 203, 202, 204, 207, 501, 205, 500}) {
        const Script_ID* gaiar = profile.find_script(id);
        ASSERT_NE(gaiar, nullptr) << id;
        EXPECT_EQ(gaiar->m_level_id, id) << id;
    }
    for (const int id : {1, 2, 3, 4, 6, 9, 18, 21, 26}) EXPECT_NE(profile.find_character(id), nullptr) << id;
    for (const int id : {1, 2, 9, 16, 20, 21, 26, 29}) EXPECT_NE(profile.find_character(id), nullptr) << id;
    for (const int id : {0, 22, 25, 30}) EXPECT_EQ(profile.find_character(id), nullptr) << id;
    EXPECT_EQ(profile.m_characters.size(), campaign_characters().size());
}

// A row is written whole: the hub's figures come back as figures standing at their places, its anchors as
// fixed bodies that nothing strikes, beside the market street's terrain.
TEST(CampaignTable, GeneratorWritesFiguresAndAnchorsOfAnyRow) {
    TempGameDir dir;
    const CampaignLevel* hub = find_campaign_level("MELKA_bazaar.seria");
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(level_generator::write_level(*hub, "levels"));
    SG sg;
    ASSERT_TRUE(load_object(&sg, "levels/MELKA_bazaar.seria"));
    EXPECT_EQ(LEVEL_ID, 200);
    ASSERT_NE(sg.world(), nullptr);
    EXPECT_EQ(sg.world()->m_children.size(), hub->objects.size() + 3) << "the street and its two walls";
    int figures = 0;
    for (const CampaignObject& object : hub->objects) {
        Node* node = sg.find(object.id);
        ASSERT_NE(node, nullptr) << object.role;
        EXPECT_EQ(node->m_code, object.class_code) << object.role;
        Body* body = dynamic_cast<Body*>(node);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->m_layer, 0) << object.role;
        EXPECT_NEAR(body->position().x, object.x, 0.01f) << object.role;
        EXPECT_NEAR(body->position().y, object.y, 0.01f) << object.role;
        if (Human* human = dynamic_cast<Human*>(node)) {
            ++figures;
            EXPECT_EQ(human->m_resp_x, object.x);
            EXPECT_EQ(human->m_resp_y, object.y);
        }
    }
    EXPECT_EQ(figures, 3);
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR: "), std::string::npos) << errors;
    sg_reset_level_defaults();
}

// Every row with objects can be written now, before its scene exists, and reads back with each object
// of its class in its place: figures, creatures, anchors and the bodies a scene knocks down.
TEST(CampaignTable, EveryRowWithObjectsIsWrittenWhole) {
    TempGameDir dir;
    int written = 0;
    for (const CampaignLevel& level : campaign_levels()) {
        if (level.objects.empty()) continue;
        SCOPED_TRACE(level.file);
        ASSERT_TRUE(level_generator::write_level(level, "rows"));
        EXPECT_EQ(level_generator::file_problems(level, std::filesystem::path("rows") / level.file),
                  std::vector<std::string>{});
        ++written;
    }
    EXPECT_GE(written, 20);
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR: "), std::string::npos) << errors;
}

// The checks the level tool runs before and after writing: the table and the shipped files pass; a row
// with an id twice, a point past WORLD_RADIUS, a figure without its character record, and a file that
// lost an object or holds it under another class are each told.
TEST(CampaignTable, TheToolsChecksFindBrokenRowsAndFiles) {
    TempGameDir dir;
    EXPECT_EQ(level_generator::table_problems(), std::vector<std::string>{});
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list) {
            if (!level.shipped) continue;
            EXPECT_EQ(level_generator::file_problems(level, DATA / "Data/Levels" / level.file),
                      std::vector<std::string>{});
        }

    const CampaignObject broken[] = {
        {.id = 7, .class_code = BODY_CODE, .x = 0, .y = 0, .role = "a"},
        {.id = 7, .class_code = BODY_CODE, .x = 10, .y = 0, .role = "b"},
        {.id = 8, .class_code = BODY_CODE, .x = 2500, .y = 0, .role = "far"},
        {.id = 9, .class_code = HUMAN_CODE, .x = 0, .y = 0, .character = 99, .role = "stranger"},
    };
    const CampaignLevel row{
        .file = "BROKEN.seria", .level_id = 3, .bounds = {2000, 0, 0, 0}, .objects = broken};
    const std::vector<std::string> problems = level_generator::row_problems(row);
    const std::vector<std::string> expected = {"BROKEN.seria: b 7 twice",
                                               "BROKEN.seria: far 8 outside WORLD_RADIUS",
                                               "BROKEN.seria: stranger 9 dressed as a missing character 99",
                                               "BROKEN.seria: a bound outside WORLD_RADIUS"};
    EXPECT_EQ(problems, expected);

    // The scenes that wait on the time of day (the night pit, AZID's gates and dead end) stand for ever
    // where the day stands still: their rows need a day that runs; a scene that does not wait may stop it.
    for (const char* file :
         {"MELKA_pit.seria", "AZID_gates.seria", "AZID_deadend.seria", "AZID_stand.seria"}) {
        SCOPED_TRACE(file);
        CampaignLevel still = *find_campaign_level(file);
        EXPECT_EQ(level_generator::row_problems(still), std::vector<std::string>{});
        still.day_speed = 0;
        const bool waits = std::string(file) != "AZID_stand.seria";
        EXPECT_EQ(
            level_generator::row_problems(still),
            waits ? std::vector<std::string>{std::string(file) +
                                             ": DAY_SPEED 0.000000 for a scene that waits on the time of day"}
                  : std::vector<std::string>{});
    }

    // ARIA written without its host enclosure, and with its item container turned into a figure.
    const CampaignLevel& aria = *find_campaign_level("ARIA.seria");
    std::vector<CampaignObject> changed(aria.objects.begin(), aria.objects.end());
    changed.pop_back();
    changed.back().class_code = HUMAN_CODE;
    changed.back().character = 16;
    CampaignLevel written = aria;
    written.objects = changed;
    ASSERT_TRUE(level_generator::write_level(written, "levels"));
    const std::vector<std::string> file = level_generator::file_problems(aria, "levels/ARIA.seria");
    ASSERT_EQ(file.size(), 2u);
    EXPECT_NE(file[0].find("item container"), std::string::npos) << file[0];
    EXPECT_NE(file[0].find("of class Human"), std::string::npos) << file[0];
    EXPECT_NE(file[1].find("host enclosure 663499557 missing"), std::string::npos) << file[1];
}

// Each built scene's level rows place every object the scene looks up, under the same constant, and
// nothing more but the ground a form for several players shares with its arena; a row that lacks one
// fails the level tool's check with a line that names the file, the id and the scene.
TEST(CampaignTable, ScenesAndTheirLevelRowsNameTheSameObjects) {
    const struct {
        const char* file;
        const char* arena;
    } SHARED_GROUND[] = {{"ARIA_multy.seria", "ARIA.seria"}, {"ARIA2_multy.seria", "ARIA2.seria"}};
    int checked = 0;
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list) {
            const SceneEntry* scene = find_scene(level.level_id);
            if (!scene || scene->objects.empty()) continue;
            SCOPED_TRACE(level.file);
            ++checked;
            std::set<int64_t> row;
            for (const CampaignObject& object : level.objects) row.insert(object.id);
            const std::set<int64_t> looked_up(scene->objects.begin(), scene->objects.end());
            EXPECT_EQ(looked_up.size(), scene->objects.size()) << "an id declared twice";
            for (const int64_t id : looked_up) EXPECT_EQ(row.count(id), 1u) << id;
            const CampaignLevel* arena = nullptr;
            for (const auto& shared : SHARED_GROUND)
                if (std::string(shared.file) == level.file) arena = find_campaign_level(shared.arena);
            for (const int64_t id : row) {
                if (looked_up.count(id)) continue;
                bool arenas = false;
                if (arena)
                    for (const CampaignObject& object : arena->objects) arenas = arenas || object.id == id;
                EXPECT_TRUE(arenas) << "object " << id << " that no scene looks up";
            }
            EXPECT_EQ(level_generator::scene_object_problems(level), std::vector<std::string>{});
        }
    EXPECT_EQ(checked, 62)
        << "the menu, the burned town, the six booth arenas, the two hammer-ball fields, "
           "the champion's ground, the hunting ground and its keep, GAIAR's meadow, shaft, "
           "bay, caravan road, burned post, worm escort, night plain and duel ground, MELKA's "
           "bazaar, its training ground's file and the merchants' yard, the training arena, night "
           "pit, wide pit, coin pit, dusk terrace and last night, the five siege assaults, the supply "
           "stop; KADISH's field, basket court, small ring, rotor arena, white hall, hammer-ball series, "
           "great hall, dawn terrace and departure; KELETE's tunnel, smog climb, factory, robots' mill, "
           "yard, rift, mill's rift, mill gate, clockwork, gears' hall, last stand, finale and the "
           "peaceful titles; AZID's gates, cave hall, gallery and dead end";

    const CampaignLevel& town = *find_campaign_level("GAIAR_burned.seria");
    std::vector<CampaignObject> without(town.objects.begin(), town.objects.end());
    std::erase_if(without, [](const CampaignObject& o) { return o.id == burned_town::TOWN; });
    CampaignLevel broken = town;
    broken.objects = without;
    EXPECT_EQ(level_generator::scene_object_problems(broken),
              std::vector<std::string>{"GAIAR_burned.seria: object " + std::to_string(burned_town::TOWN) +
                                       " that scene 11 looks up is missing"});
}

// The dawn terrace's figures walk in layer 64 alone (they pass through the fighters): the shipped ground
// below each of them shares that layer, so they stand on it rather than fall out of the level while the
// arrival's talk waits for the first of them at the meeting point.
TEST(CampaignTable, TheDawnTerracesFiguresHaveGroundBelowThem) {
    TempGameDir dir;
    sg_reset_level_defaults();
    SG sg;
    ASSERT_TRUE(load_object(&sg, (DATA / "Data/Levels/KADISH_wind.seria").string()));
    ASSERT_NE(sg.world(), nullptr);
    for (const int64_t id : kadish_wind::FIGURES) {
        const Body* figure = dynamic_cast<const Body*>(sg.find(id));
        ASSERT_NE(figure, nullptr) << id;
        const Vec2 at = figure->position();
        bool ground = false;
        for (Node* node : sg.world()->m_children) {
            Body* b = dynamic_cast<Body*>(node);
            if (!b || b == figure || !b->is_static() || !(b->m_layer & 64)) continue;
            ground = ground || b->ray_entry(at, at + Vec2(0, 200)) < 1;
        }
        EXPECT_TRUE(ground) << "figure " << id;
    }
    sg_reset_level_defaults();
    EXPECT_EQ(dir.errors(), "");
}

} // namespace campaign_table_test
