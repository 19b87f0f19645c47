// The objects of the game modes' levels that their scenes find by role; the campaign table's rows
// (modes.cpp) place them under these same ids.
#pragma once

#include "scenario/campaign/melka.h"

#include <cstdint>

// ARIA.seria and ARIA_multy.seria (scenes 170, 171): the host's arena.
namespace host_arena {
inline constexpr int64_t CAMERA = 0x07D4E424;
inline constexpr int64_t SPEAKER = 0x4207A9D1;
inline constexpr int64_t FIRST_TARGET = int64_t(0xFFFFFFFFB3EC24A0ull);
inline constexpr int64_t ENTRY_PLACES[3] = {int64_t(0xFFFFFFFFF82982DBull), 0x76FEE9AB, 0x4D7814A9};
inline constexpr int64_t SECOND_TARGET = int64_t(0xFFFFFFFFAA02F69Aull);
inline constexpr int64_t RETURN_ANCHORS[2] = {0x00F9625E97A3F060, 0x2DAA15660D67ECC1};
inline constexpr int64_t ITEM_CONTAINER = int64_t(0xFFFFFFFFC445A9FAull);
inline constexpr int64_t HOST_ENCLOSURE = 0x278C3325;
// The form for several players only.
inline constexpr int64_t THIRD_TARGET = int64_t(0xFFFFFFFFFDE522C2ull);
inline constexpr int64_t FOURTH_TARGET = int64_t(0xBDC9CFDB68B94254ull);
// What scene 170 looks up, and scene 171 (the form for several players).
inline constexpr int64_t FOUND_ALONE[] = {
    CAMERA,        SPEAKER,           FIRST_TARGET,      ENTRY_PLACES[0], ENTRY_PLACES[1], ENTRY_PLACES[2],
    SECOND_TARGET, RETURN_ANCHORS[0], RETURN_ANCHORS[1], ITEM_CONTAINER,  HOST_ENCLOSURE};
inline constexpr int64_t FOUND_TOGETHER[] = {CAMERA,          SPEAKER,         FIRST_TARGET,  ENTRY_PLACES[0],
                                             ENTRY_PLACES[1], ENTRY_PLACES[2], SECOND_TARGET, THIRD_TARGET,
                                             FOURTH_TARGET,   HOST_ENCLOSURE};
} // namespace host_arena

// ARIA2.seria and ARIA2_multy.seria (scenes 172, 173): the garden arena.
namespace garden_arena {
inline constexpr int64_t CAMERA = 0x061160E0;
inline constexpr int64_t FIRST_FIGURE = int64_t(0xFFFFFFFFE8F2EEDDull);
inline constexpr int64_t SECOND_FIGURE = int64_t(0xFFFFFFFFC74D05C7ull);
inline constexpr int64_t ENTRY_POINT = 0x41F90009;
inline constexpr int64_t FIRST_TARGET = int64_t(0x8A42599C244AB972ull);
inline constexpr int64_t SECOND_TARGET = int64_t(0xBFB8D28CB05FB4FBull);
inline constexpr int64_t MACHINES_PARENT = int64_t(0x8C8B13F68BB32A5Full);
inline constexpr int64_t RETURN_ANCHORS[5] = {int64_t(0xBF5F56E4D0E2467Cull), 0x690260CEDB944399,
                                              int64_t(0xACA47438A5D57DABull), int64_t(0xB380032C4968FBEAull),
                                              int64_t(0xF445DA8ADD06F8BAull)};
// The form for several players only.
inline constexpr int64_t THIRD_TARGET = 0x0068CB994866EB8F;
inline constexpr int64_t FOURTH_TARGET = 0x49352B448A186D27;
// What scene 172 looks up, and scene 173 (the form for several players).
inline constexpr int64_t FOUND_ALONE[] = {CAMERA,
                                          FIRST_FIGURE,
                                          SECOND_FIGURE,
                                          ENTRY_POINT,
                                          FIRST_TARGET,
                                          SECOND_TARGET,
                                          RETURN_ANCHORS[0],
                                          RETURN_ANCHORS[1],
                                          RETURN_ANCHORS[2],
                                          RETURN_ANCHORS[3],
                                          RETURN_ANCHORS[4],
                                          MACHINES_PARENT};
inline constexpr int64_t FOUND_TOGETHER[] = {CAMERA,       FIRST_FIGURE,  SECOND_FIGURE,
                                             ENTRY_POINT,  FIRST_TARGET,  SECOND_TARGET,
                                             THIRD_TARGET, FOURTH_TARGET, MACHINES_PARENT};
} // namespace garden_arena

// ARIA3.seria and ARIA3_multy.seria (scenes 174, 175): the sun's arena.
namespace sun_arena {
inline constexpr int64_t CAMERA = int64_t(0xFFFFFFFFFF82A45Cull);
inline constexpr int64_t ENTRY_POINT = 0x0F56D106;
inline constexpr int64_t FIRST_TARGET = int64_t(0xFFFFFFFFFFF67976ull);
inline constexpr int64_t SECOND_TARGET = int64_t(0xFFFFFFFFFFFA9AD2ull);
inline constexpr int64_t SUN = 0x41F90009;
// What scenes 174 and 175 look up.
inline constexpr int64_t FOUND[] = {CAMERA, ENTRY_POINT, FIRST_TARGET, SECOND_TARGET, SUN};
} // namespace sun_arena

// CHAMPION.seria (scene 113): MELKA's coin pit, where the players start at the third opponent's start,
// the grunts come in at the player's start and the first opponent's, and the champion at the marker.
namespace champion_ground {
inline constexpr int64_t START = coin_pit::OPPONENT_STARTS[2];
inline constexpr int64_t FIRST_GRUNT_SPOT = coin_pit::PLAYER_START;
inline constexpr int64_t SECOND_GRUNT_SPOT = coin_pit::OPPONENT_STARTS[0];
inline constexpr int64_t CHAMPION_SPOT = coin_pit::MARKER;
// What scene 113 looks up.
inline constexpr int64_t FOUND[] = {START, FIRST_GRUNT_SPOT, SECOND_GRUNT_SPOT, CHAMPION_SPOT};
} // namespace champion_ground

// GRIM.seria (scene 112): the hunting ground's start ring, home markers, way to the keep and spawn spots.
namespace hunting_ground {
inline constexpr int64_t START_RING = 0x607C436C;
inline constexpr int64_t HOME_MARKERS = int64_t(0xB0E9AC15CFB46E5Dull);
inline constexpr int64_t WAY_TO_KEEP = int64_t(0xB4E911733A8C08A6ull);
inline constexpr int64_t SPAWN_SPOTS[6] = {0x6A1B4FC54B95ADE1,
                                           0x08EC0B08149731E5,
                                           int64_t(0xB5C65BCC55F1C495ull),
                                           int64_t(0x8E2CC91022C04157ull),
                                           int64_t(0xFFFFFFFFFE7A11FBull),
                                           int64_t(0xFFFFFFFFDF14D756ull)};
// The worms' cry the hunt's scene plays when it ends; with the cries of the worms it hunts.
inline constexpr const char* WORM_CRY = "worm_attack_03";
inline constexpr const char* SOUNDS[] = {"worm_attack_01", "worm_attack_02", WORM_CRY,
                                         "worm_oh_01",     "worm_oh_02",     "worm_oh_03"};
// What scene 112 looks up.
inline constexpr int64_t FOUND[] = {START_RING,     HOME_MARKERS,   WAY_TO_KEEP,
                                    SPAWN_SPOTS[0], SPAWN_SPOTS[1], SPAWN_SPOTS[2],
                                    SPAWN_SPOTS[3], SPAWN_SPOTS[4], SPAWN_SPOTS[5]};
} // namespace hunting_ground

// GRIM_keep.seria (scene 114): the keep's start ring, home markers and the boss spot.
namespace hunt_keep {
inline constexpr int64_t START_RING = int64_t(0xFFFFFFFFB7AA63C6ull);
inline constexpr int64_t HOME_MARKERS = int64_t(0xFFFFFFFFFE7A11FBull);
inline constexpr int64_t BOSS_SPOT = 0x35281683;
// What scene 114 looks up (the boss spot once the boss wakes).
inline constexpr int64_t FOUND[] = {START_RING, HOME_MARKERS, BOSS_SPOT};
} // namespace hunt_keep

// HAMMERBALL.seria (scene 52): the stadium's scoreboard wheels (balls left, four of the score, four of
// the target; entry 0 the units), the players' start and the ball's spawn spot.
namespace hammerball_stadium {
inline constexpr int64_t BALLS_LEFT_DIGIT = int64_t(0xFFFFFFFFB726218Full);
inline constexpr int64_t START = int64_t(0xFFFFFFFF890A713Bull);
inline constexpr int64_t SCORE_DIGITS[4] = {0x3D2E3A34, int64_t(0xFFFFFFFF8EB8B198ull),
                                            int64_t(0xFFFFFFFFB076E395ull), 0x09BC0ACC};
inline constexpr int64_t TARGET_DIGITS[4] = {0x472AE946, 0x16C21DDA, 0x62E9F422,
                                             int64_t(0xFFFFFFFFB6E82A52ull)};
inline constexpr int64_t BALL_SPOT = int64_t(0xFFFFFFFFB11FAAADull);
// What scene 52 looks up.
inline constexpr int64_t FOUND[] = {BALLS_LEFT_DIGIT, START,
                                    SCORE_DIGITS[0],  SCORE_DIGITS[1],
                                    SCORE_DIGITS[2],  SCORE_DIGITS[3],
                                    TARGET_DIGITS[0], TARGET_DIGITS[1],
                                    TARGET_DIGITS[2], TARGET_DIGITS[3],
                                    BALL_SPOT};
} // namespace hammerball_stadium

// HAMMERBALL_MULTY.seria (scene 53) and KADISH_hammerball.seria: the team field.
namespace hammerball_field {
inline constexpr int64_t LINE_UP_CIRCLE = 0x38155711;
inline constexpr int64_t BALL_SPOT = int64_t(0xFFFFFFFF93D7F172ull);
inline constexpr int64_t ANNOUNCER = int64_t(0xFFFFFFFF88E745AEull);
inline constexpr int64_t HAMMER_PLACE = 0x06D190C9;
inline constexpr int64_t LAYER_MARK = int64_t(0xFFFFFFFFB50DFE5Full);
inline constexpr int64_t LEFT_HANGER = int64_t(0xFFFFFFFF98AAE546ull);
inline constexpr int64_t RIGHT_HANGER = int64_t(0xFFFFFFFFE58388D3ull);
inline constexpr int64_t UNUSED_MARK = int64_t(0xFFFFFFFF94DCEEC9ull);
inline constexpr int64_t RALLY_TARGET = int64_t(0xFFFFFFFFC2E1A295ull);
inline constexpr int64_t TEAM_A_DIGITS[2] = {0x1253E7D4, 0x1E62A012};
inline constexpr int64_t TEAM_B_DIGITS[2] = {int64_t(0xFFFFFFFFD969BEBBull), int64_t(0xFFFFFFFFA653227Eull)};
// What scene 53 looks up.
inline constexpr int64_t FOUND[] = {LINE_UP_CIRCLE,  BALL_SPOT,        ANNOUNCER,        HAMMER_PLACE,
                                    LAYER_MARK,      LEFT_HANGER,      RIGHT_HANGER,     UNUSED_MARK,
                                    RALLY_TARGET,    TEAM_A_DIGITS[0], TEAM_A_DIGITS[1], TEAM_B_DIGITS[0],
                                    TEAM_B_DIGITS[1]};
} // namespace hammerball_field

// supply.seria (scene 400): the supply stop between stages, where the camera and the player's machine
// stand at the shop spot while the shop is open.
namespace supply_stop {
inline constexpr int64_t SHOP_SPOT = 0x7D4E424;
// What scene 400 looks up.
inline constexpr int64_t FOUND[] = {SHOP_SPOT};
} // namespace supply_stop
