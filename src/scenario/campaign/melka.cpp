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
    {.id = 0x5E7FB002,
     .class_code = HUMAN_CODE,
     .x = 950,
     .y = 260,
     .width = 20,
     .height = 40,
     .character = 8,
     .role = "guide"},
    {.id = 0x2669F1B7,
     .class_code = HUMAN_CODE,
     .x = 1800,
     .y = 260,
     .width = 20,
     .height = 40,
     .character = 9,
     .role = "second speaker"},
    {.id = 0x122AE7AC, .class_code = B, .x = 1367, .y = 250, .role = "anchor 0"},
    {.id = level_object_id(0xFFFFFFFFBC27C330), .class_code = B, .x = 1238, .y = -140, .role = "anchor 1"},
    {.id = level_object_id(0xFFFFFFFF942B66BC), .class_code = B, .x = 1482, .y = -140, .role = "anchor 2"},
    {.id = level_object_id(0xFFFFFFFFF1265A69), .class_code = B, .x = 1367, .y = -300, .role = "list mark"},
};

// The tight pit: the post 100 from the centre where the beasts are released, and a second anchor.
constexpr CampaignObject MELKA_PIT_OBJECTS[] = {
    {.id = 0x374A710D, .class_code = B, .x = 100, .y = 200, .role = "post"},
    {.id = 0x1F318B28, .class_code = B, .x = -200, .y = 200, .role = "second anchor"},
    {.id = 0x499C7816, .class_code = B, .x = 0, .y = 200, .role = "release centre"},
};

// The MELKA pits. The wide pit: three anchors, the tether post, two return points outside the rim, and
// on a gallery the pit master (28) and the host (7).
constexpr CampaignObject MELKA_PIT2_OBJECTS[] = {
    {.id = 0x4A01CA7D, .class_code = B, .x = 0, .y = 200, .role = "anchor 0"},
    {.id = level_object_id(0xFFFFFFFF93A5F311), .class_code = B, .x = -300, .y = 250, .role = "anchor 1"},
    {.id = level_object_id(0xCCD6CBE9A4A41B42ull), .class_code = B, .x = 300, .y = 250, .role = "anchor 2"},
    {.id = 0x254B8A10, .class_code = B, .x = 0, .y = 350, .role = "post"},
    {.id = level_object_id(0xECE40E53BEDB2157ull),
     .class_code = B,
     .x = -800,
     .y = -200,
     .role = "return point 0"},
    {.id = level_object_id(0x97C7578DB68111A8ull),
     .class_code = B,
     .x = 800,
     .y = -200,
     .role = "return point 1"},
    {.id = 0x41661541,
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = 28,
     .role = "pit master"},
    {.id = 0x3B018038,
     .class_code = HUMAN_CODE,
     .x = 500,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = 7,
     .role = "host"},
};

// The coin pit (and the champion's ground, a copy of it): the opponents' three starts, the player's
// start, a marker, the pit master (28) and the post.
constexpr CampaignObject MELKA_PIT3_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF9C1AFC5E), .class_code = B, .x = 400, .y = 150, .role = "anchor 0"},
    {.id = level_object_id(0xFFFFFFFFE3FD3597), .class_code = B, .x = 200, .y = 150, .role = "anchor 1"},
    {.id = level_object_id(0xFFFFFFFF998D4184), .class_code = B, .x = -400, .y = 200, .role = "anchor 2"},
    {.id = 0x44C02EA9, .class_code = B, .x = -200, .y = 200, .role = "anchor 3"},
    {.id = level_object_id(0xFFFFFFFF96919834), .class_code = B, .x = 0, .y = 100, .role = "marker"},
    {.id = 0x212B3CF8,
     .class_code = HUMAN_CODE,
     .x = -600,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = 28,
     .role = "pit master"},
    {.id = level_object_id(0xFFFFFFFFB7150546), .class_code = B, .x = 0, .y = 350, .role = "post"},
};

// The dusk terrace: two speakers (the second one a figure dressed as 28) and the camera's spot.
constexpr CampaignObject MELKA_TRAINING_HUMID_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF89EED4C0),
     .class_code = B,
     .x = -200,
     .y = 300,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "first speaker"},
    {.id = 0x1DA0B377,
     .class_code = HUMAN_CODE,
     .x = 200,
     .y = 300,
     .width = 20,
     .height = 40,
     .character = 28,
     .role = "second speaker"},
    {.id = level_object_id(0xFFFFFFFF9C516393), .class_code = B, .x = 0, .y = 200, .role = "camera spot"},
};

// The robot's siege: the player's start, its approach point (also the camera spot of the night copy),
// the robot's start and home, and the speaker (10).
constexpr CampaignObject MELKA_ASSAULT5_OBJECTS[] = {
    {.id = 0x499C7816, .class_code = B, .x = -600, .y = 300, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFFFFC62F68), .class_code = B, .x = -300, .y = 300, .role = "A1"},
    {.id = level_object_id(0xFFFFFFFFFC803616), .class_code = B, .x = 600, .y = 300, .role = "A2"},
    {.id = 0x652ED038, .class_code = B, .x = 1000, .y = 300, .role = "A3, the robot's home"},
    {.id = 0x645EDF33,
     .class_code = HUMAN_CODE,
     .x = -800,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 10,
     .role = "speaker"},
};

// The night copy of the siege: the camera spot (the assault's A1) and the guide (8).
constexpr CampaignObject MELKA_ASSAULT5_HUMID_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFFFC62F68), .class_code = B, .x = -300, .y = 300, .role = "camera spot"},
    {.id = level_object_id(0xFFFFFFFF953158B7),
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
    {.file = "MELKA_fight1.seria", .level_id = 201, .bounds = {1850, 300, 900, -600}, .crowd_sound = ARENA,
     .objects = MELKA_FIGHT1_OBJECTS},
    {.file = "MELKA_training_humid.seria", .level_id = 214, .day_time = 17.0f,
     .objects = MELKA_TRAINING_HUMID_OBJECTS},
    {.file = "MELKA_pit2.seria", .level_id = 220, .bounds = {700, 400, -700, -600}, .crowd_sound = ARENA,
     .objects = MELKA_PIT2_OBJECTS},
    {.file = "MELKA_pit.seria", .level_id = 218, .bounds = {400, 400, -400, -400}, .crowd_sound = ARENA,
     .objects = MELKA_PIT_OBJECTS},
    {.file = "MELKA_pit3.seria", .level_id = 221, .bounds = {700, 400, -700, -600}, .crowd_sound = ARENA,
     .objects = MELKA_PIT3_OBJECTS},
    {.file = "MELKA_assault1.seria", .level_id = 208, .bounds = {1500, 500, -1500, -900}, .crowd_sound = MEDIUM},
    {.file = "MELKA_assault2.seria", .level_id = 209, .bounds = {1500, 500, -1500, -900}, .crowd_sound = MEDIUM},
    {.file = "MELKA_assault3.seria", .level_id = 210, .crowd_sound = MEDIUM},
    {.file = "MELKA_assault4.seria", .level_id = 211, .crowd_sound = MEDIUM},
    {.file = "MELKA_assault5.seria", .level_id = 212, .bounds = {1500, 500, -1500, -900}, .crowd_sound = MEDIUM,
     .objects = MELKA_ASSAULT5_OBJECTS},
    {.file = "MELKA_assault5_humid.seria", .level_id = 219, .day_time = 23.0f,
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
