// The campaign table's AZID chapter: the road from the gates through the caves to the dead end.
#include "scenario/campaign/azid.h"
#include "scenario/campaign/chapters.h"

using namespace campaign_rows;

namespace {

// The AZID road. The gates: the player's post, the ally's, a filler, the defended gate behind the post,
// and the centre of the ring the waves come from, 700 in front of the post and above it, so that the
// worms drop onto the pass (its floor's top at y 700) and the furies come from the sky.
constexpr CampaignObject AZID_GATES_OBJECTS[] = {
    {.id = azid_gates::PLAYER_POST, .class_code = B, .x = 0, .y = 600, .role = "A0, the player's post"},
    {.id = azid_gates::ALLY_POST, .class_code = B, .x = -150, .y = 600, .role = "A1, the ally's post"},
    {.id = azid_gates::FILLER, .class_code = B, .x = 150, .y = 600, .role = "A2"},
    {.id = azid_gates::GATE,
     .class_code = B,
     .x = -400,
     .y = 620,
     .width = 60,
     .height = 120,
     .sprite = "wood_gross_01",
     .role = "A3, the gate"},
    {.id = azid_gates::WAVE_CENTRE, .class_code = B, .x = 700, .y = 0, .role = "A4, the wave ring"},
};

// The cave hall: the player's post, the point worms and furies close in on (A1, also A5), a filler, the
// worm hole, the furies' entry, the carts' start and their goal high above the hall (a cart that climbs
// out past y -1240 is gone), and the draw-order neighbour. Its floor's top is at y 580.
constexpr CampaignObject AZID_STAND_OBJECTS[] = {
    {.id = azid_stand::PLAYER_POST, .class_code = B, .x = 0, .y = 400, .role = "A0, the player's post"},
    {.id = azid_stand::CLOSE_IN,
     .class_code = B,
     .x = 200,
     .y = 450,
     .role = "A1 and A5, the close-in point"},
    {.id = azid_stand::FILLER, .class_code = B, .x = -200, .y = 450, .role = "A2"},
    {.id = azid_stand::WORM_HOLE, .class_code = B, .x = 900, .y = 520, .role = "A3, the worm hole"},
    {.id = azid_stand::FURY_ENTRY, .class_code = B, .x = -900, .y = -300, .role = "A4, the furies' entry"},
    {.id = azid_stand::CART_START, .class_code = B, .x = -1200, .y = 450, .role = "A6, the carts' start"},
    {.id = azid_stand::CART_GOAL, .class_code = B, .x = 1200, .y = -1400, .role = "A7, the carts' goal"},
    {.id = azid_stand::NEIGHBOUR, .class_code = B, .x = 0, .y = 0, .role = "draw-order neighbour"},
};

// The gallery: three sections between x -3844 and -925, a pair of worm holes in each, the worms'
// targets, the far end the player flies to at the victory (before the way out at -285) and the
// draw-order neighbour. Its floor's top is at y 520.
constexpr CampaignObject AZID_CAVES_OBJECTS[] = {
    {.id = azid_caves::PLAYER_POST, .class_code = B, .x = -3700, .y = 400, .role = "A0, the player's post"},
    {.id = azid_caves::WORM_HOLES[0], .class_code = B, .x = -3650, .y = 470, .role = "A1, section 0"},
    {.id = azid_caves::WORM_HOLES[1], .class_code = B, .x = -2900, .y = 470, .role = "A2, section 0"},
    {.id = azid_caves::WORM_HOLES[2], .class_code = B, .x = -2750, .y = 470, .role = "A3, section 1"},
    {.id = azid_caves::WORM_HOLES[3], .class_code = B, .x = -2160, .y = 470, .role = "A4, section 1"},
    {.id = azid_caves::WORM_HOLES[4], .class_code = B, .x = -2040, .y = 470, .role = "A5, section 2"},
    {.id = azid_caves::WORM_HOLES[5], .class_code = B, .x = -1000, .y = 470, .role = "A6, section 2"},
    {.id = azid_caves::TARGETS[0], .class_code = B, .x = -3300, .y = 450, .role = "C0, section 0's target"},
    {.id = azid_caves::TARGETS[1], .class_code = B, .x = -2450, .y = 450, .role = "C1, section 1's target"},
    {.id = azid_caves::TARGETS[2], .class_code = B, .x = -1500, .y = 450, .role = "C2, section 2's target"},
    {.id = azid_caves::TARGETS[3], .class_code = B, .x = -500, .y = 350, .role = "C3, the far end"},
    {.id = azid_caves::NEIGHBOUR, .class_code = B, .x = -2000, .y = 0, .role = "draw-order neighbour"},
};

// The dead end: the player's post, the thug's post (the worms' goal), the worm hole, the camera's and
// the player's start, and the draw-order neighbour. Its floor's top is at y 560.
constexpr CampaignObject AZID_DEADEND_OBJECTS[] = {
    {.id = azid_deadend::PLAYER_POST, .class_code = B, .x = -200, .y = 450, .role = "A0, the player's post"},
    {.id = azid_deadend::THUG_POST, .class_code = B, .x = 250, .y = 450, .role = "A1, the thug's post"},
    {.id = azid_deadend::WORM_HOLE, .class_code = B, .x = 800, .y = 500, .role = "A2, the worm hole"},
    {.id = azid_deadend::START, .class_code = B, .x = -600, .y = 300, .role = "A3, the start"},
    {.id = azid_deadend::NEIGHBOUR, .class_code = B, .x = 0, .y = 0, .role = "draw-order neighbour"},
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // AZID: the road runs from the evening through the night to the dawn.
    {.file = "AZID_gates.seria", .level_id = 226, .shipped = true, .day_time = 18.5f, .day_speed = 0.03f,
     .bounds = {1500, 700, -1500, -900}, .crowd_sound = MEDIUM, .objects = AZID_GATES_OBJECTS},
    {.file = "AZID_stand.seria", .level_id = 227, .shipped = true, .day_time = 0.0f,
     .bounds = {1500, 580, -1500, -1300}, .crowd_sound = MEDIUM, .objects = AZID_STAND_OBJECTS},
    // The gallery's scene sets its sides by the section; the row closes its top and its floor.
    {.file = "AZID_caves.seria", .level_id = 228, .shipped = true, .day_time = 0.0f, .world_radius = 4500,
     .bounds = {azid_caves::SECTION_ENDS[0], 520, azid_caves::LEFT_END, -700}, .crowd_sound = MEDIUM,
     .objects = AZID_CAVES_OBJECTS},
    {.file = "AZID_deadend.seria", .level_id = 229, .shipped = true, .day_time = 3.5f, .day_speed = 0.03f,
     .bounds = {1000, 560, -1000, -800}, .crowd_sound = MEDIUM, .objects = AZID_DEADEND_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> azid_levels() {
    return LEVELS;
}
