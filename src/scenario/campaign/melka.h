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
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// MELKA_bazaar.seria and MELKA_training.seria (scene 200), and the merchants' yard HALL.seria (scene 111),
// which is laid out as the bazaar: four spawn points, the host, the guide under the exit sign, the cast of
// the farewell, the shopkeeper under the shop sign, two bystanders, the merchant of the weapon of the day,
// the booster hint stand and 46 weapon shelves; and the shop spot of the supply stop.
namespace melka_bazaar {
inline constexpr const char* MUSIC = "quiet_theme";
inline constexpr const char* SOUNDS[] = {MUSIC};
inline constexpr int64_t SPAWN_POINTS[4] = {0x2031A91F, 0x70B28A25, 0x0CC82554,
                                            int64_t(0xFFFFFFFF8E0FE219ull)};
inline constexpr int64_t HOST = int64_t(0xFFFFFFFF9CF0ADB4ull);
inline constexpr int64_t GUIDE = int64_t(0xFFFFFFFFD96D443Dull);
// Cast entry 2 is the evening camera's spot; entries 3 to 7 fill the list.
inline constexpr int64_t CAST[6] = {0x3931F2E7, int64_t(0xFFFFFFFF9B837B67ull),
                                    0x3170610D, int64_t(0xFFFFFFFFC3F4292Aull),
                                    0x633CE345, int64_t(0xFFFFFFFFDB8CA49Cull)};
inline constexpr int64_t SHOPKEEPER = int64_t(0xFFFFFFFFAE37CE2Eull);
inline constexpr int64_t BYSTANDERS[2] = {0x5A2302573919A7D6, int64_t(0xCA8C5CCB6393EFEEull)};
// The merchant is also shelf 1042: the weapon 241 hangs on it.
inline constexpr int64_t MERCHANT = 1042;
inline constexpr int64_t HINT_STAND = int64_t(0xFFFFFFFFF29E7353ull);
inline constexpr int64_t GUARDED = int64_t(0xE0C439962BC8EC8Aull);
// Shelf FIRST_SHELF + i holds the weapon 199 + i.
inline constexpr int64_t FIRST_SHELF = 1000;
inline constexpr int SHELVES = 46;
// The host, guide and shopkeeper are dressed as these characters of the first profile.
inline constexpr int HOST_CHARACTER = 7, GUIDE_CHARACTER = 8, SHOPKEEPER_CHARACTER = 27;
// What scenes 200 and 111 look up: the 18 above and the shelves.
inline constexpr auto FOUND = [] {
    constexpr int64_t FIXED[] = {
        SPAWN_POINTS[0], SPAWN_POINTS[1], SPAWN_POINTS[2], SPAWN_POINTS[3], HOST,       GUIDE,
        CAST[0],         CAST[1],         CAST[2],         CAST[3],         CAST[4],    CAST[5],
        SHOPKEEPER,      BYSTANDERS[0],   BYSTANDERS[1],   MERCHANT,        HINT_STAND, GUARDED};
    std::array<int64_t, std::size(FIXED) + SHELVES - 1> all{};
    size_t n = 0;
    for (int64_t id : FIXED) all[n++] = id;
    // The merchant is shelf 1042 already.
    for (int i = 0; i < SHELVES; ++i)
        if (FIRST_SHELF + i != MERCHANT) all[n++] = FIRST_SHELF + i;
    return all;
}();
} // namespace melka_bazaar

// MELKA_assault1 .. MELKA_assault5 (scenes 208 to 212): one siege ground under the fort's wall, the same
// places in every file. The camera's start, the side entry where machines come in, the meeting point
// before the wall, the posts of the first wave, and the four ends of the streams of townsfolk that cross
// the ground; the files differ in the extras their scene finds.
namespace melka_siege {
inline constexpr int64_t CAMERA_START = 0x499C7816;
inline constexpr int64_t SIDE_ENTRY = int64_t(0xFFFFFFFFFC803616ull);
inline constexpr int64_t MEETING_POINT = 0x652ED038;
inline constexpr int64_t WALL_TOP = 0x18F99C54;
inline constexpr int64_t FIRST_POST = int64_t(0xFFFFFFFFE8F5070Aull);
inline constexpr int64_t SECOND_POST = int64_t(0xFFFFFFFFA6C02452ull);
// The streams' ends on the ground: the west gate and the well on the west side, the market and the east
// gate on the east side.
inline constexpr int64_t WEST_GATE = 0x261B358C;
inline constexpr int64_t WELL = int64_t(0xFFFFFFFFB0F22187ull);
inline constexpr int64_t MARKET = 0x0CECC0DC;
inline constexpr int64_t EAST_GATE = int64_t(0xFFFFFFFFE7E23332ull);
// Two more places on the ground: the smithy (also the champion's grunt's post) and the stables.
inline constexpr int64_t SMITHY = 0x5CF80F69;
inline constexpr int64_t STABLES = int64_t(0xFFFFFFFFA5825413ull);
// The tower over the west gate, and the wall's lamp, which burns during the champion's fight.
inline constexpr int64_t TOWER = 0x298736D1;
inline constexpr int64_t WALL_LAMP = int64_t(0xFFFFFFFFBCD87018ull);
// The player's approach point before the robot's ground (the night copy's camera spot).
inline constexpr int64_t ROBOT_APPROACH = int64_t(0xFFFFFFFFFFC62F68ull);
// The tier of the figures made at each end of a stream.
inline constexpr int TOWNSFOLK = 2, SOLDIERS = 3;
} // namespace melka_siege

// MELKA_assault1.seria (scene 208): the arrival at the siege. Anchors A0 to A9, the two speakers who meet
// the player, and the object the machines are drawn beside.
namespace siege_arrival {
using namespace melka_siege;
inline constexpr int64_t ANCHORS[10] = {CAMERA_START, SIDE_ENTRY, MEETING_POINT, WALL_TOP,  FIRST_POST,
                                        WEST_GATE,    WELL,       MARKET,        EAST_GATE, SECOND_POST};
inline constexpr int64_t SPEAKERS[2] = {int64_t(0xFFFFFFFFFB0D33FDull), 0x35EDB4C7};
inline constexpr int64_t DRAW_NEIGHBOUR = int64_t(0xCDB33AB23C8B784Bull);
inline constexpr const char* SOUNDS[] = {"explo_02", "horn_01"};
// What scene 208 looks up.
inline constexpr int64_t FOUND[] = {ANCHORS[0],  ANCHORS[1],  ANCHORS[2],    ANCHORS[3], ANCHORS[4],
                                    ANCHORS[5],  ANCHORS[6],  ANCHORS[7],    ANCHORS[8], ANCHORS[9],
                                    SPEAKERS[0], SPEAKERS[1], DRAW_NEIGHBOUR};
} // namespace siege_arrival

// MELKA_assault2.seria (scene 209): the second day of the siege, also an arena of several players. The
// same anchors, the line-up's three places (the first its centre, the third the camera's start), a mark
// kept and the draw-order neighbour.
namespace siege_second_day {
using namespace melka_siege;
inline constexpr int64_t ANCHORS[10] = {CAMERA_START, SIDE_ENTRY, MEETING_POINT, WALL_TOP,  FIRST_POST,
                                        WEST_GATE,    WELL,       MARKET,        EAST_GATE, SECOND_POST};
inline constexpr int64_t LINE_UP[3] = {0x48E35226, 0x3C78825B, CAMERA_START};
inline constexpr int64_t KEPT = 0x342BFF3F;
inline constexpr int64_t DRAW_NEIGHBOUR = 0x0C01AD17FCF14154;
// What scene 209 looks up (the line-up's third place is A0).
inline constexpr int64_t FOUND[] = {ANCHORS[0], ANCHORS[1], ANCHORS[2], ANCHORS[3],    ANCHORS[4],
                                    ANCHORS[5], ANCHORS[6], ANCHORS[7], ANCHORS[8],    ANCHORS[9],
                                    LINE_UP[0], LINE_UP[1], KEPT,       DRAW_NEIGHBOUR};
} // namespace siege_second_day

// MELKA_assault3.seria (scene 210): the bombardment. Anchors A0 to A8: the pieces fall and the saw
// copters come in over A1; four streams cross the ground.
namespace siege_bombardment {
using namespace melka_siege;
inline constexpr int64_t ANCHORS[9] = {CAMERA_START, SIDE_ENTRY, MEETING_POINT, SMITHY, STABLES,
                                       WEST_GATE,    MARKET,     EAST_GATE,     WELL};
// What scene 210 looks up.
inline constexpr int64_t FOUND[] = {ANCHORS[0], ANCHORS[1], ANCHORS[2], ANCHORS[3], ANCHORS[4],
                                    ANCHORS[5], ANCHORS[6], ANCHORS[7], ANCHORS[8]};
// The falling pieces: a box of the size and density, its sprite, with the flame rim or not, and its
// material.
struct FallingPiece {
    float width, height, density;
    const char* sprite;
    bool rim;
    int meta;
};
inline constexpr FallingPiece PIECES[5] = {{22, 12, 70, "stone_benedicti_01", true, 1},
                                           {43, 27, 70, "large_benedicti_01", true, 1},
                                           {22, 22, 70, "plita_benedicti_01", true, 1},
                                           {24, 36, 70, "column_02", false, 1},
                                           {11, 69, 30, "fort_log_01", true, 2}};
} // namespace siege_bombardment

// MELKA_assault4.seria (scene 211): the champion of the walls. Anchors A0 to A11 (A4 the champion's post,
// A9 the grunt's, A11 the wall's lamp) and the speaker.
namespace siege_champion {
using namespace melka_siege;
inline constexpr int64_t ANCHORS[12] = {CAMERA_START, SIDE_ENTRY, MEETING_POINT, WALL_TOP,
                                        FIRST_POST,   WEST_GATE,  WELL,          MARKET,
                                        EAST_GATE,    SMITHY,     TOWER,         WALL_LAMP};
inline constexpr int64_t SPEAKER = int64_t(0xFFFFFFFFB4D1E977ull);
inline constexpr int CHAMPION_CHARACTER = 18;
// What scene 211 looks up.
inline constexpr int64_t FOUND[] = {ANCHORS[0],  ANCHORS[1],  ANCHORS[2], ANCHORS[3], ANCHORS[4],
                                    ANCHORS[5],  ANCHORS[6],  ANCHORS[7], ANCHORS[8], ANCHORS[9],
                                    ANCHORS[10], ANCHORS[11], SPEAKER};
} // namespace siege_champion

// MELKA_assault5.seria (scene 212): the red robot. A0 the camera's start, A1 the player's approach point,
// A2 the robot's start and the goal of its charges, A3 its home; the speaker (character 10).
namespace siege_robot {
using namespace melka_siege;
inline constexpr int64_t ANCHORS[4] = {CAMERA_START, ROBOT_APPROACH, SIDE_ENTRY, MEETING_POINT};
inline constexpr int64_t SPEAKER = 0x645EDF33;
inline constexpr int SPEAKER_CHARACTER = 10;
// What scene 212 looks up.
inline constexpr int64_t FOUND[] = {ANCHORS[0], ANCHORS[1], ANCHORS[2], ANCHORS[3], SPEAKER};
} // namespace siege_robot
