// The objects of KELETE's levels that their scenes find by role; the campaign table's rows (kelete.cpp)
// place them under these same ids.
#pragma once

#include <cstdint>

// ---- The companion's road: the tunnel, the smog climb, the factory and the mill's robots ----

// KELETE_entrance.seria (scene 353): the tunnel. The player's side starts at the left; the vorgal
// machines come from the right; the two reinforcement points lie at the tunnel's ends.
namespace kelete_entrance {
inline constexpr const char* SOUNDS[] = {"interlude", "horn_01"};
inline constexpr int64_t PLAYER_START = 0x03469950;
inline constexpr int64_t COMPANION_START = 0x10AB496D;
inline constexpr int64_t FIRST_KNIGHT_START = 0x588F948D;
inline constexpr int64_t SECOND_KNIGHT_START = 0x59D54DC2;
inline constexpr int64_t REINFORCEMENT_A = int64_t(0xFFFFFFFF88E08CB0ull);
inline constexpr int64_t REINFORCEMENT_B = int64_t(0xFFFFFFFFAAE69D2Bull);
// Where machines that leave the arena are sent back to.
inline constexpr int64_t RALLY_POINT = 0x5CF80F69;
// The flee point of the computer pilots; the scene only pairs its fighters with it.
inline constexpr int64_t FLEE_POINT = 100;
inline constexpr int64_t MEETING_POINT = int64_t(0x6E28FE4BD33A5C44ull);
// The places of the player's side, in the order the fighters are paired with them.
inline constexpr int64_t PLACES[] = {PLAYER_START,        COMPANION_START, FIRST_KNIGHT_START,
                                     SECOND_KNIGHT_START, REINFORCEMENT_A, REINFORCEMENT_B,
                                     RALLY_POINT,         FLEE_POINT,      MEETING_POINT};
// The starts of the enemy machines: the first-wave machine first.
inline constexpr int64_t MACHINE_STARTS[] = {int64_t(0xFFFFFFFFB2035A7Full), int64_t(0xFFFFFFFFBEE3DB0Dull),
                                             int64_t(0xFFFFFFFFCA57E11Full)};
// What scene 353 looks up.
inline constexpr int64_t FOUND[] = {PLACES[0], PLACES[1],         PLACES[2],         PLACES[3],
                                    PLACES[4], PLACES[5],         PLACES[6],         PLACES[7],
                                    PLACES[8], MACHINE_STARTS[0], MACHINE_STARTS[1], MACHINE_STARTS[2]};
} // namespace kelete_entrance

// KELETE_tunnel.seria (scene 352): the smog climb of three sections: the first at the bottom right, the
// second to its left, the third above the second.
namespace kelete_tunnel {
inline constexpr int64_t PLAYER_START = 0x2784DB87;
inline constexpr int64_t COMPANION_START = 0x126E5944;
// Each section's two spawn points, A then B; the second section's B is the smog source, the third's A
// the player's walk target at the end.
inline constexpr int64_t SPAWN_POINTS[3][2] = {{0x0A65F39E, 0x6E5F9957},
                                               {int64_t(0xFFFFFFFFEB3A114Eull), 0x4F374DE9},
                                               {0x0F5F7A29, int64_t(0xFFFFFFFFB1B43DF8ull)}};
inline constexpr int64_t SMOG_SOURCE = SPAWN_POINTS[1][1];
inline constexpr int64_t WALK_TARGET = SPAWN_POINTS[2][0];
// The copters' target in each section; the third is the companion's goal.
inline constexpr int64_t TARGETS[3] = {0x3887DE63, 0x252D20AA, int64_t(0xFFFFFFFFDA6FDCD0ull)};
// The object the player, the companion and the copters are put next to in the world layer.
inline constexpr int64_t NEIGHBOUR = int64_t(0xFFFFFFFF900C5BB5ull);
// What scene 352 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_START,       COMPANION_START,    SPAWN_POINTS[0][0],
                                    SPAWN_POINTS[0][1], SPAWN_POINTS[1][0], SPAWN_POINTS[1][1],
                                    SPAWN_POINTS[2][0], SPAWN_POINTS[2][1], TARGETS[0],
                                    TARGETS[1],         TARGETS[2],         NEIGHBOUR};
} // namespace kelete_tunnel

// KELETE_firewall.seria (scene 351): the factory floor: the posts of the player, the companion and the
// boss malefik, and where the last stream comes in.
namespace kelete_firewall {
inline constexpr const char* SOUNDS[] = {"bombomet", "shashka"};
inline constexpr int64_t PLAYER_POST = 0x4B0576C4;
inline constexpr int64_t COMPANION_POST = int64_t(0xFFFFFFFFD5C01BBEull);
inline constexpr int64_t BOSS_POST = int64_t(0xFFFFFFFF9971A782ull);
inline constexpr int64_t STREAM_START = int64_t(0xFFFFFFFFEECEB5E7ull);
inline constexpr int64_t NEIGHBOUR = 0x0226A393;
// Where the oil can of the boss's end blows up.
inline constexpr float BLAST_X = 169, BLAST_Y = -709;
// What scene 351 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_POST, COMPANION_POST, BOSS_POST, STREAM_START, NEIGHBOUR};
} // namespace kelete_firewall

// KELETE_fabrica.seria (scene 340), on the mill's layout: the starts of the player and the three cyclon
// robots, the third robot's post, the two ramp tops the cannon creatures roll down from and the spot the
// camera shows during the talk.
namespace kelete_fabrica {
inline constexpr const char* SOUNDS[] = {"dungeon"};
inline constexpr int64_t PLAYER_START = 0x436C1ADA;
// The first robot's start; the player's place at the end.
inline constexpr int64_t FIRST_ROBOT_START = 0x0A457930;
// The second robot's start and its post in the fight.
inline constexpr int64_t SECOND_ROBOT_START = int64_t(0xFFFFFFFF921F7C5Bull);
inline constexpr int64_t THIRD_ROBOT_START = 0x10BC6589;
inline constexpr int64_t THIRD_ROBOT_POST = 0x5AED6B45;
// The objects every cannon body and every cannon wheel are put before in the world layer.
inline constexpr int64_t CANNON_NEIGHBOUR = 0x05B7B9AD;
inline constexpr int64_t WHEEL_NEIGHBOUR = 0x606512AF;
inline constexpr int64_t RAMP_TOPS[2] = {0x2BC08E87, int64_t(0xFFFFFFFFAC14E03Eull)};
inline constexpr int64_t CAMERA_SPOT = int64_t(0xFFFFFFFFBEF19A0Cull);
inline constexpr int64_t PLACES[] = {PLAYER_START,      FIRST_ROBOT_START, SECOND_ROBOT_START,
                                     THIRD_ROBOT_START, THIRD_ROBOT_POST,  CANNON_NEIGHBOUR,
                                     WHEEL_NEIGHBOUR};
// What scene 340 looks up.
inline constexpr int64_t FOUND[] = {PLACES[0], PLACES[1], PLACES[2],    PLACES[3],    PLACES[4],
                                    PLACES[5], PLACES[6], RAMP_TOPS[0], RAMP_TOPS[1], CAMERA_SPOT};
} // namespace kelete_fabrica
