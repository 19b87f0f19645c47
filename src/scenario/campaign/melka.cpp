// The campaign table's MELKA chapter: the bazaar hub, the training rounds, the pits and the assaults.
#include "scenario/campaign/chapters.h"
#include "scenario/campaign/melka.h"

using namespace campaign_rows;

namespace {

// The MELKA hub (the bazaar, the training ground and the merchants' yard of the hall mode): a market
// street with four spawn points at its centre, the host, the guide and the shopkeeper, the cast of the
// farewell chapter, two bystanders, the hint stand, and 46 weapon shelves in a row, of which 1042 is
// also the merchant of the weapon of the day.
constexpr int HUB_SHELVES = melka_bazaar::SHELVES;
constexpr auto make_hub_objects() {
    constexpr CampaignObject FIXED[] = {
        {.id = melka_bazaar::SPAWN_POINTS[0], .class_code = B, .x = -90, .y = 300, .role = "spawn point 0"},
        {.id = melka_bazaar::SPAWN_POINTS[1], .class_code = B, .x = -30, .y = 300, .role = "spawn point 1"},
        {.id = melka_bazaar::SPAWN_POINTS[2], .class_code = B, .x = 30, .y = 300, .role = "spawn point 2"},
        {.id = melka_bazaar::SPAWN_POINTS[3], .class_code = B, .x = 90, .y = 300, .role = "spawn point 3"},
        {.id = melka_bazaar::HOST,
         .class_code = HUMAN_CODE,
         .x = -400,
         .y = 350,
         .width = 20,
         .height = 40,
         .character = 7,
         .role = "host"},
        {.id = melka_bazaar::GUIDE,
         .class_code = HUMAN_CODE,
         .x = -250,
         .y = 350,
         .width = 20,
         .height = 40,
         .character = 8,
         .role = "guide"},
        {.id = melka_bazaar::CAST[0],
         .class_code = B,
         .x = 0,
         .y = 0,
         .role = "cast entry 2, the evening camera spot"},
        {.id = melka_bazaar::CAST[1], .class_code = B, .x = -600, .y = 100, .role = "cast entry 3"},
        {.id = melka_bazaar::CAST[2], .class_code = B, .x = -300, .y = 100, .role = "cast entry 4"},
        {.id = melka_bazaar::CAST[3], .class_code = B, .x = 300, .y = 100, .role = "cast entry 5"},
        {.id = melka_bazaar::CAST[4], .class_code = B, .x = 600, .y = 100, .role = "cast entry 6"},
        {.id = melka_bazaar::CAST[5], .class_code = B, .x = 900, .y = 100, .role = "cast entry 7"},
        {.id = melka_bazaar::SHOPKEEPER,
         .class_code = HUMAN_CODE,
         .x = 1250,
         .y = 350,
         .width = 20,
         .height = 40,
         .character = 27,
         .role = "shopkeeper"},
        {.id = melka_bazaar::BYSTANDERS[0], .class_code = B, .x = -1300, .y = 350, .role = "bystander 0"},
        {.id = melka_bazaar::BYSTANDERS[1], .class_code = B, .x = 1350, .y = 350, .role = "bystander 1"},
        {.id = melka_bazaar::HINT_STAND, .class_code = B, .x = -700, .y = 340, .role = "hint stand"},
        {.id = melka_bazaar::GUARDED, .class_code = B, .x = -800, .y = 340, .role = "invulnerable object"},
    };
    std::array<CampaignObject, std::size(FIXED) + HUB_SHELVES> all{};
    std::size_t n = 0;
    for (const CampaignObject& object : FIXED) all[n++] = object;
    for (int i = 0; i < HUB_SHELVES; ++i)
        all[n++] = {.id = melka_bazaar::FIRST_SHELF + i,
                    .class_code = B,
                    .x = -1150 + 50.0f * float(i),
                    .y = 250,
                    .role = i == 42 ? "shelf 42, the merchant" : "weapon shelf"};
    return all;
}
constexpr auto HUB_OBJECTS = make_hub_objects();

// MELKA's training round: the guide (8) and the second speaker (9) at the rim, the approach point at the
// centre and two anchors above it.
constexpr CampaignObject MELKA_FIGHT1_OBJECTS[] = {
    {.id = training_arena::GUIDE,
     .class_code = HUMAN_CODE,
     .x = 950,
     .y = 260,
     .width = 20,
     .height = 40,
     .character = 8,
     .role = "guide"},
    {.id = training_arena::SECOND_SPEAKER,
     .class_code = HUMAN_CODE,
     .x = 1800,
     .y = 260,
     .width = 20,
     .height = 40,
     .character = 9,
     .role = "second speaker"},
    {.id = training_arena::APPROACH, .class_code = B, .x = 1367, .y = 250, .role = "anchor 0"},
    {.id = training_arena::WAVE_POST_1, .class_code = B, .x = 1238, .y = -140, .role = "anchor 1"},
    {.id = training_arena::WAVE_POST_2, .class_code = B, .x = 1482, .y = -140, .role = "anchor 2"},
    {.id = training_arena::KEPT, .class_code = B, .x = 1367, .y = -300, .role = "list mark"},
};

// The tight pit: the post 100 above the centre where the beasts are released (they come out 100 from it
// on its lower side, away from the tethered machine), and a second anchor.
constexpr CampaignObject MELKA_PIT_OBJECTS[] = {
    {.id = night_pit::POST, .class_code = B, .x = 0, .y = 100, .role = "post"},
    {.id = night_pit::SECOND_ANCHOR, .class_code = B, .x = -200, .y = 200, .role = "second anchor"},
    {.id = night_pit::RELEASE_CENTRE, .class_code = B, .x = 0, .y = 200, .role = "release centre"},
};

// The MELKA pits. The wide pit: three anchors, the tether post beside the player's start, across the pit
// from the champion's, two return points outside the rim, and on a gallery the pit master (28) and the
// host (7).
constexpr CampaignObject MELKA_PIT2_OBJECTS[] = {
    {.id = pit_bouts::CENTRE, .class_code = B, .x = 250, .y = 150, .role = "anchor 0, the champion's start"},
    {.id = pit_bouts::PLAYER_START,
     .class_code = B,
     .x = -300,
     .y = 250,
     .role = "anchor 1, the player's start"},
    {.id = pit_bouts::SCUM_START, .class_code = B, .x = 300, .y = 250, .role = "anchor 2, the scum's start"},
    {.id = pit_bouts::POST, .class_code = B, .x = -300, .y = 300, .role = "post, beside the player's start"},
    {.id = pit_bouts::RETURN_POINTS[0], .class_code = B, .x = -800, .y = -200, .role = "return point 0"},
    {.id = pit_bouts::RETURN_POINTS[1], .class_code = B, .x = 800, .y = -200, .role = "return point 1"},
    {.id = pit_bouts::PIT_MASTER,
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = pit_bouts::PIT_MASTER_CHARACTER,
     .role = "pit master"},
    {.id = pit_bouts::HOST,
     .class_code = HUMAN_CODE,
     .x = 500,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = pit_bouts::HOST_CHARACTER,
     .role = "host"},
};

// The coin pit (also the main road's champion ground): the opponents' three starts, the player's start
// right of the middle, a marker, the pit master (28) on the gallery and the tether post on the floor.
constexpr CampaignObject MELKA_PIT3_OBJECTS[] = {
    {.id = coin_pit::OPPONENT_STARTS[0], .class_code = B, .x = 400, .y = 150, .role = "anchor 0"},
    {.id = coin_pit::OPPONENT_STARTS[1], .class_code = B, .x = -200, .y = 150, .role = "anchor 1"},
    {.id = coin_pit::OPPONENT_STARTS[2], .class_code = B, .x = -400, .y = 200, .role = "anchor 2"},
    {.id = coin_pit::PLAYER_START,
     .class_code = B,
     .x = 200,
     .y = 150,
     .role = "anchor 3, the player's start"},
    {.id = coin_pit::MARKER, .class_code = B, .x = 0, .y = 100, .role = "marker"},
    {.id = coin_pit::PIT_MASTER,
     .class_code = HUMAN_CODE,
     .x = -600,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = coin_pit::PIT_MASTER_CHARACTER,
     .role = "pit master"},
    {.id = coin_pit::POST, .class_code = B, .x = 0, .y = 350, .role = "post"},
};

// The dusk terrace of the interlude (scene 214): a floor with its top at y 320; the two speakers stand
// on it, the first (the guide, 8) walks to the camera's spot between them, and the second is the pit
// master (28), whom the later visit dresses anew.
constexpr CampaignObject MELKA_TRAINING_HUMID_OBJECTS[] = {
    {.id = melka_dusk::FIRST_SPEAKER,
     .class_code = HUMAN_CODE,
     .x = -200,
     .y = 300,
     .width = 15,
     .height = 30,
     .density = 30,
     .layer = 3,
     .animation = "human_idle1",
     .character = 8,
     .role = "first speaker"},
    {.id = melka_dusk::SECOND_SPEAKER,
     .class_code = HUMAN_CODE,
     .x = 200,
     .y = 300,
     .width = 20,
     .height = 40,
     .animation = "master_idle1",
     .character = 28,
     .role = "second speaker"},
    {.id = melka_dusk::CAMERA_SPOT,
     .class_code = B,
     .x = 0,
     .y = 300,
     .role = "camera spot and walking goal"},
};

// The siege ground of MELKA_assault1 .. 5: every place any of the five scenes finds, where it stands.
// The ground's top is at y 360 (the streams' ends, the speakers and the lamp stand on it); the side
// entry and the posts of the machines hang over the east half, the posts clear of the entry (the second
// wave comes in there in the frame the first is beaten, and a machine beaten at its post bursts), the
// wall's top and the tower above the west. Each file takes the places its scene finds.
constexpr CampaignObject speaker_at(int64_t id, float x, int character, const char* role) {
    return {.id = id,
            .class_code = HUMAN_CODE,
            .x = x,
            .y = 340,
            .width = 20,
            .height = 40,
            .animation = "human_idle1",
            .character = character,
            .role = role};
}
constexpr CampaignObject SIEGE_GROUND[] = {
    {.id = melka_siege::CAMERA_START, .class_code = B, .x = -400, .y = 0, .role = "A0, the camera's start"},
    {.id = melka_siege::SIDE_ENTRY, .class_code = B, .x = 700, .y = -50, .role = "A1, the side entry"},
    {.id = melka_siege::MEETING_POINT, .class_code = B, .x = 0, .y = 0, .role = "A2, the meeting point"},
    {.id = melka_siege::WALL_TOP, .class_code = B, .x = -900, .y = -400, .role = "the wall's top"},
    {.id = melka_siege::FIRST_POST, .class_code = B, .x = 400, .y = -150, .role = "the first post"},
    {.id = melka_siege::SECOND_POST, .class_code = B, .x = 1000, .y = -250, .role = "the second post"},
    {.id = melka_siege::WEST_GATE, .class_code = B, .x = -1200, .y = 340, .role = "the west gate"},
    {.id = melka_siege::WELL, .class_code = B, .x = -300, .y = 340, .role = "the well"},
    {.id = melka_siege::MARKET, .class_code = B, .x = 300, .y = 340, .role = "the market"},
    {.id = melka_siege::EAST_GATE, .class_code = B, .x = 1200, .y = 340, .role = "the east gate"},
    {.id = melka_siege::SMITHY, .class_code = B, .x = 700, .y = 340, .role = "the smithy"},
    {.id = melka_siege::STABLES, .class_code = B, .x = -700, .y = 340, .role = "the stables"},
    {.id = melka_siege::TOWER, .class_code = B, .x = -1100, .y = -500, .role = "the tower"},
    {.id = melka_siege::WALL_LAMP, .class_code = B, .x = -1000, .y = 330, .role = "the wall's lamp"},
    {.id = melka_siege::ROBOT_APPROACH, .class_code = B, .x = -250, .y = 0, .role = "the robot's approach"},
    speaker_at(siege_arrival::SPEAKERS[0], -100, 11, "the first speaker of the arrival"),
    speaker_at(siege_arrival::SPEAKERS[1], 40, 12, "the second speaker of the arrival"),
    {.id = siege_arrival::DRAW_NEIGHBOUR, .class_code = B, .x = 0, .y = -850, .role = "draw-order neighbour"},
    {.id = siege_second_day::LINE_UP[0], .class_code = B, .x = 0, .y = 0, .role = "the line-up's centre"},
    {.id = siege_second_day::LINE_UP[1],
     .class_code = B,
     .x = 400,
     .y = 0,
     .role = "the line-up's second place"},
    {.id = siege_second_day::KEPT, .class_code = B, .x = 0, .y = -600, .role = "a mark kept"},
    {.id = siege_second_day::DRAW_NEIGHBOUR,
     .class_code = B,
     .x = 100,
     .y = -850,
     .role = "draw-order neighbour"},
    speaker_at(siege_champion::SPEAKER, -450, 26, "the champion's herald"),
    speaker_at(siege_robot::SPEAKER, -800, siege_robot::SPEAKER_CHARACTER, "the robot's speaker"),
};
// The places of the ground a scene finds, in the ground's order.
template <std::size_t N> constexpr auto siege_file(const int64_t (&found)[N]) {
    std::array<CampaignObject, N> out{};
    std::size_t n = 0;
    for (const CampaignObject& object : SIEGE_GROUND)
        for (int64_t id : found)
            if (object.id == id && n < N) out[n++] = object;
    return out;
}
constexpr auto MELKA_ASSAULT1_OBJECTS = siege_file(siege_arrival::FOUND);
constexpr auto MELKA_ASSAULT2_OBJECTS = siege_file(siege_second_day::FOUND);
constexpr auto MELKA_ASSAULT3_OBJECTS = siege_file(siege_bombardment::FOUND);
constexpr auto MELKA_ASSAULT4_OBJECTS = siege_file(siege_champion::FOUND);
constexpr auto MELKA_ASSAULT5_OBJECTS = siege_file(siege_robot::FOUND);

// The night copy of the siege (scene 219): the camera's spot, also the player's start (the siege's A1),
// and the guide (8) on the floor below it.
constexpr CampaignObject MELKA_ASSAULT5_HUMID_OBJECTS[] = {
    {.id = melka_departure::CAMERA_SPOT, .class_code = B, .x = -300, .y = 300, .role = "camera spot"},
    {.id = melka_departure::GUIDE,
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 8,
     .role = "guide"},
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // MELKA.
    {.file = "MELKA_bazaar.seria", .level_id = 200, .shipped = true, .objects = HUB_OBJECTS},
    {.file = "MELKA_training.seria", .level_id = 200, .shipped = true, .objects = HUB_OBJECTS},
    {.file = "MELKA_fight1.seria", .level_id = 201, .shipped = true, .bounds = {1850, 300, 900, -600},
     .crowd_sound = ARENA, .objects = MELKA_FIGHT1_OBJECTS},
    {.file = "MELKA_training_humid.seria", .level_id = 214, .shipped = true, .day_time = 17.0f,
     .objects = MELKA_TRAINING_HUMID_OBJECTS},
    {.file = "MELKA_pit2.seria", .level_id = 220, .shipped = true, .bounds = {700, 400, -700, -600}, .crowd_sound = ARENA,
     .objects = MELKA_PIT2_OBJECTS},
    // The night pit: the evening runs on at 0.01 h a second, so the gate opens 5 s after the veil, the
    // cheer 5 s later, and by the clock's end two beasts have come out.
    {.file = "MELKA_pit.seria", .level_id = 218, .shipped = true, .day_time = 22.05f, .day_speed = 0.01f,
     .bounds = {400, 400, -400, -400}, .crowd_sound = ARENA, .objects = MELKA_PIT_OBJECTS},
    {.file = "MELKA_pit3.seria", .level_id = 221, .shipped = true, .bounds = {700, 400, -700, -600}, .crowd_sound = ARENA,
     .objects = MELKA_PIT3_OBJECTS},
    // The siege: one ground, each file with its scene's places; the crowd of the town over it.
    {.file = "MELKA_assault1.seria", .level_id = 208, .shipped = true, .bounds = {1500, 500, -1500, -900},
     .crowd_sound = MEDIUM, .objects = MELKA_ASSAULT1_OBJECTS},
    {.file = "MELKA_assault2.seria", .level_id = 209, .shipped = true, .bounds = {1500, 500, -1500, -900},
     .crowd_sound = MEDIUM, .objects = MELKA_ASSAULT2_OBJECTS},
    {.file = "MELKA_assault3.seria", .level_id = 210, .shipped = true, .bounds = {1500, 500, -1500, -900},
     .crowd_sound = MEDIUM, .objects = MELKA_ASSAULT3_OBJECTS},
    {.file = "MELKA_assault4.seria", .level_id = 211, .shipped = true, .bounds = {1500, 500, -1500, -900},
     .crowd_sound = MEDIUM, .objects = MELKA_ASSAULT4_OBJECTS},
    {.file = "MELKA_assault5.seria", .level_id = 212, .shipped = true, .bounds = {1500, 500, -1500, -900},
     .crowd_sound = MEDIUM, .objects = MELKA_ASSAULT5_OBJECTS},
    {.file = "MELKA_assault5_humid.seria", .level_id = 219, .shipped = true, .day_time = 23.0f,
     .objects = MELKA_ASSAULT5_HUMID_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> melka_levels() {
    return LEVELS;
}
std::span<const CampaignObject> hub_objects() {
    return HUB_OBJECTS;
}
std::span<const CampaignObject> coin_pit_objects() {
    return MELKA_PIT3_OBJECTS;
}
