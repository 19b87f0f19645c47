// The objects of KELETE's levels that their scenes find by role; the campaign table's rows (kelete.cpp)
// place them under these same ids.
#pragma once

#include <cstdint>

// KELETE_yard.seria (scene 300): the yard above the rift, where the road without the companion begins. Two
// figures speak to the player while the rift's light brightens; the machines rise from the rift below.
namespace kelete_yard {
// The music of the arrival, the quiet theme under the talk, the region's loop and the vortex's roar.
inline constexpr const char* SOUNDS[] = {"interlude", "quiet_theme", "dungeon", "vortex"};
// A figure dressed as character 4, the first speaker.
inline constexpr int64_t HOST = int64_t(0xFFFFFFFFAE20435Dull);
inline constexpr int HOST_CHARACTER = 4;
inline constexpr int64_t SECOND_SPEAKER = int64_t(0xFFFFFFFFEDDCAF1Full);
inline constexpr int64_t PLAYER_START = 0x5E19B82E;
// The light over the rift, which brightens through the arrival.
inline constexpr int64_t RIFT_LIGHT = 0x07D4E424;
// The centre of the line-up of several players, and two more anchors.
inline constexpr int64_t LINE_UP_CENTRE = 0x09D250FF;
inline constexpr int64_t ANCHORS[2] = {0x08460490, int64_t(0xFFFFFFFFFF9163A1ull)};
// Looked up and kept; nothing of the scene uses it.
inline constexpr int64_t KEPT = 0x47E69DFD;
// What scene 300 looks up.
inline constexpr int64_t FOUND[] = {HOST,           SECOND_SPEAKER, PLAYER_START, RIFT_LIGHT,
                                    LINE_UP_CENTRE, ANCHORS[0],     ANCHORS[1],   KEPT};
} // namespace kelete_yard

// KELETE_rift.seria (scene 310): the shaft of three sections, one above the other, that the player climbs
// alone. Two spawn points per section; one of each pair bursts in a vortex blast now and then.
namespace kelete_rift {
inline constexpr const char* SOUNDS[] = {"dungeon", "vortex"};
inline constexpr int64_t PLAYER_START = 0x436C1ADA;
inline constexpr int64_t SPAWN_POINTS[2][2] = {{0x5AED6B45, 0x10BC6589},
                                               {int64_t(0xFFFFFFFF921F7C5Bull), 0x0A457930}};
inline constexpr int64_t ROBOT_START = 0x727CD180;
// Looked up and kept.
inline constexpr int64_t KEPT = int64_t(0xFFFFFFFF9FDD31C9ull);
// The objects that burst in the vortex blasts of sections 0 and 1: spawn points of theirs.
inline constexpr int64_t BLAST_OBJECTS[2] = {SPAWN_POINTS[0][0], SPAWN_POINTS[1][1]};
// Where the player walks at the end, at the top of the shaft.
inline constexpr int64_t WALK_TARGET = int64_t(0x611AF3A2FDBA3C9Full);
// What the machines of sections 0 and 1 go for.
inline constexpr int64_t MACHINE_TARGETS[2] = {PLAYER_START, int64_t(0xFFFFFFFFE452AD91ull)};
// The object the player's machine and the robot are put before.
inline constexpr int64_t NEIGHBOUR = int64_t(0xFFFFFFFF954244FAull);
// What scene 310 looks up.
inline constexpr int64_t FOUND[] = {
    PLAYER_START, SPAWN_POINTS[0][0], SPAWN_POINTS[0][1], SPAWN_POINTS[1][0], SPAWN_POINTS[1][1], ROBOT_START,
    KEPT,         WALK_TARGET,        MACHINE_TARGETS[1], NEIGHBOUR};
} // namespace kelete_rift

// KELETE_rift2.seria (scene 330), on the mill's layout: two vorgal vehicles below, and cannon creatures that
// roll down the mill's two ramps.
namespace kelete_rift2 {
inline constexpr const char* SOUNDS[] = {"dungeon"};
inline constexpr int64_t PLAYER_START = 0x436C1ADA;
// The vehicles' starts; the first is also where the player goes at the end.
inline constexpr int64_t VEHICLE_STARTS[2] = {0x0A457930, int64_t(0xFFFFFFFF921F7C5Bull)};
// Two more places of the mill's layout.
inline constexpr int64_t THIRD_START = 0x10BC6589;
inline constexpr int64_t THIRD_POST = 0x5AED6B45;
// The objects every cannon's body and every cannon's wheel are put before.
inline constexpr int64_t CANNON_NEIGHBOUR = 0x05B7B9AD;
inline constexpr int64_t WHEEL_NEIGHBOUR = 0x606512AF;
// The ramps' tops, where the cannons come in turn.
inline constexpr int64_t RAMP_TOPS[2] = {0x2BC08E87, int64_t(0xFFFFFFFFAC14E03Eull)};
// What the camera shows during the opening talk.
inline constexpr int64_t CAMERA_SUBJECT = int64_t(0xFFFFFFFFBEF19A0Cull);
// At most this many cannons come, and never more than two at once.
inline constexpr int MOST_CANNONS = 9, CANNONS_AT_ONCE = 2;
// What scene 330 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_START, VEHICLE_STARTS[0], VEHICLE_STARTS[1], THIRD_START,
                                    THIRD_POST,   CANNON_NEIGHBOUR,  WHEEL_NEIGHBOUR,   RAMP_TOPS[0],
                                    RAMP_TOPS[1], CAMERA_SUBJECT};
} // namespace kelete_rift2
