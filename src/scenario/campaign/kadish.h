// The objects of KADISH's levels that their scenes find by role; the campaign table's rows (kadish.cpp)
// place them under these same ids.
#pragma once

#include "scenario/campaign/modes.h"

#include <cstdint>

// KADISH_comp1.seria (scene 230): the throwing field: the player's post, the judge and seven targets to
// knock down with the mace.
namespace throwing_field {
inline constexpr int64_t POST = int64_t(0xFFFFFFFFC7BD4692ull);
inline constexpr int64_t JUDGE = int64_t(0xFFFFFFFF8E606DCFull);
inline constexpr int JUDGE_CHARACTER = 19;
inline constexpr int64_t TARGETS[7] = {
    0x29767CBF, int64_t(0xFFFFFFFFD8095458ull), 0x260AC2FB, 0x2C45FDB0, int64_t(0xFFFFFFFFAF3A5213ull),
    0x6ADE51A4, int64_t(0xFFFFFFFFB8960225ull)};
// The interlude's music and the crowd's answers to the throws, which the scene plays.
inline constexpr const char* SOUNDS[] = {"interlude",          "aplause_01",        "aplause_02",
                                         "crowd_medium_loose", "crowd_arena_loose", "crowd_medium_win_01"};
// What scene 230 looks up.
inline constexpr int64_t FOUND[] = {POST,       JUDGE,      TARGETS[0], TARGETS[1], TARGETS[2],
                                    TARGETS[3], TARGETS[4], TARGETS[5], TARGETS[6]};
} // namespace throwing_field

// KADISH_comp2.seria (scene 231): the basket court, where the player's machine is tethered to the post.
namespace basket_court {
inline constexpr int64_t POST = 0x2DD98087;
inline constexpr const char* SOUNDS[] = {"crowd_medium_loose"};
// What scene 231 looks up.
inline constexpr int64_t FOUND[] = {POST};
} // namespace basket_court

// KADISH_small.seria (scene 250): the small ring of the tournament. A0 is the player's post, A1 and A3 the
// opponents' posts, A2 the ally's; A4 only fills the list. B0-B2 at the rim are where the second waves
// come in; the host (character 16) presents the fighters.
namespace small_ring {
inline constexpr int64_t POSTS[5] = {int64_t(0xFFFFFFFFC7BD4692ull), int64_t(0xFFFFFFFFB17E35C1ull),
                                     int64_t(0xFFFFFFFF9566ADB0ull), int64_t(0xFFFFFFFFAB930F6Aull),
                                     0x29DF3EC8};
inline constexpr int64_t RIM[3] = {int64_t(0xFFFFFFFFF245D98Bull), 0x2FD89126,
                                   int64_t(0xFFFFFFFFB9CDD196ull)};
inline constexpr int64_t HOST = int64_t(0xFFFFFFFF8E606DCFull);
inline constexpr int HOST_CHARACTER = 16, ALLY_CHARACTER = 11, CHAMPION_CHARACTER = 17;
// What scene 250 looks up.
inline constexpr int64_t FOUND[] = {POSTS[0], POSTS[1], POSTS[2], POSTS[3], POSTS[4],
                                    RIM[0],   RIM[1],   RIM[2],   HOST};
} // namespace small_ring

// KADISH_large.seria (scene 240): the rotor arena: four posts (A0 the player's, A1 and A3 the opponents',
// A2 fills the list) and five rotors pinned at their centres; R2 carries the engine's sound.
namespace rotor_arena {
inline constexpr int64_t POSTS[4] = {int64_t(0xFFFFFFFFE347D801ull), int64_t(0xFFFFFFFFDAFE0040ull),
                                     int64_t(0xFFFFFFFFE3BE4CFEull), int64_t(0xFFFFFFFFEF2513BAull)};
inline constexpr int64_t ROTORS[5] = {int64_t(0xFFFFFFFFBC7F3088ull), 0x76E29EAA, 0x37CE76D8,
                                      int64_t(0xFFFFFFFFBC2E311Cull), int64_t(0xFFFFFFFFF820B589ull)};
inline constexpr const char* SOUNDS[] = {"engine_01"};
// What scene 240 looks up.
inline constexpr int64_t FOUND[] = {POSTS[0],  POSTS[1],  POSTS[2],  POSTS[3], ROTORS[0],
                                    ROTORS[1], ROTORS[2], ROTORS[3], ROTORS[4]};
} // namespace rotor_arena

// KADISH_whitehall.seria (scene 255): the white hall: the player's post (where the machine is driven to),
// the machine's spawn point, the host (character 16) and the draw-order neighbour of the fighters.
namespace white_hall {
inline constexpr int64_t POST = 0x2929F46A;
inline constexpr int64_t MACHINE_START = int64_t(0xFFFFFFFFB036CF34ull);
inline constexpr int64_t HOST = 0x74AE119C;
inline constexpr int HOST_CHARACTER = 16;
inline constexpr int64_t NEIGHBOUR = int64_t(0xFFFFFFFF95D9CACFull);
// What scene 255 looks up.
inline constexpr int64_t FOUND[] = {POST, MACHINE_START, HOST, NEIGHBOUR};
} // namespace white_hall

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
