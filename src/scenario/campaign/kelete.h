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

// ---- after the two roads meet: the mill, the gate, the gears, the last stand, the finale, the titles ----

// KELETE_mill.seria (scene 315): the duel at the gate against the black wheeled robot.
namespace kelete_mill {
inline constexpr const char* SOUNDS[] = {"dungeon"};
inline constexpr int64_t PLAYER_START = 0x436C1ADA;
inline constexpr int64_t ROBOT_START = int64_t(0xFFFFFFFFBEF19A0Cull);
// What scene 315 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_START, ROBOT_START};
} // namespace kelete_mill

// KELETE_gate.seria (scene 320): the clockwork: the clock and the second wheel, the gate that rises, the
// key body that carries the vortex stone, the machines' host and their two spawn points.
namespace kelete_gate {
inline constexpr const char* SOUNDS[] = {"gate_01", "vortex"};
inline constexpr int64_t PLAYER_START = int64_t(0xFFFFFFFF97614355ull);
inline constexpr int64_t COMPANION_START = 0x1A1AE1AD;
inline constexpr int64_t SPAWN_A = int64_t(0xFFFFFFFFCAFC405Eull);
inline constexpr int64_t SPAWN_B = int64_t(0xFFFFFFFFC631288Aull);
inline constexpr int64_t CLOCK = 0x5DF2C592;
inline constexpr int64_t HOST = int64_t(0xFFFFFFFFA345DAE0ull);
// Looked up and kept; nothing of the clockwork uses it.
inline constexpr int64_t KEPT = int64_t(0x9991DAE0EA870CBFull);
inline constexpr int64_t GATE = 0x537DB31066B3F3CA;
inline constexpr int64_t SECOND_WHEEL = 0x3CDED7E3E1796DA1;
inline constexpr int64_t NEIGHBOUR = int64_t(0xBC4275B111F7B18Eull);
inline constexpr int64_t KEY = int64_t(0xFFFFFFFFD4A54699ull);
inline constexpr int64_t LOOKED_UP[2] = {0x31BCA23F, 0x6FAD5C29};
// What scene 320 looks up.
inline constexpr int64_t FOUND[] = {
    PLAYER_START, COMPANION_START, SPAWN_A,   SPAWN_B, CLOCK,        HOST,        KEPT,
    GATE,         SECOND_WHEEL,    NEIGHBOUR, KEY,     LOOKED_UP[0], LOOKED_UP[1]};
} // namespace kelete_gate

// KELETE_clock2.seria (scene 345): the stand among three turning gears with their side plates.
namespace kelete_gears {
inline constexpr int64_t PLAYER_START = 0x16A97F36;
inline constexpr int64_t GEARS[3] = {int64_t(0xFFFFFFFFA85D5DC3ull), int64_t(0xFFFFFFFF9CCD5B92ull),
                                     int64_t(0xFFFFFFFFF8AF1943ull)};
inline constexpr int64_t PLATE_ANCHOR = 0x3E00FF34;
inline constexpr int64_t SPAWN_A = 0x62ACC552;
inline constexpr int64_t SPAWN_B = 0x3A3981EF;
inline constexpr int64_t COMPANION_START = 0x1123E864;
// What scene 345 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_START, GEARS[0], GEARS[1], GEARS[2],
                                    PLATE_ANCHOR, SPAWN_A,  SPAWN_B,  COMPANION_START};
} // namespace kelete_gears

// KELETE_clock3.seria (scene 346): the last stand on a turning world: the posts of the player and the
// companion (where every enemy makes for), three turning bodies and the draw-order neighbour.
namespace kelete_last_stand {
inline constexpr const char* SOUNDS[] = {"wind_02", "vortex"};
inline constexpr int64_t PLAYER_POST = int64_t(0xFFFFFFFFCD741F8Dull);
inline constexpr int64_t COMPANION_POST = 0x6FBB76C1;
inline constexpr int64_t TURNING[3] = {int64_t(0xFFFFFFFF97266E81ull), int64_t(0xFFFFFFFFD3E846C1ull),
                                       0x40CE7C3E};
inline constexpr int64_t NEIGHBOUR = int64_t(0xFFFFFFFFA1F7A933ull);
// What scene 346 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_POST, COMPANION_POST, TURNING[0],
                                    TURNING[1],  TURNING[2],     NEIGHBOUR};
} // namespace kelete_last_stand

// KELETE_finitae.seria (scene 350): the finale: the player's two starts and the boss's post.
namespace kelete_finale {
inline constexpr const char* SOUNDS[] = {"dungeon", "seraphim"};
// Where the player starts on the first visit.
inline constexpr int64_t FIRST_START = 0x764DEA77;
inline constexpr int64_t BOSS_POST = int64_t(0xFFFFFFFFBCCD327Eull);
// Where the player starts on a later visit, and where it is sent at first.
inline constexpr int64_t LATER_START = 0x4B46D89A;
// What scene 350 looks up.
inline constexpr int64_t FOUND[] = {FIRST_START, BOSS_POST, LATER_START};
} // namespace kelete_finale

// TITRI1.seria (scene 360) looks up nothing: the player's own machine hovers at the origin.
namespace end_titles {
inline constexpr const char* SOUNDS[] = {"march_finitae", "dungeon"};
} // namespace end_titles

// TITRI2.seria (scene 361): the titles of the peaceful ending: a speaker, a figure dressed as character 4,
// and where the three machines appear.
namespace end_titles_peace {
inline constexpr const char* SOUNDS[] = {"march_finitae"};
inline constexpr int64_t FIRST_SPEAKER = int64_t(0xFFFFFFFFC79D2DA7ull);
inline constexpr int64_t SECOND_SPEAKER = int64_t(0xFFFFFFFFE41C88A7ull);
inline constexpr int SECOND_SPEAKER_CHARACTER = 4;
inline constexpr int64_t MACHINES_START = int64_t(0xFFFFFFFFABDBB2AFull);
// What scene 361 looks up.
inline constexpr int64_t FOUND[] = {FIRST_SPEAKER, SECOND_SPEAKER, MACHINES_START};
} // namespace end_titles_peace
