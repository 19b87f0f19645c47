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
