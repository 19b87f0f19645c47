// The level generator: builds a level of the campaign table with the game's own classes and writes it as
// .seria text. A level is SG with every one of its 41 keys, a root (id 1) whose first child is the world
// layer (id 2), and in the world layer the objects the level's scene finds by id, then the level's
// terrain (fixed slabs for floors and walls, crates and cans that fall onto them) and the machines a
// fixture level brings. Used by tools/make_levels.cpp and by the tests, which check that it writes the
// shipped files byte for byte.
#pragma once

#include "actors/human.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "core/node.h"
#include "physics/body.h"
#include "scenario/campaign/azid.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/campaign_table.h"
#include "scenario/scene_table.h"
#include "scene/sg.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace level_generator {

// One body of a level's terrain: id, centre, size, density (0: fixed in place) and the sprite stretched
// over it.
struct BodySpec {
    int64_t id;
    float x, y;
    float width, height;
    float density;
    const char* sprite;
    float sprite_w, sprite_h; // the sprite's own size, to scale it to the body
    int meta = 1;             // material: 1 stone, 2 wood, 4 metal (the sounds of its blows)
    float health = 1e8f;      // what it takes to break it
    float explosive = 0;      // blast power
    float fuse = 0;           // seconds until an explosive goes off by itself
    int explosive_type = 0;   // 96: incendiary, scattering burning fragments
    int layer = 3;            // the collision layers it stands in (a body meets another that shares a bit)
    // Above 0: a lamp, lighting the bodies around it (the light falls off with the square of the distance).
    float brightness = 0;
};

// A pilot's machine of a level and the blade that hangs below it on its holder joint.
struct PilotSpec {
    int code;   // the machine's class: the player's or a computer pilot's
    int64_t id; // the machine's id; its blade has id + 1
    float x, y;
    int belongs;        // faction
    float blade_length; // the holder joint's length
};

// A waypoint of the level's routes, which a creature sent at a target along routes (a go-for order) makes
// for first: an anchor at the place with a route of the kind (bit mask) straight to each target object.
struct RouteSpec {
    int64_t id;
    float x, y;
    int kind;
    std::vector<int64_t> targets;
};

// What the tool adds to a level beyond the objects of its table row.
struct LevelLayout {
    const char* file;
    std::vector<BodySpec> bodies;
    std::vector<PilotSpec> pilots = {};
    std::vector<RouteSpec> routes = {};
};

// Level pieces: a metal slab for floors and walls, crates and cans that fall onto them.
inline BodySpec slab(int64_t id, float x, float y, float w, float h) {
    return {id, x, y, w, h, 0, "rem_metall_03", 40, 18};
}
// A lamp hung in place, struck by nothing, whose light shows the fighters near it where the scene makes
// the level a night and the level has no ambient light.
inline BodySpec lamp(int64_t id, float x, float y, float brightness) {
    BodySpec b{id, x, y, 12, 15, 0, "lampada_01", 12, 15};
    b.layer = 0;
    b.brightness = brightness;
    return b;
}
// A slab that also carries the bodies of layer 64 (the dawn terrace's figures, which pass through the
// fighters but stand on the ground).
inline BodySpec ground_for_figures(BodySpec b) {
    b.layer = 3 | 64;
    return b;
}
// Heavy enough that a fall onto the floor raises dust and sparks and is heard.
inline BodySpec crate(int64_t id, float x, float y) {
    return {id, x, y, 30, 30, 20, "wood_gross_01", 30, 30, 2};
}
inline BodySpec can(int64_t id, float x, float y) {
    return {id, x, y, 20, 28, 40, "oilcan_01", 20, 28, 4};
}
// Breakable pieces of the arena: a wooden box that bursts into baskets, a plank that blows apart in
// splinters, and an oil can whose fuse is lit when the arena opens and that bursts into flames.
inline BodySpec box(int64_t id, float x, float y) {
    return {id, x, y, 30, 30, 20, "wood_gross_01", 30, 30, 0x20002, 20};
}
inline BodySpec plank(int64_t id, float x, float y) {
    return {id, x, y, 90, 10, 20, "wood_gross_03", 35, 10, 0x42, 15};
}
inline BodySpec explosive_can(int64_t id, float x, float y) {
    return {id, x, y, 20, 28, 40, "oilcan_01", 20, 28, 4, 10, 2000, 1.0f, 96};
}

// The terrain the booth arenas share with their forms for several players: the host arena, a floor
// between two walls with boxes, planks and cans to break (the oil can by the host burns).
inline std::vector<BodySpec> host_arena() {
    return {slab(101, 0, 260, 2400, 60),
            slab(102, -1180, -100, 40, 700),
            slab(103, 1180, -100, 40, 700),
            crate(100, 0, 80),
            box(104, -420, 120),
            box(105, 420, 120),
            can(106, -160, 0),
            explosive_can(107, 160, 190),
            box(108, 205, 190),
            box(109, 240, 190),
            plank(110, 230, 150),
            plank(111, -420, 80),
            box(112, -300, 190)};
}
inline std::vector<BodySpec> garden_arena() {
    return {slab(101, 0, 260, 2400, 60),
            slab(102, -1180, -100, 40, 700),
            slab(103, 1180, -100, 40, 700),
            box(104, -520, 200),
            box(105, 520, 200),
            crate(106, -700, 180),
            can(107, 700, 180),
            plank(108, -520, 150)};
}
inline std::vector<BodySpec> sun_arena() {
    return {slab(101, 0, 540, 1400, 40), box(102, -560, 490), box(103, 560, 490), crate(104, -600, 440)};
}

// The market street of MELKA's bazaar.
inline std::vector<BodySpec> market_street() {
    return {slab(101, 0, 390, 3000, 40), slab(102, -1480, -100, 40, 1000), slab(103, 1480, -100, 40, 1000)};
}

// The siege ground of MELKA's assaults: the wide ground and the fort's wall.
inline std::vector<BodySpec> siege_ground() {
    return {slab(101, 0, 380, 3400, 40), slab(102, -1560, -200, 60, 1200)};
}

// KELETE's mill: a floor (top y 400) between walls, with a ledge at each side (top y -300) under the ramp
// tops the cannon creatures roll down from.
inline std::vector<BodySpec> kelete_mill() {
    return {slab(101, 0, 420, 2600, 40), slab(102, -1240, -200, 40, 1300), slab(103, 1240, -200, 40, 1300),
            slab(104, -1000, -280, 300, 30), slab(105, 1000, -280, 300, 30)};
}

// The terrain of the shipped levels. The start-up levels keep an empty world layer: their scenes draw
// what is seen. The object with id 100 is the flee point of computer pilots in a fight.
inline const std::vector<LevelLayout>& layouts() {
    static const std::vector<LevelLayout> list = {
        {"LANGSELECT.seria", {}},
        {"PRESCREEN.seria", {}},
        // The intro's sky falls to a ground slab whose top is just below the height where the machine
        // explodes.
        {"INTRO.seria", {slab(101, 0, 60, 3000, 40)}},
        // The champion's ground: a pit floor under the start and the fighters' spots, just above the
        // dialog panel's lower strip, with walls at the arena's sides.
        {"CHAMPION.seria",
         {slab(101, 0, 270, 1500, 40), slab(102, -730, -100, 40, 800), slab(103, 730, -100, 40, 800)}},
        {"MENUE.seria",
         {slab(105, 0, 290, 1100, 40), crate(106, -320, 120), crate(107, -290, 60), can(108, 310, 150)}},
        {"ARIA.seria", host_arena()},
        {"ARIA_multy.seria", host_arena()},
        // The garden arena, in both its forms: a floor between two walls with boxes along it.
        {"ARIA2.seria", garden_arena()},
        {"ARIA2_multy.seria", garden_arena()},
        // The sun's arena, in both its forms: a platform over the void (what falls below y 613 is gone),
        // open at its sides, its top just above where the waves come in.
        {"ARIA3.seria", sun_arena()},
        {"ARIA3_multy.seria", sun_arena()},
        // The hammer-ball stadium: a wide floor the stones fall onto (a ball lying on it is lost) between
        // two high walls beyond the field's width.
        {"HAMMERBALL.seria",
         {slab(101, 0, 840, 1700, 40), slab(102, -780, -100, 40, 1900), slab(103, 780, -100, 40, 1900)}},
        // The team field: a floor under the line-up circle, with the goal lines short of the two walls.
        {"HAMMERBALL_MULTY.seria",
         {slab(101, 0, 620, 1800, 40), slab(102, -840, 0, 40, 1300), slab(103, 840, 0, 40, 1300)}},
        // KADISH's hammer-ball series plays on the team field's floor and walls.
        {"KADISH_hammerball.seria",
         {slab(101, 0, 620, 1800, 40), slab(102, -840, 0, 40, 1300), slab(103, 840, 0, 40, 1300)}},
        // KADISH's great hall: a floor under the posts and the speakers (its top at y 400), walls beyond
        // the arena's sides.
        {"KADISH_hall.seria",
         {slab(101, 0, 420, 2000, 40), slab(102, -940, -100, 40, 1100), slab(103, 940, -100, 40, 1100)}},
        // The dawn terrace: a floor under the posts, the speaker and the figures' way (its top at y 400).
        {"KADISH_wind.seria",
         {ground_for_figures(slab(101, 0, 420, 2400, 40)), slab(102, -1040, -150, 40, 1200),
          slab(103, 1040, -150, 40, 1200)}},
        // The departure: the ground under the five figures (its top at y 360).
        {"KADISH_senehirim.seria", {slab(101, 0, 380, 2000, 40)}},
        // The hunting ground: a shaft closed by a floor just below the hunt's arena (y 1637) and two walls
        // beyond its sides (x 60 and 1750); the start ring and the spawn spots hang in the open shaft.
        {"GRIM.seria",
         {slab(101, 905, 1680, 1820, 40), slab(102, 20, 900, 40, 1600), slab(103, 1790, 900, 40, 1600),
          slab(104, 900, 1200, 300, 30)}},
        // The keep: a hall with a floor under the start ring and the boss spot, walls at the bounds.
        {"GRIM_keep.seria",
         {slab(101, 0, 520, 2300, 40), slab(102, -1130, -200, 40, 1400), slab(103, 1130, -200, 40, 1400)}},
        // GAIAR's caravan road: a long plain under the caravan's way, from behind the armoured worms' start
        // to past its goal.
        {"GAIAR_caravan.seria", {slab(101, -1750, 560, 10000, 40)}},
        // The bay: a shore under the worms, their carts and the tower.
        {"GAIAR_bay.seria", {slab(101, 0, 620, 3200, 40)}},
        // The burned post: the hill's top under the post, the allies and the ring of attackers.
        {"GAIAR_invasion.seria", {slab(101, 0, 620, 3200, 40)}},
        // The worm escort's plain: a long floor in pieces from beyond the worm's far point (x 9000) to
        // beyond its goal (x -8000), just below the posts.
        // The worm crawls to its goal from a waypoint by its far point and from one by its start.
        {"GAIAR_escort.seria",
         {slab(101, -7600, 420, 2200, 40), slab(102, -5400, 420, 2200, 40), slab(103, -3200, 420, 2200, 40),
          slab(104, -1000, 420, 2200, 40), slab(105, 1200, 420, 2200, 40), slab(106, 3400, 420, 2200, 40),
          slab(107, 5600, 420, 2200, 40), slab(108, 7800, 420, 2200, 40), slab(109, 9300, 420, 800, 40)},
         {},
         {{301, 8800, 340, 1, {worm_escort::GOAL}}, {302, -100, 340, 1, {worm_escort::GOAL}}}},
        // The night plain: a floor under the places, the figures and the worm's road (x -1500 to 1000).
        // The worm sets out from its place for its first destination, and in the fight makes for the
        // player's start: one waypoint by its place leads to both.
        {"GAIAR_sophit.seria",
         {slab(101, -1100, 420, 2200, 40), slab(102, 1100, 420, 2200, 40)},
         {},
         {{301, 60, 340, 1, {night_plain::FIRST_DESTINATION, night_plain::PLAYER_START}}}},
        // The duel ground: a floor under the posts' row and the player's place (y 300), walls beyond the
        // arena's sides.
        {"GAIAR_saiady.seria",
         {slab(101, 0, 430, 2200, 40), slab(102, -1080, -100, 40, 1100), slab(103, 1080, -100, 40, 1100)}},
        // MELKA's market street, in the bazaar's and the training ground's files and the merchants' yard:
        // the street the figures stand on under the spawn points and the shelves, walls at its ends.
        {"MELKA_bazaar.seria", market_street()},
        {"MELKA_training.seria", market_street()},
        {"HALL.seria", market_street()},
        // The GAIAR meadow: the ground the figures stand on, wider than the bounds, under the places.
        {"GAIAR_training.seria", {slab(101, 0, 380, 2700, 40)}},
        // The worm shaft: two walls beyond its sides (x 365 and 1400), a ledge between the upper chamber
        // and the lower one (its top at y 40) and the floor under the lower one (its top at y 1660).
        {"GAIAR_post.seria",
         {slab(101, 880, 1680, 1200, 40), slab(102, 335, 300, 40, 2900), slab(103, 1430, 300, 40, 2900),
          slab(104, 880, 60, 1050, 40)}},
        // MELKA's dusk terrace: a floor under the two speakers and the spot the first one walks to.
        {"MELKA_training_humid.seria", {slab(101, 0, 340, 1400, 40)}},
        // The siege: the ground under the streams of townsfolk and the speakers, the fort's wall at the
        // west end beyond the arena, open to the east where the machines come in.
        {"MELKA_assault1.seria", siege_ground()},
        {"MELKA_assault2.seria", siege_ground()},
        {"MELKA_assault3.seria", siege_ground()},
        {"MELKA_assault4.seria", siege_ground()},
        {"MELKA_assault5.seria", siege_ground()},
        // The siege's night copy: the ground under the guide and the player's start.
        {"MELKA_assault5_humid.seria", {slab(101, 0, 380, 3000, 40)}},
        // The supply stop: a floor below the shop spot.
        {"supply.seria", {slab(101, 0, 320, 1000, 40)}},
        // MELKA's training arena: a floor under the approach point and the speakers at the rim (its top
        // just above the arena's lower bound, y 300), walls beyond the arena's sides (x 900 and 1850).
        {"MELKA_fight1.seria",
         {slab(101, 1375, 310, 1200, 40), slab(102, 860, -150, 40, 900), slab(103, 1890, -150, 40, 900)}},
        // The night pit: a tight pit whose floor and walls hug its bounds (x and y within 400).
        {"MELKA_pit.seria",
         {slab(101, 0, 400, 900, 40), slab(102, -430, 0, 40, 840), slab(103, 430, 0, 40, 840)}},
        // KADISH's competitions: the throwing field's ground under the judge and the seven targets, and
        // the basket court's floor below the line where a basket has passed the player (y 350).
        {"KADISH_comp1.seria", {slab(101, 300, 390, 2200, 40)}},
        {"KADISH_comp2.seria", {slab(101, 0, 440, 1800, 40)}},
        // KADISH's rings: floors under the posts and the host, walls beyond the bounds' sides.
        {"KADISH_small.seria",
         {slab(101, 0, 400, 1800, 40), slab(102, -840, -100, 40, 1000), slab(103, 840, -100, 40, 1000)}},
        {"KADISH_large.seria",
         {slab(101, 0, 420, 2600, 40), slab(102, -1240, -200, 40, 1240), slab(103, 1240, -200, 40, 1240)}},
        {"KADISH_whitehall.seria",
         {slab(101, 0, 400, 2000, 40), slab(102, -940, -100, 40, 1000), slab(103, 940, -100, 40, 1000)}},
        // KELETE's tunnel: a floor 3000 long (top y 400), a low ceiling above the bounds and walls at its
        // ends.
        {"KELETE_entrance.seria",
         {slab(101, 0, 420, 3200, 40), slab(102, 0, -640, 3200, 40), slab(103, -1560, -110, 40, 1100),
          slab(104, 1560, -110, 40, 1100)}},
        // The smog climb: the first section's floor (top y 3234) at the bottom right, the second's (top
        // y 2405) to its left, a ledge at the third's right (top y 1488) leaving the way up open at the
        // left; walls beyond the sections' sides. The scene makes the climb a night and its smog source
        // lights only the second section's right side: a lamp on the first section's right wall, and one
        // hung high over the target of each of the other two, show the copters about each target.
        {"KELETE_tunnel.seria",
         {slab(101, 1322, 3254, 1000, 40), slab(102, 233, 2425, 1340, 40), slab(103, 500, 1508, 420, 40),
          slab(104, 1800, 2300, 40, 2000), slab(105, -440, 1500, 40, 2700), slab(106, 730, 700, 40, 1700),
          lamp(107, 1765, 2900, 150000), lamp(108, 250, 1950, 300000), lamp(109, 150, 1000, 300000)}},
        // The factory: a floor (top y 400) between walls beyond the bounds.
        {"KELETE_firewall.seria",
         {slab(101, 0, 420, 2600, 40), slab(102, -1240, -250, 40, 1300), slab(103, 1240, -250, 40, 1300)}},
        // The mill, which the robots' mill and the rift's way out share.
        {"KELETE_fabrica.seria", kelete_mill()},
        // KELETE's yard: two ledges either side of the rift (their tops at y 400), the rift's floor lower
        // between them (its top at y 460, below where the machines rise from), walls at the yard's sides.
        // Ledges and floor reach below the yard's lower bound, the lowest line the camera shows.
        {"KELETE_yard.seria",
         {slab(101, -725, 490, 950, 180), slab(102, 725, 490, 950, 180), slab(103, 0, 520, 500, 120),
          slab(104, -1230, -150, 40, 1200), slab(105, 1230, -150, 40, 1200)}},
        // KELETE's rift: a shaft with its floor just below the first section (its top at y 640) and walls
        // beyond its sides (x 600) up past its top (y -1404).
        {"KELETE_rift.seria",
         {slab(101, 0, 660, 1300, 40), slab(102, -630, -400, 40, 2200), slab(103, 630, -400, 40, 2200)}},
        // The mill's floor (its top at y 400), walls at its sides, and two ramps stepping down from its
        // upper corners, where the cannon creatures come in, toward the middle.
        {"KELETE_rift2.seria",
         {slab(101, 0, 420, 2500, 40), slab(102, -1230, -200, 40, 1300), slab(103, 1230, -200, 40, 1300),
          slab(104, -1050, -120, 260, 20), slab(105, -830, -20, 220, 20), slab(106, -630, 80, 220, 20),
          slab(107, -430, 180, 220, 20), slab(108, 1050, -120, 260, 20), slab(109, 830, -20, 220, 20),
          slab(110, 630, 80, 220, 20), slab(111, 430, 180, 220, 20)}},
        // KELETE after the roads meet. The mill's gate: a floor under both posts, walls beyond the bounds.
        {"KELETE_mill.seria",
         {slab(101, 0, 400, 2600, 40), slab(102, -1240, -200, 40, 1200), slab(103, 1240, -200, 40, 1200)}},
        // The clockwork: a floor under the key and the starts, walls beyond the bounds.
        {"KELETE_gate.seria",
         {slab(101, 0, 400, 2600, 40), slab(102, -1240, -250, 40, 1300), slab(103, 1240, -250, 40, 1300)}},
        // The gears' hall: a floor below the three gears, walls beyond the bounds.
        {"KELETE_clock2.seria",
         {slab(101, 0, 420, 2200, 40), slab(102, -1040, -200, 40, 1300), slab(103, 1040, -200, 40, 1300)}},
        // The finale: a hall floor under the boss's post and the two starts,
        // walls beyond the bounds.
        {"KELETE_finitae.seria",
         {slab(101, 0, 420, 2600, 40), slab(102, -1240, -250, 40, 1300), slab(103, 1240, -250, 40, 1300)}},
        // The titles: a black stage with a ledge below the middle, where the machines would come down.
        {"TITRI1.seria", {slab(101, 0, 300, 1200, 40)}},
        {"TITRI2.seria", {slab(101, 0, 300, 1600, 40)}},
        // AZID's gates: the pass's floor (its top at y 700) under the posts and the gate, walls at the
        // bounds. Beasts sent at the gate make for it from a waypoint by the player's post.
        {"AZID_gates.seria",
         {slab(101, 0, 720, 3200, 40), slab(102, -1560, -100, 40, 1700), slab(103, 1560, -100, 40, 1700)},
         {},
         {{301, -100, 660, 1, {azid_gates::GATE}}}},
        // AZID's cave hall: its floor (top at y 580) and walls; open above, where the carts climb out. The
        // carts, and the player at the victory, make for the goal from a waypoint above the hall's centre.
        {"AZID_stand.seria",
         {slab(101, 0, 600, 3200, 40), slab(102, -1560, -500, 40, 2200), slab(103, 1560, -500, 40, 2200)},
         {},
         {{301, 0, 150, 8, {azid_stand::CART_GOAL}}}},
        // AZID's gallery: a long floor (top at y 520) from its left end to past the way out, a wall at
        // each end and a low roof. A worm of any section finds a waypoint on the floor that leads to each
        // section's target.
        {"AZID_caves.seria",
         {slab(101, -2050, 540, 3800, 40), slab(102, -3880, -80, 40, 1240), slab(103, -220, -80, 40, 1240),
          slab(104, -2050, -720, 3800, 40)},
         {},
         {{301, -3300, 470, 2, {azid_caves::TARGETS[0], azid_caves::TARGETS[1], azid_caves::TARGETS[2]}},
          {302, -2450, 470, 2, {azid_caves::TARGETS[0], azid_caves::TARGETS[1], azid_caves::TARGETS[2]}},
          {303, -1500, 470, 2, {azid_caves::TARGETS[0], azid_caves::TARGETS[1], azid_caves::TARGETS[2]}}}},
        // AZID's dead end: a cave floor (top at y 560) under the posts and the hole, walls at the bounds.
        {"AZID_deadend.seria",
         {slab(101, 0, 580, 2200, 40), slab(102, -1040, -100, 40, 1400), slab(103, 1040, -100, 40, 1400)}},
        // The player's machine (id 200, its blade 201) meets the computer pilots (ids from 300 on, their
        // blades id + 1) in a closed room.
        {"DUEL.seria",
         {slab(101, 0, 280, 1500, 60), slab(102, -730, -100, 40, 800), slab(103, 730, -100, 40, 800),
          slab(104, 0, -480, 1500, 40), crate(100, 0, 230)},
         {{PC_CODE, 200, -350, -50, 7, 60},
          {NPC_CODE, 300, 250, -80, 1, 60},
          {NPC_CODE, 310, 450, 0, 1, 60}}},
    };
    return list;
}

inline const LevelLayout* find_layout(const char* file) {
    for (const LevelLayout& layout : layouts())
        if (std::strcmp(layout.file, file) == 0) return &layout;
    return nullptr;
}

inline void add_terrain(SG& sg, const BodySpec& b) {
    Body* body = new Body();
    body->set_shape(b.x, b.y, b.width, b.height, b.density, 0, -1);
    body->m_spritename = b.sprite;
    body->m_scale_x = b.width / b.sprite_w;
    body->m_scale_y = b.height / b.sprite_h;
    // Lit by themselves until the scenes set the light of the day.
    body->m_ambient = 0.8f;
    body->m_meta = b.meta;
    body->health = b.health;
    body->m_explosive = b.explosive;
    body->m_explosive_timer = b.fuse;
    body->m_explosive_type = b.explosive_type;
    body->m_layer = b.layer;
    body->m_brightness = b.brightness;
    body->set_id(b.id);
    sg.add(body);
}

struct SpriteSize {
    float w, h;
};
// The own size of the sprites the table's objects are drawn with, to stretch them to the object.
inline SpriteSize sprite_size(const char* sprite) {
    static const struct {
        const char* name;
        SpriteSize size;
    } SIZES[] = {{"glare", {64, 64}},         {"blackout", {128, 128}},    {"rem_metall_04", {19, 16}},
                 {"wood_gross_01", {30, 30}}, {"rem_metall_03", {40, 18}}, {"wheel_steel_01", {40, 40}},
                 {"wheel_steel_02", {40, 40}}};
    for (const auto& s : SIZES)
        if (std::strcmp(s.name, sprite) == 0) return s.size;
    return {32, 32};
}

// An object the scene finds by id, with the density and layer of its row (an anchor: fixed in place and
// struck by nothing); a figure stands at its place and keeps it as its home point.
inline bool add_object(SG& sg, const CampaignObject& o) {
    Body* body = dynamic_cast<Body*>(create_object(o.class_code));
    if (!body) return false;
    body->set_shape(o.x, o.y, o.width, o.height, o.density, 0, o.corners);
    body->m_stuck = o.stuck;
    if (o.sprite[0]) {
        const SpriteSize size = sprite_size(o.sprite);
        body->m_spritename = o.sprite;
        body->m_scale_x = o.width / size.w;
        body->m_scale_y = o.height / size.h;
    }
    // An animated piece (a digit wheel) stands half-way in front, as the editor's palette piece does; a
    // figure's animation is its look, whose family it stands, walks and talks with.
    if (o.animation[0]) {
        body->m_animationname = o.animation;
        if (o.class_code != HUMAN_CODE) body->m_z = 0.5f;
    }
    if (o.mirrored) body->m_scale_x = -body->m_scale_x;
    body->m_fDensity2 = o.density2;
    if (o.health > 0) body->m_max_health = body->health = o.health;
    body->m_opacity = o.opacity;
    body->m_ambient = 0.8f;
    body->m_layer = o.layer;
    if (Human* human = dynamic_cast<Human*>(body)) {
        human->m_resp_x = o.x;
        human->m_resp_y = o.y;
    }
    body->set_id(o.id);
    sg.add(body);
    return true;
}

// The machine with its blade hung below it on the blade's holder joint.
inline bool add_pilot(SG& sg, const PilotSpec& spec) {
    Body* machine = dynamic_cast<Body*>(create_object(spec.code));
    if (!machine) return false;
    machine->set_shape(spec.x, spec.y, 44, 28, 10, 0, -1);
    machine->m_spritename = "rem_metall_02";
    machine->m_scale_x = 44.0f / 28;
    machine->m_scale_y = 28.0f / 18;
    machine->m_ambient = 0.8f;
    machine->m_meta = META_METAL;
    machine->health = 100;
    machine->m_belongs = spec.belongs;
    machine->set_id(spec.id);
    sg.add(machine);

    Weapon* blade = new Weapon();
    blade->set_shape(spec.x, spec.y + spec.blade_length + 17, 13, 39, 30, 0, -1);
    blade->m_spritename = "rem_robot_08";
    blade->m_ambient = 0.8f;
    blade->m_name = "Blade";
    blade->m_type = ITEM_WEAPON;
    blade->m_meta = META_METAL;
    blade->m_bladeable = 1;
    blade->m_sharpness = 3;
    blade->set_id(spec.id + 1);
    sg.add(blade);
    blade->m_owner.set(machine);
    blade->m_joineer1.set(blade);
    blade->m_jrad_x = spec.blade_length;
    blade->m_jrad_y = -17;
    blade->join_holder(machine, blade, spec.blade_length);
    return true;
}

// Sets every level key from the row; the keys the row leaves out take their defaults.
inline void set_level_keys(const CampaignLevel& level) {
    LEVEL_ID = level.level_id;
    DAY_TIME = level.day_time;
    DAY_SPEED = level.day_speed;
    RENDER_SKY = level.render_sky;
    ENV_EXTERNAL = level.external;
    ROUND_WORLD = false;
    WORLD_RADIUS = level.world_radius;
    LOW_ATITUDE = level.low_atitude;
    LEVEL_HIGHT_X = level.bounds[0];
    LEVEL_HIGHT_Y = level.bounds[1];
    LEVEL_LOW_X = level.bounds[2];
    LEVEL_LOW_Y = level.bounds[3];
    CROWD_SOUND = level.crowd_sound;
    CROWD_MUSIC = level.crowd_music;
    CROWD_BPM = level.crowd_bpm;
    FAME_EFFECT = level.fame_effect;
    STD_BACKGROUND = level.std_background;
    AMBIENT_COLOR_TOP = level.ambient_color_top;
    AMBIENT_LIGHT = level.ambient_light;
    AMBIENT_NAME_01 = level.ambient;
}

// A waypoint and its routes; false when a target is not in the level.
inline bool add_waypoint(SG& sg, const RouteSpec& route) {
    Body* point = new Body();
    point->set_shape(route.x, route.y, 8, 8, 0, 0, -1);
    point->m_layer = 0;
    point->set_id(route.id);
    sg.add(point);
    for (int64_t target : route.targets) {
        Node* to = sg.find(target);
        if (!to) return false;
        SLink* link = new SLink(to);
        link->m_rout = route.kind;
        point->m_routs.push_back(link);
    }
    return true;
}

// Writes the level of the row into the folder; false with a line on stderr when an object cannot be
// made or the file cannot be written. The level keys are back at their defaults afterwards.
inline bool write_level(const CampaignLevel& level, const std::filesystem::path& folder) {
    sg_reset_level_defaults();
    bool ok = true;
    {
        SG sg;
        Node* world = new Node();
        world->set_id(2);
        sg.add_to_root(world);
        for (const CampaignObject& object : level.objects)
            if (!add_object(sg, object)) {
                std::fprintf(stderr, "make_levels: no class %x for object %lld of %s\n",
                             unsigned(object.class_code), (long long)object.id, level.file);
                ok = false;
            }
        for (const CampaignObject& object : level.objects) {
            if (!object.route_to) continue;
            Graphics* from = dynamic_cast<Graphics*>(sg.find(object.id));
            Node* to = sg.find(object.route_to);
            if (!from || !to) {
                std::fprintf(stderr, "make_levels: no object %lld for the way from %lld of %s\n",
                             (long long)object.route_to, (long long)object.id, level.file);
                ok = false;
                continue;
            }
            SLink* way = new SLink(to);
            way->m_rout = object.route_mask;
            from->m_routs.push_back(way);
        }
        if (const LevelLayout* layout = find_layout(level.file)) {
            for (const BodySpec& body : layout->bodies) add_terrain(sg, body);
            for (const PilotSpec& pilot : layout->pilots)
                if (!add_pilot(sg, pilot)) {
                    std::fprintf(stderr, "make_levels: no class %x for pilot %lld\n", unsigned(pilot.code),
                                 (long long)pilot.id);
                    ok = false;
                }
            for (const RouteSpec& route : layout->routes)
                if (!add_waypoint(sg, route)) {
                    std::fprintf(stderr, "make_levels: a route of %s leads to no object\n", level.file);
                    ok = false;
                }
        }
        set_level_keys(level);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string path = (folder / level.file).string();
        if (ok && !save_object(&sg, path)) {
            std::fprintf(stderr, "make_levels: can't write %s\n", path.c_str());
            ok = false;
        }
    }
    sg_reset_level_defaults();
    return ok;
}

// ---- checks ----

// What is wrong with a row: an object id twice, an object of a class the levels do not hold, a figure
// without its character record, an object or a bound outside WORLD_RADIUS, a day that stands still under
// a scene that waits on the time of day. One line each.
inline std::vector<std::string> row_problems(const CampaignLevel& level) {
    std::vector<std::string> out;
    auto say = [&](const std::string& what) { out.push_back(std::string(level.file) + ": " + what); };
    std::vector<int64_t> seen;
    for (const CampaignObject& o : level.objects) {
        const std::string name = std::string(o.role) + " " + std::to_string(o.id);
        for (const int64_t id : seen)
            if (id == o.id) say(name + " twice");
        seen.push_back(o.id);
        if (o.class_code != BODY_CODE && o.class_code != HUMAN_CODE && o.class_code != CREATURE_CODE)
            say(name + " of an unknown class");
        if (o.class_code == HUMAN_CODE) {
            bool known = false;
            for (const int id : campaign_characters()) known = known || id == o.character;
            if (!known) say(name + " dressed as a missing character " + std::to_string(o.character));
        }
        if (!(std::fabs(o.x) < level.world_radius && std::fabs(o.y) < level.world_radius))
            say(name + " outside WORLD_RADIUS");
    }
    for (const float bound : level.bounds)
        if (!(std::fabs(bound) < level.world_radius)) say("a bound outside WORLD_RADIUS");
    if (level.level_id <= 0) say("no LEVEL_ID");
    // A scene that waits on the time of day would wait for ever where the day stands still.
    if (const SceneEntry* scene = find_scene(level.level_id);
        scene && scene->waits_on_day && !(level.day_speed > 0))
        say("DAY_SPEED " + std::to_string(level.day_speed) + " for a scene that waits on the time of day");
    return out;
}

// The objects a level's scene looks up that its row does not place: each is a miss the scene would
// meet in the level (one line each).
inline std::vector<std::string> scene_object_problems(const CampaignLevel& level) {
    std::vector<std::string> out;
    const SceneEntry* scene = find_scene(level.level_id);
    if (!scene) return out;
    for (const int64_t id : scene->objects) {
        bool placed = false;
        for (const CampaignObject& o : level.objects) placed = placed || o.id == id;
        if (!placed)
            out.push_back(std::string(level.file) + ": object " + std::to_string(id) + " that scene " +
                          std::to_string(level.level_id) + " looks up is missing");
    }
    return out;
}

// What is wrong with the whole table: every row's problems, an object its scene looks up missing from a
// row, a file named twice, a record whose level no file has (0 only for the shop flag record), a record
// named twice, a level whose scene has no record.
inline std::vector<std::string> table_problems() {
    std::vector<std::string> out;
    std::vector<const CampaignLevel*> rows;
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list) rows.push_back(&level);
    for (const CampaignLevel* level : rows) {
        for (std::string& line : row_problems(*level)) out.push_back(std::move(line));
        for (std::string& line : scene_object_problems(*level)) out.push_back(std::move(line));
        int named = 0;
        for (const CampaignLevel* other : rows) named += std::strcmp(level->file, other->file) == 0;
        if (named > 1) out.push_back(std::string(level->file) + ": named twice");
        bool has_record = false;
        for (const CampaignRecord& record : campaign_records())
            has_record = has_record || record.id == level->level_id;
        if (!has_record)
            out.push_back(std::string(level->file) + ": no record of scene " +
                          std::to_string(level->level_id));
    }
    for (const CampaignRecord& record : campaign_records()) {
        const std::string name = "record " + std::to_string(record.id);
        int count = 0;
        for (const CampaignRecord& other : campaign_records()) count += other.id == record.id;
        if (count > 1) out.push_back(name + " twice");
        if (record.id == SHOP_FLAG_RECORD) {
            if (record.level_id != 0) out.push_back(name + ": the shop flag is activated by no level");
            continue;
        }
        bool exists = false;
        for (const CampaignLevel* level : rows) exists = exists || level->level_id == record.level_id;
        if (!exists) out.push_back(name + ": no level has LEVEL_ID " + std::to_string(record.level_id));
    }
    return out;
}

// What is wrong with a written level file against its row: unreadable, another LEVEL_ID, an object of
// the row missing or of another class, an id twice in the world layer, a body outside WORLD_RADIUS.
inline std::vector<std::string> file_problems(const CampaignLevel& level, const std::filesystem::path& path) {
    std::vector<std::string> out;
    auto say = [&](const std::string& what) { out.push_back(path.string() + ": " + what); };
    sg_reset_level_defaults();
    {
        SG sg;
        if (!load_object(&sg, path.string()) || !sg.world()) {
            say("cannot be read");
        } else {
            if (LEVEL_ID != level.level_id) say("LEVEL_ID " + std::to_string(LEVEL_ID));
            std::vector<int64_t> seen;
            for (Node* node : sg.world()->m_children) {
                for (const int64_t id : seen)
                    if (id == node->m_iId) say("id " + std::to_string(id) + " twice");
                seen.push_back(node->m_iId);
                if (Body* body = dynamic_cast<Body*>(node))
                    if (!(std::fabs(body->position().x) < WORLD_RADIUS &&
                          std::fabs(body->position().y) < WORLD_RADIUS))
                        say("body " + std::to_string(node->m_iId) + " outside WORLD_RADIUS");
            }
            for (const CampaignObject& o : level.objects) {
                Node* node = sg.find(o.id);
                if (!node)
                    say(std::string(o.role) + " " + std::to_string(o.id) + " missing");
                else if (node->m_code != o.class_code)
                    say(std::string(o.role) + " " + std::to_string(o.id) + " of class " + node->m_classname);
            }
        }
    }
    sg_reset_level_defaults();
    return out;
}

// Writes every shipped level of the campaign table and of the fixtures into the folder, after checking
// the table and then each file it wrote; false with the problems on stderr.
inline bool write_shipped_levels(const std::filesystem::path& folder, bool print = false) {
    bool ok = true;
    for (const std::string& line : table_problems()) {
        std::fprintf(stderr, "make_levels: %s\n", line.c_str());
        ok = false;
    }
    if (!ok) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list) {
            if (!level.shipped) continue;
            bool written = write_level(level, folder);
            for (const std::string& line :
                 written ? file_problems(level, folder / level.file) : std::vector<std::string>{}) {
                std::fprintf(stderr, "make_levels: %s\n", line.c_str());
                written = false;
            }
            if (written && print) std::printf("%s\n", (folder / level.file).string().c_str());
            ok = written && ok;
        }
    return ok;
}

// A fixture level's scene starts as a shipped level's does: the level's values at their defaults, and a
// root whose first child is the world layer (id 2).
inline void start_fixture(SG& sg) {
    sg_reset_level_defaults();
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
}

// A fixed metal body of a fixture level, lit by itself, with `sprite` (of its own size sw x sh) stretched
// over its w x h.
inline Body* add_fixed(SG& sg, int64_t id, float x, float y, float w, float h, const char* sprite, float sw,
                       float sh, int layer) {
    Body* body = new Body();
    body->set_shape(x, y, w, h, 0, 0, -1);
    body->m_spritename = sprite;
    body->m_scale_x = w / sw;
    body->m_scale_y = h / sh;
    body->m_ambient = 0.8f;
    body->m_meta = META_METAL;
    body->m_layer = layer;
    body->set_id(id);
    sg.add(body);
    return body;
}

// The slab of a fixture arena: a metal floor (id 101) 200 wider than the field at floor_y, and a wall on
// each side of it (ids 102, 103) centred at wall_y.
inline void add_walled_slab(SG& sg, float half_width, float floor_y, float wall_y, float wall_height) {
    add_fixed(sg, 101, 0, floor_y, half_width * 2 + 200, 40, "rem_metall_03", 40, 18, 11);
    add_fixed(sg, 102, -half_width - 80, wall_y, 40, wall_height, "rem_metall_03", 40, 18, 11);
    add_fixed(sg, 103, half_width + 80, wall_y, 40, wall_height, "rem_metall_03", 40, 18, 11);
}

// The level's values of an indoor fixture arena: its id and hour, the sky drawn with no outdoor ambience,
// the bounds (x within the half width, y from low_y down to floor_y) and a dim light.
inline void set_fixture_keys(int level_id, float day_time, float half_width, float low_y, float floor_y) {
    LEVEL_ID = level_id;
    DAY_TIME = day_time;
    RENDER_SKY = true;
    ENV_EXTERNAL = false;
    LEVEL_HIGHT_X = half_width;
    LEVEL_HIGHT_Y = floor_y;
    LEVEL_LOW_X = -half_width;
    LEVEL_LOW_Y = low_y;
    AMBIENT_LIGHT = 0.6f;
}

// Writes a fixture level's scene to `file`, making its folder, names the file on standard output, and
// puts the level's values back to their defaults.
inline bool save_fixture(SG& sg, const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = save_object(&sg, file.string());
    if (!ok) std::fprintf(stderr, "make_levels: can't write %s\n", file.string().c_str());
    sg_reset_level_defaults();
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}

// A fixture level of the tests written by a file tools/levels_<name>.cpp, which the build links into the
// level tool: `tool_make_levels --<option> FILE` writes it. Such a file registers its writer with one
// line at namespace scope: `static const level_generator::FixtureWriter w("--option", write_function);`.
struct FixtureWriter {
    using Write = bool (*)(const std::filesystem::path& file);
    const char* option;
    Write write;
    FixtureWriter(const char* option_name, Write writer) : option(option_name), write(writer) {
        all().push_back(this);
    }
    static std::vector<const FixtureWriter*>& all() {
        static std::vector<const FixtureWriter*> list;
        return list;
    }
    static const FixtureWriter* find(const char* option_name) {
        for (const FixtureWriter* writer : all())
            if (std::strcmp(writer->option, option_name) == 0) return writer;
        return nullptr;
    }
};

} // namespace level_generator
