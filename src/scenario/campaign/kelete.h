// The objects of KELETE's levels that their scenes find by role; the campaign table's rows (kelete.cpp)
// place them under these same ids.
#pragma once

#include <cstdint>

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
