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
