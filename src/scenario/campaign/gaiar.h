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
