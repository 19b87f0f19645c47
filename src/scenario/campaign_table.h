// The campaign table: every level file of the game with the scene it runs (its LEVEL_ID), the values of
// its level keys and the objects its scene finds by id; the fixture levels of the tests; and what the
// default profile holds: one scenario record per scene, the shop flag record and the character records
// the scenes spawn. Plain data, read by the level tool, the profile tool and the tests.
#pragma once

#include <cstdint>
#include <span>

// One object a level's scene finds by its fixed 64-bit id, and where the level puts it.
struct CampaignObject {
    int64_t id;
    int class_code; // BODY_CODE, HUMAN_CODE or CREATURE_CODE
    float x, y;
    float width = 8, height = 8;
    // 0: fixed in place; above 0 it falls, is struck and can be destroyed.
    float density = 0;
    // The collision layer: 0 is struck by nothing (anchors, places, markers); 3 as the level's bodies.
    int layer = 0;
    // Drawn with this sprite stretched over it; empty: an anchor nobody sees.
    const char* sprite = "";
    // Drawn from this animation in place of a sprite, in front of the level (a digit wheel "s90"); a
    // Human's look ("human_idle1"), which a figure needs to walk before a scene dresses it.
    const char* animation = "";
    float opacity = 1;
    int character = 0; // a Human: the character record the scene dresses it as
    const char* role = "";
    // A way of the level's route network from this object to the object of that id (0: none), for the
    // route kinds of the mask, which go-for orders follow.
    int64_t route_to = 0;
    int route_mask = 0;
    // A fixed body that a scene sets moving gets its density from here (a rotor pinned at its centre).
    float density2 = 0;
    // Drawn mirrored (its horizontal scale negative): a rotor turns the other way.
    bool mirrored = false;
    // Above 0: the body's health, which blows take down until it breaks (a target); 0: unbreakable.
    float health = 0;
    // The outline's corners (a round wheel takes many); -1: a box.
    int corners = -1;
    // Held at its place while it still turns: a wheel on its axle.
    bool stuck = false;
};

// The level's ids are 64-bit and written signed; the tables give them as the unsigned hex they are known by.
constexpr int64_t level_object_id(uint64_t id) {
    return static_cast<int64_t>(id);
}

// One level file. LEVEL_ID is the scene the level runs; two files of one scene share it. The keys not
// listed take the level defaults; every file still writes all 41 of them, so that nothing carries over
// from the level before.
struct CampaignLevel {
    const char* file;
    int level_id;
    // Written into the game's level folder now; the other rows wait for their scenes.
    bool shipped = false;
    float day_time = 14.0f;
    float day_speed = 0.01f;
    bool render_sky = true;
    bool external = true;
    // Must exceed every coordinate of the level: positions wrap at it when they are written.
    float world_radius = 2000;
    // Loose bodies below it leave the world; below the deepest play.
    float low_atitude = 1000;
    float bounds[4] = {0, 0, 0, 0}; // hight_x, hight_y, low_x, low_y; 0 leaves a side open
    const char* crowd_sound = "";
    const char* crowd_music = "";
    float crowd_bpm = 131.176f;
    // FAME_EFFECT: how much fame the crowd's rewards weigh here.
    float fame_effect = 1.0f;
    int std_background = 0;
    bool ambient_color_top = true;
    float ambient_light = 0;
    const char* ambient = ""; // AMBIENT_NAME_01: the ambience or theme loop
    std::span<const CampaignObject> objects = {};
};

// One scenario record of the default profile: the scene it runs, the level whose load activates it
// (0: never; it only keeps a flag), its name and the part a new game starts it at.
struct CampaignRecord {
    int id;
    int level_id;
    const char* name;
    int state = 0;
};

// The 66 level files of the game.
std::span<const CampaignLevel> campaign_levels();
// The levels only the tests and the test levels' scene 900 play (the duel among them).
std::span<const CampaignLevel> fixture_levels();
// The records of the default profile, by id: one per scene, 199 (the shop visited) and the fixtures'.
std::span<const CampaignRecord> campaign_records();
// A character record of the default profile: who a fighter or figure is and, for those the scenes spawn
// as machines, what they fight with (equipment ids; 0: none). The name is UTF-8.
struct CampaignCharacter {
    int id;
    const char* name;
    const char* role;
    int weap1 = 0, weap2 = 0, weap3 = 0;
    int plates = 0, plates_type = 0;
    int level = 1;
};

// The character records the scenes spawn or dress figures as, in increasing order: their ids, and the
// records themselves.
std::span<const int> campaign_characters();
std::span<const CampaignCharacter> campaign_character_records();

// The row of a file name ("ARIA.seria") among both lists, or null.
const CampaignLevel* find_campaign_level(const char* file);

// The scene of the duel fixture level, numbered above the game's scenes.
constexpr int FIXTURE_SCENE_DUEL = 900;
// The record that only remembers that the player has been to the shop.
constexpr int SHOP_FLAG_RECORD = 199;
