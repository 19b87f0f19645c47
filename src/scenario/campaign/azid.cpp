// The campaign table's AZID chapter: the road from the gates through the caves to the dead end.
#include "scenario/campaign/chapters.h"

using namespace campaign_rows;

namespace {

// The AZID road. The gates: the player's post, the ally's, a filler, the defended gate behind the post
// and the centre of the wave ring 700 in front of it.
constexpr CampaignObject AZID_GATES_OBJECTS[] = {
    {.id = 0x3F34285E, .class_code = B, .x = 0, .y = 600, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFF8AC03FF0), .class_code = B, .x = -150, .y = 600, .role = "A1"},
    {.id = level_object_id(0xFFFFFFFFCDD79AD7), .class_code = B, .x = 150, .y = 600, .role = "A2"},
    {.id = level_object_id(0xFFFFFFFFEC678A77), .class_code = B, .x = -400, .y = 650, .role = "A3, the gate"},
    {.id = level_object_id(0xFFFFFFFFDAE377AC),
     .class_code = B,
     .x = 700,
     .y = 500,
     .role = "A4, the wave ring"},
};

// The stand: the player's post, the point worms and furies close in on (A1, also A5), a filler, the worm
// hole, the furies' entry, the carts' ramp from A6 up to A7, and the draw-order neighbour.
constexpr CampaignObject AZID_STAND_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFD893FD21), .class_code = B, .x = 0, .y = 400, .role = "A0"},
    {.id = 0x13C3077A, .class_code = B, .x = 200, .y = 450, .role = "A1 and A5"},
    {.id = level_object_id(0xFFFFFFFF8D516AB4), .class_code = B, .x = -200, .y = 450, .role = "A2"},
    {.id = 0x261DF5DC, .class_code = B, .x = 900, .y = 550, .role = "A3, the worm hole"},
    {.id = 0x3C258E98, .class_code = B, .x = -900, .y = -300, .role = "A4, the furies' entry"},
    {.id = level_object_id(0xFFFFFFFF95A40EB3),
     .class_code = B,
     .x = -1200,
     .y = 500,
     .role = "A6, the carts' start"},
    {.id = level_object_id(0xFFFFFFFFF4ED2918),
     .class_code = B,
     .x = 1200,
     .y = -1250,
     .role = "A7, the carts' goal"},
    {.id = 0x4E395122, .class_code = B, .x = 0, .y = 0, .role = "draw-order neighbour"},
};

// The caves: a gallery in three sections, a pair of worm holes in each, the worms' targets, the point
// the player flies to at the victory and the draw-order neighbour.
constexpr CampaignObject AZID_CAVES_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF9FDD31C9), .class_code = B, .x = -3700, .y = 300, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFFEC07CE58), .class_code = B, .x = -3500, .y = 500, .role = "A1"},
    {.id = level_object_id(0xBA9F667A70CE2854ull), .class_code = B, .x = -2700, .y = 500, .role = "A2"},
    {.id = 0x2B80D606, .class_code = B, .x = -2400, .y = 500, .role = "A3"},
    {.id = 0x53BF6448, .class_code = B, .x = -1600, .y = 500, .role = "A4"},
    {.id = 0x475C4E93, .class_code = B, .x = -1300, .y = 500, .role = "A5"},
    {.id = level_object_id(0xFFFFFFFF9A332F9A), .class_code = B, .x = -500, .y = 500, .role = "A6"},
    {.id = level_object_id(0xFF9A8847F5BB007Full), .class_code = B, .x = -3100, .y = 300, .role = "C0"},
    {.id = level_object_id(0xFFFFFFFF94C4C0E1), .class_code = B, .x = -2000, .y = 300, .role = "C1"},
    {.id = 0x72D5F7DD, .class_code = B, .x = -900, .y = 300, .role = "C2"},
    {.id = level_object_id(0xFFFFFFFF8ADDFDB9), .class_code = B, .x = -300, .y = 200, .role = "C3"},
    {.id = level_object_id(0xFFFFFFFF954244FA),
     .class_code = B,
     .x = -2000,
     .y = 0,
     .role = "draw-order neighbour"},
};

// The dead end: the player's post, the thug's post (the worms' goal), the worm hole, the camera's and
// the player's start, and the draw-order neighbour.
constexpr CampaignObject AZID_DEADEND_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFE03D463A), .class_code = B, .x = -200, .y = 400, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFF988C65D8), .class_code = B, .x = 300, .y = 400, .role = "A1"},
    {.id = level_object_id(0xFFFFFFFFC8F43A47),
     .class_code = B,
     .x = 800,
     .y = 500,
     .role = "A2, the worm hole"},
    {.id = level_object_id(0xFFFFFFFFE12F508F), .class_code = B, .x = -600, .y = 200, .role = "A3"},
    {.id = level_object_id(0xFFFFFFFFA1F7A933),
     .class_code = B,
     .x = 0,
     .y = 0,
     .role = "draw-order neighbour"},
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // AZID: the road runs from the evening through the night to the dawn.
    {.file = "AZID_gates.seria", .level_id = 226, .day_time = 18.5f, .day_speed = 0.03f,
     .bounds = {1500, 800, -1500, -900}, .crowd_sound = MEDIUM, .objects = AZID_GATES_OBJECTS},
    {.file = "AZID_stand.seria", .level_id = 227, .day_time = 0.0f, .bounds = {1500, 600, -1500, -1300},
     .crowd_sound = MEDIUM, .objects = AZID_STAND_OBJECTS},
    {.file = "AZID_caves.seria", .level_id = 228, .day_time = 0.0f, .world_radius = 4500, .crowd_sound = MEDIUM,
     .objects = AZID_CAVES_OBJECTS},
    {.file = "AZID_deadend.seria", .level_id = 229, .day_time = 3.5f, .day_speed = 0.03f,
     .bounds = {1000, 600, -1000, -800}, .crowd_sound = MEDIUM, .objects = AZID_DEADEND_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> azid_levels() {
    return LEVELS;
}
