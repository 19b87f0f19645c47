// The objects of AZID's levels that their scenes find by role; the campaign table's rows (azid.cpp) place
// them under these same ids.
#pragma once

#include <cstdint>

// AZID_gates.seria (scene 226): the rocky pass before the gate, held until late in the evening.
namespace azid_gates {
// A0: the camera's start and the player's post.
inline constexpr int64_t PLAYER_POST = 0x3F34285E;
// A1: the ally's spawn point and post.
inline constexpr int64_t ALLY_POST = int64_t(0xFFFFFFFF8AC03FF0ull);
// A2: only fills the list of places.
inline constexpr int64_t FILLER = int64_t(0xFFFFFFFFCDD79AD7ull);
// A3: the gate the beasts must not reach.
inline constexpr int64_t GATE = int64_t(0xFFFFFFFFEC678A77ull);
// A4: the centre of the ring the waves come from.
inline constexpr int64_t WAVE_CENTRE = int64_t(0xFFFFFFFFDAE377ACull);
// The ally, character 15.
inline constexpr int ALLY_CHARACTER = 15;
// What scene 226 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_POST, ALLY_POST, FILLER, GATE, WAVE_CENTRE};
} // namespace azid_gates

// AZID_stand.seria (scene 227): the cave hall held for eighty seconds against worms, furies and carts.
namespace azid_stand {
// A0: the camera's start and the player's post.
inline constexpr int64_t PLAYER_POST = int64_t(0xFFFFFFFFD893FD21ull);
// A1, listed again as A5: the point the worms and furies close in on.
inline constexpr int64_t CLOSE_IN = 0x13C3077A;
// A2: only fills the list.
inline constexpr int64_t FILLER = int64_t(0xFFFFFFFF8D516AB4ull);
// A3: the worm hole; A4: where the furies come in.
inline constexpr int64_t WORM_HOLE = 0x261DF5DC;
inline constexpr int64_t FURY_ENTRY = 0x3C258E98;
// A6: the carts' start; A7: their goal up the ramp.
inline constexpr int64_t CART_START = int64_t(0xFFFFFFFF95A40EB3ull);
inline constexpr int64_t CART_GOAL = int64_t(0xFFFFFFFFF4ED2918ull);
// The object the player's machine and the carts are drawn beside.
inline constexpr int64_t NEIGHBOUR = 0x4E395122;
// What scene 227 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_POST, CLOSE_IN,   FILLER,    WORM_HOLE,
                                    FURY_ENTRY,  CART_START, CART_GOAL, NEIGHBOUR};
} // namespace azid_stand

// AZID_caves.seria (scene 228): a gallery of three sections cleared of worms one after another, moving
// right.
namespace azid_caves {
// A0: the camera's start and the player's post.
inline constexpr int64_t PLAYER_POST = int64_t(0xFFFFFFFF9FDD31C9ull);
// A1 to A6: the two worm holes of each section in turn.
inline constexpr int64_t WORM_HOLES[6] = {
    int64_t(0xFFFFFFFFEC07CE58ull), int64_t(0xBA9F667A70CE2854ull), 0x2B80D606, 0x53BF6448, 0x475C4E93,
    int64_t(0xFFFFFFFF9A332F9Aull)};
// C0 to C2: where each section's worms make for; C3: where the player flies at the victory.
inline constexpr int64_t TARGETS[4] = {int64_t(0xFF9A8847F5BB007Full), int64_t(0xFFFFFFFF94C4C0E1ull),
                                       0x72D5F7DD, int64_t(0xFFFFFFFF8ADDFDB9ull)};
// The object the player's machine and the worms are drawn beside.
inline constexpr int64_t NEIGHBOUR = int64_t(0xFFFFFFFF954244FAull);
// The gallery's left end and the right borders of its sections; the last opens the way out.
inline constexpr float LEFT_END = -3844, SECTION_ENDS[3] = {-2814, -2100, -925}, WAY_OUT = -285;
// What scene 228 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_POST,   WORM_HOLES[0], WORM_HOLES[1], WORM_HOLES[2],
                                    WORM_HOLES[3], WORM_HOLES[4], WORM_HOLES[5], TARGETS[0],
                                    TARGETS[1],    TARGETS[2],    TARGETS[3],    NEIGHBOUR};
} // namespace azid_caves

// AZID_deadend.seria (scene 229): the dead-end cave where the night is stood beside a thug.
namespace azid_deadend {
// A0: the player's post.
inline constexpr int64_t PLAYER_POST = int64_t(0xFFFFFFFFE03D463Aull);
// A1: the thug's start and post, the worms' goal.
inline constexpr int64_t THUG_POST = int64_t(0xFFFFFFFF988C65D8ull);
// A2: the worm hole.
inline constexpr int64_t WORM_HOLE = int64_t(0xFFFFFFFFC8F43A47ull);
// A3: the camera's start and the player's start.
inline constexpr int64_t START = int64_t(0xFFFFFFFFE12F508Full);
// The object the player's and the thug's machines are drawn beside.
inline constexpr int64_t NEIGHBOUR = int64_t(0xFFFFFFFFA1F7A933ull);
// What scene 229 looks up.
inline constexpr int64_t FOUND[] = {PLAYER_POST, THUG_POST, WORM_HOLE, START, NEIGHBOUR};
} // namespace azid_deadend
