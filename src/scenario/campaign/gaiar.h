// The objects of GAIAR's levels that their scenes find by role; the campaign table's rows (gaiar.cpp)
// place them under these same ids.
#pragma once

#include <cstdint>

// GAIAR_burned.seria (scene 11): the town picture that slides past, and the spots of the pilot, the
// survivor and the guard.
namespace burned_town {
// The music of the talk in front of the town, which the scene plays.
inline constexpr const char* MUSIC = "burned";
inline constexpr const char* SOUNDS[] = {MUSIC};
inline constexpr int64_t TOWN = int64_t(0xFFFFFFFFB86D41D0ull);
inline constexpr int64_t PILOT_SPOT = int64_t(0xFFFFFFFFE3795642ull);
inline constexpr int64_t SURVIVOR_SPOT = 0x49E8E315;
inline constexpr int64_t GUARD_SPOT = 0x384534FD;
// What scene 11 looks up.
inline constexpr int64_t FOUND[] = {TOWN, PILOT_SPOT, SURVIVOR_SPOT, GUARD_SPOT};
} // namespace burned_town

// GAIAR_caravan.seria (scene 501): the caravan forms to the left of place 0 and makes for its goal; two
// more places stand along the road.
namespace caravan_road {
inline constexpr int64_t START = int64_t(0xFFFFFFFFF65306D9ull);
inline constexpr int64_t GOAL = int64_t(0xFFFFFFFFAB29EDDAull);
inline constexpr int64_t ROAD_PLACE_2 = 0x1D4235F8;
inline constexpr int64_t ROAD_PLACE_3 = 0x24739C33;
// What scene 501 looks up.
inline constexpr int64_t FOUND[] = {START, GOAL, ROAD_PLACE_2, ROAD_PLACE_3};
} // namespace caravan_road

// GAIAR_invasion.seria (scene 205): the burned post on its hill. Places 1 and 2 are the night plain's
// (GAIAR_sophit) under the same ids.
namespace burned_post {
// The horn that opens the defence and closes it, which the scene plays.
inline constexpr const char* SOUNDS[] = {"horn_01"};
inline constexpr int64_t RING_CENTRE = 0x5E9CC4DA;
inline constexpr int64_t PLACE_1 = 0x1A80F7F2;
inline constexpr int64_t POST = int64_t(0xFFFFFFFFDA8C598Full);
inline constexpr int64_t SECOND_ALLY_START = int64_t(0xFFFFFFFF9559A28Dull);
inline constexpr int64_t COMPANION_START = int64_t(0xFFFFFFFF8BA1EA91ull);
inline constexpr int64_t THIRD_ALLY_START = 0x10E416F4;
inline constexpr int64_t NEWCOMER_POSTS[3] = {0x41316A32, 0x0BD213B4, int64_t(0xFFFFFFFFA48DBA70ull)};
inline constexpr int64_t SIDE_POSTS[2] = {int64_t(0xFFFFFFFFF7A36512ull), int64_t(0xFFFFFFFF917693DEull)};
// What scene 205 looks up.
inline constexpr int64_t FOUND[] = {RING_CENTRE,       PLACE_1,           POST,
                                    SECOND_ALLY_START, COMPANION_START,   THIRD_ALLY_START,
                                    NEWCOMER_POSTS[0], NEWCOMER_POSTS[1], NEWCOMER_POSTS[2],
                                    SIDE_POSTS[0],     SIDE_POSTS[1]};
} // namespace burned_post

// GAIAR_bay.seria (scene 500): four worms at their posts with a cart each, the saws' way in and the
// structure that falls at the end. The player's start is also the third worm's post.
namespace carts_bay {
// The battle's noise over the bay, which the scene plays.
inline constexpr const char* SOUNDS[] = {"crowd_battle"};
inline constexpr int64_t PLAYER_START = int64_t(0xFFFFFFFFEF8F63BEull);
inline constexpr int64_t SAW_ENTRY = int64_t(0xFFFFFFFFBB0A677Bull);
inline constexpr int64_t WORM_STARTS[4] = {int64_t(0xFFFFFFFFDB0B5B86ull), int64_t(0xFFFFFFFFA5E99956ull),
                                           int64_t(0xFFFFFFFF91234DE3ull), int64_t(0xFFFFFFFFB05AF214ull)};
inline constexpr int64_t FALLING_STRUCTURE = 0x679516B7;
inline constexpr int64_t WORM_POSTS[4] = {int64_t(0xFFFFFFFFAD63602Full), int64_t(0xFFFFFFFFB8BF6655ull),
                                          PLAYER_START, int64_t(0xFFFFFFFFC115FE66ull)};
inline constexpr int64_t CARTS[4] = {0x15F9F5C8, int64_t(0xFFFFFFFFCF895158ull),
                                     int64_t(0xFFFFFFFFE96A7634ull), 0x4B7A6610};
// What scene 500 looks up (the player's start once, though it is also a post).
inline constexpr int64_t FOUND[] = {PLAYER_START,   SAW_ENTRY,      WORM_STARTS[0],    WORM_STARTS[1],
                                    WORM_STARTS[2], WORM_STARTS[3], FALLING_STRUCTURE, WORM_POSTS[0],
                                    WORM_POSTS[1],  WORM_POSTS[3],  CARTS[0],          CARTS[1],
                                    CARTS[2],       CARTS[3]};
} // namespace carts_bay
// GAIAR_escort.seria (scene 204): the companion's and the player's posts, the place where the rider and
// the worm start, and the worm's goal, far along the plain.
namespace worm_escort {
inline constexpr int64_t COMPANION_POST = int64_t(0xFFFFFFFF93CDD47Bull);
inline constexpr int64_t PLAYER_POST = 0x4FDA3495;
inline constexpr int64_t WORM_START = int64_t(0xFFFFFFFFA665AF1Full);
inline constexpr int64_t GOAL = 0x5FD74D0F;
// What scene 204 looks up.
inline constexpr int64_t FOUND[] = {COMPANION_POST, PLAYER_POST, WORM_START, GOAL};
} // namespace worm_escort

// GAIAR_sophit.seria (scene 207): where worm and rider are made, the worm's first destination, the
// player's two starts, the three figures who talk as the worm sets out and two speaking objects.
namespace night_plain {
// The music of the figures' talk, which the scene plays.
inline constexpr const char* MUSIC = "quiet_theme";
inline constexpr const char* SOUNDS[] = {MUSIC};
inline constexpr int64_t WORM_PLACE = int64_t(0xFFFFFFFFDCF7038Dull);
inline constexpr int64_t FIRST_DESTINATION = 0x1A80F7F2;
inline constexpr int64_t PLAYER_START = int64_t(0xFFFFFFFFDA8C598Full);
inline constexpr int64_t FIGHT_START = 0x014D707F;
inline constexpr int64_t FIGURE_0 = 0x3EA79582;
inline constexpr int64_t FIGURE_1 = int64_t(0xFFFFFFFFC8FB0924ull);
inline constexpr int64_t FIGURE_2 = 0x11F65AB8;
inline constexpr int64_t SPEAKER_3 = 0x19BB11F8;
inline constexpr int64_t SPEAKER_4 = int64_t(0xFFFFFFFFF9D692B4ull);
// What scene 207 looks up.
inline constexpr int64_t FOUND[] = {WORM_PLACE, FIRST_DESTINATION, PLAYER_START, FIGHT_START, FIGURE_0,
                                    FIGURE_1,   FIGURE_2,          SPEAKER_3,    SPEAKER_4};
} // namespace night_plain

// GAIAR_saiady.seria (scene 202): the duel ground. The player's place, an object looked up and kept,
// four anchors the strays are sent back to, the posts of the duellists and of the master in a row, the
// player's post while the raiders talk, and the raiders' three posts.
namespace duel_ground {
// The quiet music of the talk before the first duel, which the scene plays; the horn opens the raid.
inline constexpr const char* MUSIC = "quiet_theme";
inline constexpr const char* HORN = "horn_01";
inline constexpr const char* SOUNDS[] = {MUSIC, HORN};
inline constexpr int64_t PLACE_0 = 0x3A3D5198;
inline constexpr int64_t KEPT = int64_t(0xFFFFFFFF8EC3EF83ull);
inline constexpr int64_t ANCHORS[] = {0x46A54A34A470368B, 0x2EC8A8444F08497B, int64_t(0xB123E9D1E8BFB0CBull),
                                      int64_t(0x8E0AF5380D397F72ull)};
// The post of the one duellist of the first visit, the fifth of the tournament.
inline constexpr int64_t SCUM_POST = 0x2D63A379;
inline constexpr int64_t MASTER_POST = int64_t(0xFFFFFFFF8C8CBCBFull);
inline constexpr int64_t COPTER_POSTS[] = {int64_t(0xFFFFFFFFF35352D3ull), int64_t(0xFFFFFFFF8F4496C2ull),
                                           0x17A4B397};
inline constexpr int64_t FOURTH_POST = 0x17F4269C;
inline constexpr int64_t PLAYER_RAID_POST = int64_t(0xDA2525A0CF50B6E8ull);
inline constexpr int64_t RAID_POSTS[] = {0x1518AB86, int64_t(0xFFFFFFFFCD4C0C07ull), 0x5F9B0828};
// What scene 202 looks up (the tournament's visit looks up all of them).
inline constexpr int64_t FOUND[] = {
    PLACE_0,          KEPT,          ANCHORS[0],      ANCHORS[1],      ANCHORS[2],      ANCHORS[3],
    SCUM_POST,        MASTER_POST,   COPTER_POSTS[0], COPTER_POSTS[1], COPTER_POSTS[2], FOURTH_POST,
    PLAYER_RAID_POST, RAID_POSTS[0], RAID_POSTS[1],   RAID_POSTS[2]};
} // namespace duel_ground
// GAIAR_training.seria (scene 206): the meadow the campaign visits three times: the player's place at the
// centre, the companion's two starts, the point it flies off to, and the two figures.
namespace gaiar_training {
// The music of the first visit and the quiet theme of the later ones, which the scene plays.
inline constexpr const char* FIRST_MUSIC = "interlude";
inline constexpr const char* QUIET_MUSIC = "quiet_theme";
inline constexpr const char* SOUNDS[] = {FIRST_MUSIC, QUIET_MUSIC};
// Camera start, the player's start and the point the player keeps to.
inline constexpr int64_t CENTRE = 0x3939F6AF;
// The companion's start in the first and third visits.
inline constexpr int64_t COMPANION_START = int64_t(0xFFFFFFFFFBC34845ull);
// The companion's start in the second visit and where the companions' orders send it.
inline constexpr int64_t RING = int64_t(0xFFFFFFFF9ADBEAB5ull);
// Where the companion flies off to in the third visit.
inline constexpr int64_t FLY_OFF = int64_t(0xFFFFFFFFFA20375Cull);
// The figures: the mentor (character 6) and the second figure (character 1).
inline constexpr int64_t MENTOR = 0x21466D10;
inline constexpr int64_t SECOND_FIGURE = int64_t(0xFFFFFFFFA933D92Bull);
// What scene 206 looks up.
inline constexpr int64_t FOUND[] = {CENTRE, COMPANION_START, RING, FLY_OFF, MENTOR, SECOND_FIGURE};
} // namespace gaiar_training

// GAIAR_post.seria (scene 203): the shaft of the worm waves: an upper chamber (part 0) with its anchor,
// its wall hole and the companion's post, and a lower one (part 1) with its anchor, four rim holes and the
// parent the machines and worms are put before.
namespace gaiar_post {
inline constexpr int64_t UPPER_ANCHOR = 0x607C436C;
inline constexpr int64_t UPPER_HOLE = 0x45ED23DC;
inline constexpr int64_t LOWER_ANCHOR = int64_t(0xFFFFFFFFB7AA63C6ull);
inline constexpr int64_t COMPANION_POST = 0x00B284A1;
inline constexpr int64_t UPPER_START = int64_t(0xFFFFFFFFFB515D1Dull);
inline constexpr int64_t LOWER_START = int64_t(0xFFFFFFFFF8D7C100ull);
inline constexpr int64_t LOWER_HOLES[] = {int64_t(0xFFFFFFFF8BAD1B0Full), int64_t(0xFFFFFFFFBD1E3801ull),
                                          int64_t(0xFFFFFFFFDF14D756ull), int64_t(0xFFFFFFFF8BC252D3ull)};
inline constexpr int64_t LOWER_PARENT = 0x005D2B9E;
// The ids part 1 alone looks up.
inline constexpr int64_t LOWER_ONLY[] = {LOWER_START,    LOWER_HOLES[0], LOWER_HOLES[1],
                                         LOWER_HOLES[2], LOWER_HOLES[3], LOWER_PARENT};
// What scene 203 looks up (its part 0 the first seven, its part 1 the places and the lower ones).
inline constexpr int64_t FOUND[] = {UPPER_ANCHOR,   UPPER_HOLE,     LOWER_ANCHOR,   COMPANION_POST,
                                    UPPER_START,    LOWER_START,    LOWER_HOLES[0], LOWER_HOLES[1],
                                    LOWER_HOLES[2], LOWER_HOLES[3], LOWER_PARENT};
} // namespace gaiar_post
