// The objects of MELKA's levels that their scenes find by role; the campaign table's rows (melka.cpp)
// place them under these same ids.
#pragma once

#include <cstdint>

// MELKA_pit2.seria (scene 220): the wide pit of the endurance bout and the scum bout, with the pit master
// and the host on a gallery.
namespace pit_bouts {
// Anchor 0: the camera's start, the champion's start and where he waits, the line-up's centre.
inline constexpr int64_t CENTRE = 0x4A01CA7D;
// Anchor 1: the player's start, which the machine is drawn back to.
inline constexpr int64_t PLAYER_START = int64_t(0xFFFFFFFF93A5F311ull);
// Anchor 2: the scum's start in the second bout.
inline constexpr int64_t SCUM_START = int64_t(0xCCD6CBE9A4A41B42ull);
// The post the player's machine is tethered to in the endurance bout.
inline constexpr int64_t POST = 0x254B8A10;
// Where an opponent who leaves the arena is put back.
inline constexpr int64_t RETURN_POINTS[2] = {int64_t(0xECE40E53BEDB2157ull), int64_t(0x97C7578DB68111A8ull)};
inline constexpr int64_t PIT_MASTER = 0x41661541;
inline constexpr int64_t HOST = 0x3B018038;
inline constexpr int PIT_MASTER_CHARACTER = 28, HOST_CHARACTER = 7, CHAMPION_CHARACTER = 29;
// What scene 220 looks up.
inline constexpr int64_t FOUND[] = {CENTRE,           PLAYER_START,     SCUM_START, POST,
                                    RETURN_POINTS[0], RETURN_POINTS[1], PIT_MASTER, HOST};
} // namespace pit_bouts

// MELKA_pit3.seria (scene 221): the coin pit, where the champion is fought too. The main road's champion
// ground (CHAMPION.seria) is this pit; its scene finds four of these places under other roles.
namespace coin_pit {
// Anchors 0 to 2: the opponents' starts, the champion's at anchor 0.
inline constexpr int64_t OPPONENT_STARTS[3] = {int64_t(0xFFFFFFFF9C1AFC5Eull), int64_t(0xFFFFFFFFE3FD3597ull),
                                               int64_t(0xFFFFFFFF998D4184ull)};
// Anchor 3: the camera's start, the player's start, which the machine is drawn back to.
inline constexpr int64_t PLAYER_START = 0x44C02EA9;
// An object of the pit the scene only keeps.
inline constexpr int64_t MARKER = int64_t(0xFFFFFFFF96919834ull);
inline constexpr int64_t PIT_MASTER = 0x212B3CF8;
// The post the player's machine is tethered to in the coin fight.
inline constexpr int64_t POST = int64_t(0xFFFFFFFFB7150546ull);
inline constexpr int PIT_MASTER_CHARACTER = 28, CHAMPION_CHARACTER = 29;
// The half-time signal of the coin fight: a chime and the crowd's cheer, which the scene plays.
inline constexpr const char* CHIME = "windchime_01";
inline constexpr const char* CHEER = "crowd_medium_win_04";
inline constexpr const char* SOUNDS[] = {CHIME, CHEER};
// What scene 221 looks up.
inline constexpr int64_t FOUND[] = {
    OPPONENT_STARTS[0], OPPONENT_STARTS[1], OPPONENT_STARTS[2], PLAYER_START, MARKER, PIT_MASTER, POST};
} // namespace coin_pit
