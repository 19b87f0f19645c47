// The objects of MELKA's levels that their scenes find by role; the campaign table's rows (melka.cpp)
// place them under these same ids.
#pragma once

#include <cstdint>

// MELKA_training_humid.seria (scene 214): the dusk terrace of the interlude: two speakers and the spot the
// camera watches and the first speaker walks to.
namespace melka_dusk {
// The music of the first visit and the quiet theme under the talk, which the scene plays.
inline constexpr const char* FIRST_MUSIC = "interlude";
inline constexpr const char* QUIET_MUSIC = "quiet_theme";
inline constexpr const char* SOUNDS[] = {FIRST_MUSIC, QUIET_MUSIC};
inline constexpr int64_t FIRST_SPEAKER = int64_t(0xFFFFFFFF89EED4C0ull);
// A figure dressed as the pit master in the second visit.
inline constexpr int64_t SECOND_SPEAKER = 0x1DA0B377;
inline constexpr int64_t CAMERA_SPOT = int64_t(0xFFFFFFFF9C516393ull);
// What scene 214 looks up.
inline constexpr int64_t FOUND[] = {FIRST_SPEAKER, CAMERA_SPOT, SECOND_SPEAKER};
} // namespace melka_dusk

// MELKA_assault5_humid.seria (scene 219): the night copy of the siege, where the player leaves MELKA with
// the guide: the camera's spot, also the player's start (the siege's second anchor), and the guide.
namespace melka_departure {
inline constexpr int64_t CAMERA_SPOT = int64_t(0xFFFFFFFFFFC62F68ull);
inline constexpr int64_t GUIDE = int64_t(0xFFFFFFFF953158B7ull);
// What scene 219 looks up.
inline constexpr int64_t FOUND[] = {CAMERA_SPOT, GUIDE};
} // namespace melka_departure
