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

// GAIAR_training.seria (scene 206): the meadow the campaign visits three times: the player's place at the
// centre, the companion's two starts, the point it flies off to, and the two figures.
namespace gaiar_training {
// The music of the first visit and the quiet theme of the later ones, which the scene plays.
inline constexpr const char* FIRST_MUSIC = "interlude";
inline constexpr const char* QUIET_MUSIC = "quiet_theme";
inline constexpr const char* SOUNDS[] = {FIRST_MUSIC, QUIET_MUSIC};
// Camera start, the player's start and the point the player keeps to.
inline constexpr int64_t CENTRE = 0x3939F6AF;
// The companion's start in the first and third visits.
inline constexpr int64_t COMPANION_START = int64_t(0xFFFFFFFFFBC34845ull);
// The companion's start in the second visit and where the companions' orders send it.
inline constexpr int64_t RING = int64_t(0xFFFFFFFF9ADBEAB5ull);
// Where the companion flies off to in the third visit.
inline constexpr int64_t FLY_OFF = int64_t(0xFFFFFFFFFA20375Cull);
// The figures: the mentor (character 6) and the second figure (character 1).
inline constexpr int64_t MENTOR = 0x21466D10;
inline constexpr int64_t SECOND_FIGURE = int64_t(0xFFFFFFFFA933D92Bull);
// What scene 206 looks up.
inline constexpr int64_t FOUND[] = {CENTRE, COMPANION_START, RING, FLY_OFF, MENTOR, SECOND_FIGURE};
} // namespace gaiar_training

// GAIAR_post.seria (scene 203): the shaft of the worm waves: an upper chamber (part 0) with its anchor,
// its wall hole and the companion's post, and a lower one (part 1) with its anchor, four rim holes and the
// parent the machines and worms are put before.
namespace gaiar_post {
inline constexpr int64_t UPPER_ANCHOR = 0x607C436C;
inline constexpr int64_t UPPER_HOLE = 0x45ED23DC;
inline constexpr int64_t LOWER_ANCHOR = int64_t(0xFFFFFFFFB7AA63C6ull);
inline constexpr int64_t COMPANION_POST = 0x00B284A1;
inline constexpr int64_t UPPER_START = int64_t(0xFFFFFFFFFB515D1Dull);
inline constexpr int64_t LOWER_START = int64_t(0xFFFFFFFFF8D7C100ull);
inline constexpr int64_t LOWER_HOLES[] = {int64_t(0xFFFFFFFF8BAD1B0Full), int64_t(0xFFFFFFFFBD1E3801ull),
                                          int64_t(0xFFFFFFFFDF14D756ull), int64_t(0xFFFFFFFF8BC252D3ull)};
inline constexpr int64_t LOWER_PARENT = 0x005D2B9E;
// The ids part 1 alone looks up.
inline constexpr int64_t LOWER_ONLY[] = {LOWER_START,    LOWER_HOLES[0], LOWER_HOLES[1],
                                         LOWER_HOLES[2], LOWER_HOLES[3], LOWER_PARENT};
// What scene 203 looks up (its part 0 the first seven, its part 1 the places and the lower ones).
inline constexpr int64_t FOUND[] = {UPPER_ANCHOR,   UPPER_HOLE,     LOWER_ANCHOR,   COMPANION_POST,
                                    UPPER_START,    LOWER_START,    LOWER_HOLES[0], LOWER_HOLES[1],
                                    LOWER_HOLES[2], LOWER_HOLES[3], LOWER_PARENT};
} // namespace gaiar_post
