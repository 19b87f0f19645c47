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
// MELKA_fight1.seria (scene 201): the training arena before the commentator's booth. The guide and the
// second speaker stand at the rim; the player approaches anchor 0 and the waves wait at anchors 1 and 2.
namespace training_arena {
inline constexpr int64_t GUIDE = 0x5E7FB002;
inline constexpr int64_t SECOND_SPEAKER = 0x2669F1B7;
inline constexpr int64_t APPROACH = 0x122AE7AC;
inline constexpr int64_t WAVE_POST_1 = int64_t(0xFFFFFFFFBC27C330ull);
inline constexpr int64_t WAVE_POST_2 = int64_t(0xFFFFFFFF942B66BCull);
// Looked up and kept; nothing of the bouts uses it.
inline constexpr int64_t KEPT = int64_t(0xFFFFFFFFF1265A69ull);
// What scene 201 looks up.
inline constexpr int64_t FOUND[] = {GUIDE, SECOND_SPEAKER, APPROACH, WAVE_POST_1, WAVE_POST_2, KEPT};
} // namespace training_arena

// MELKA_pit.seria (scene 218): the night pit. The player's machine is tethered to the post; the beasts
// come out 100 from the release centre.
namespace night_pit {
// The gate, the crowd's cheers, the gong and the guards' alarm, which the scene plays.
inline constexpr const char* SOUNDS[] = {"gate_01", "crowd_medium_win_04", "gong", "crowd_arena_win_01"};
inline constexpr int64_t POST = 0x374A710D;
inline constexpr int64_t SECOND_ANCHOR = 0x1F318B28;
inline constexpr int64_t RELEASE_CENTRE = 0x499C7816;
// What scene 218 looks up.
inline constexpr int64_t FOUND[] = {POST, SECOND_ANCHOR, RELEASE_CENTRE};
} // namespace night_pit
