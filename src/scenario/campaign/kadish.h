// The objects of KADISH's levels that their scenes find by role; the campaign table's rows (kadish.cpp)
// place them under these same ids.
#pragma once

#include "scenario/campaign/modes.h"

#include <cstdint>

// KADISH_hammerball.seria (scene 245): the series' field, laid out as the mode's team field.
namespace kadish_hammerball {
inline constexpr const int64_t (&FOUND)[13] = hammerball_field::FOUND;
} // namespace kadish_hammerball

// KADISH_hall.seria (scene 260): the great hall: the player's post and the opponents' two, the four
// speakers (two notables, a figure and the host) and a mark the scene keeps without reading it.
namespace kadish_hall {
inline constexpr int64_t PLAYER_POST = int64_t(0xFFFFFFFFCCFD6373ull);
inline constexpr int64_t FIRST_OPPONENT_POST = int64_t(0xFFFFFFFF91FE5B59ull);
inline constexpr int64_t SECOND_OPPONENT_POST = 0x0F52F948;
// The speakers, in the scene's order, and the characters they are dressed as.
inline constexpr int64_t ELDER = int64_t(0xFFFFFFFFEB4B8194ull);
inline constexpr int64_t STEWARD = int64_t(0xFFFFFFFFF0311DCAull);
inline constexpr int64_t FIGURE = 0x6E169B94;
inline constexpr int64_t HOST = int64_t(0xFFFFFFFFC6EDBA4Bull);
inline constexpr int SPEAKER_CHARACTERS[4] = {12, 19, 5, 16};
inline constexpr int64_t MARK = 0x186EC3A0;
// What scene 260 looks up.
inline constexpr int64_t FOUND[] = {
    PLAYER_POST, FIRST_OPPONENT_POST, SECOND_OPPONENT_POST, ELDER, STEWARD, FIGURE, HOST, MARK};
} // namespace kadish_hall

// KADISH_wind.seria (scene 270): the dawn terrace: the player's post, the opponent's, the figures'
// meeting point and their post in the duel, the speaker and the four figures.
namespace kadish_wind {
inline constexpr int64_t PLAYER_POST = int64_t(0xFFFFFFFFA6BE2E52ull);
inline constexpr int64_t OPPONENT_POST = 0x0F52F948;
inline constexpr int64_t MEETING_POINT = int64_t(0xFFFFFFFF8981CA57ull);
inline constexpr int64_t FIGURES_POST = 0x41DAAE93;
inline constexpr int64_t SPEAKER = 0x239F4511;
inline constexpr int64_t FIGURES[4] = {int64_t(0xFFFFFFFF96A41DE5ull), 0x0AFED165,
                                       int64_t(0xFFFFFFFFC16E17B6ull), int64_t(0xFFFFFFFFB26380B0ull)};
// The duel's music, the opponent's end and the cage's fall, which the scene plays.
inline constexpr const char* SOUNDS[] = {"interlude", "shoot_01", "cage"};
// What scene 270 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_POST, OPPONENT_POST, MEETING_POINT, FIGURES_POST, SPEAKER,
                                    FIGURES[0],  FIGURES[1],    FIGURES[2],    FIGURES[3]};
} // namespace kadish_wind

// KADISH_senehirim.seria (scene 280): the departure: the main speaker (13), a second speaker, the guide
// (8), a fourth speaker and the companion (21); no player.
namespace kadish_senehirim {
inline constexpr int64_t MAIN_SPEAKER = int64_t(0xFFFFFFFFC79D2DA7ull);
inline constexpr int64_t SECOND_SPEAKER = int64_t(0xFFFFFFFFE41C88A7ull);
inline constexpr int64_t GUIDE = int64_t(0xFFFFFFFF93FC3DCBull);
inline constexpr int64_t FOURTH_SPEAKER = 0x2A0B124E;
inline constexpr int64_t COMPANION = int64_t(0xFFFFFFFFD2147402ull);
inline constexpr const char* SOUNDS[] = {"quiet_theme"};
// What scene 280 looks up.
inline constexpr int64_t FOUND[] = {MAIN_SPEAKER, SECOND_SPEAKER, GUIDE, FOURTH_SPEAKER, COMPANION};
} // namespace kadish_senehirim
