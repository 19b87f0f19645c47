// The campaign table's GAIAR chapter: the intro, the burned town and GAIAR's grounds.
#include "scenario/campaign/chapters.h"
#include "scenario/campaign/gaiar.h"

using namespace campaign_rows;

namespace {

// The burning town: its picture, a large body that slides, and three spots on a ground strip.
constexpr CampaignObject GAIAR_BURNED_OBJECTS[] = {
    {.id = burned_town::TOWN,
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 1600,
     .height = 600,
     .sprite = "blackout",
     .opacity = 0.6f,
     .role = "town picture"},
    {.id = burned_town::PILOT_SPOT, .class_code = B, .x = -300, .y = 250, .role = "spot A"},
    {.id = burned_town::SURVIVOR_SPOT, .class_code = B, .x = 0, .y = 250, .role = "spot B"},
    {.id = burned_town::GUARD_SPOT, .class_code = B, .x = 300, .y = 250, .role = "spot C"},
};

// The GAIAR meadow: the player's place at the centre, the companion's two starts beside it, the point it
// flies off to (its way from its first start passes the centre, where it says farewell), and the mentor
// (6) and the second figure (1) left of the centre, standing on the meadow.
constexpr CampaignObject GAIAR_TRAINING_OBJECTS[] = {
    {.id = gaiar_training::CENTRE,
     .class_code = B,
     .x = 0,
     .y = 300,
     .role = "place 0",
     .route_to = gaiar_training::FLY_OFF,
     .route_mask = 2},
    {.id = gaiar_training::COMPANION_START,
     .class_code = B,
     .x = -300,
     .y = 300,
     .role = "place 1",
     .route_to = gaiar_training::CENTRE,
     .route_mask = 1 | 2},
    {.id = gaiar_training::RING, .class_code = B, .x = 300, .y = 300, .role = "place 2"},
    {.id = gaiar_training::FLY_OFF, .class_code = B, .x = 1500, .y = 300, .role = "place 3"},
    {.id = gaiar_training::MENTOR,
     .class_code = HUMAN_CODE,
     .x = -600,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 6,
     .role = "mentor"},
    {.id = gaiar_training::SECOND_FIGURE,
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 1,
     .role = "second figure"},
};

// The worm shaft between its walls (x 365 to 1400): the upper chamber above the ledge at y 40 with its
// anchor, the hole high in it, the companion's post and the start; the lower chamber (y 40 to 1643) with
// its anchor, the start under the ledge, a hole at each corner and the parent low in it.
constexpr CampaignObject GAIAR_POST_OBJECTS[] = {
    {.id = gaiar_post::UPPER_ANCHOR, .class_code = B, .x = 880, .y = -450, .role = "place 0"},
    {.id = gaiar_post::UPPER_HOLE, .class_code = B, .x = 820, .y = -950, .role = "place 1, the upper hole"},
    {.id = gaiar_post::LOWER_ANCHOR, .class_code = B, .x = 880, .y = 1150, .role = "place 2"},
    {.id = gaiar_post::COMPANION_POST, .class_code = B, .x = 600, .y = -350, .role = "place 3"},
    {.id = gaiar_post::UPPER_START, .class_code = B, .x = 880, .y = -250, .role = "start of part 0"},
    {.id = gaiar_post::LOWER_START, .class_code = B, .x = 880, .y = 350, .role = "start of part 1"},
    {.id = gaiar_post::LOWER_HOLES[0],
     .class_code = B,
     .x = 430,
     .y = 250,
     .role = "hole 0",
     .route_to = gaiar_post::LOWER_ANCHOR,
     .route_mask = 2},
    {.id = gaiar_post::LOWER_HOLES[1],
     .class_code = B,
     .x = 1330,
     .y = 250,
     .role = "hole 1",
     .route_to = gaiar_post::LOWER_ANCHOR,
     .route_mask = 2},
    {.id = gaiar_post::LOWER_HOLES[2],
     .class_code = B,
     .x = 430,
     .y = 1550,
     .role = "hole 2",
     .route_to = gaiar_post::LOWER_ANCHOR,
     .route_mask = 2},
    {.id = gaiar_post::LOWER_HOLES[3],
     .class_code = B,
     .x = 1330,
     .y = 1550,
     .role = "hole 3",
     .route_to = gaiar_post::LOWER_ANCHOR,
     .route_mask = 2},
    {.id = gaiar_post::LOWER_PARENT, .class_code = B, .x = 880, .y = 1600, .role = "parent of part 1"},
};

// GAIAR's caravan: the caravan forms behind place 0, makes for its goal (place 1) and passes two places
// the scene only looks up.
constexpr CampaignObject GAIAR_CARAVAN_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFF65306D9), .class_code = B, .x = 0, .y = 300, .role = "place 0"},
    {.id = level_object_id(0xFFFFFFFFAB29EDDA),
     .class_code = B,
     .x = 2500,
     .y = 300,
     .role = "place 1, the goal"},
    {.id = 0x1D4235F8, .class_code = B, .x = -3000, .y = 300, .role = "place 2"},
    {.id = 0x24739C33, .class_code = B, .x = -6000, .y = 300, .role = "place 3"},
};

// The worm escort: the worm starts at place 2 between the companion's and the player's posts; its goal
// lies 8000 to the left.
constexpr CampaignObject GAIAR_ESCORT_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF93CDD47B), .class_code = B, .x = -200, .y = 300, .role = "place 0"},
    {.id = 0x4FDA3495, .class_code = B, .x = 200, .y = 300, .role = "place 1"},
    {.id = level_object_id(0xFFFFFFFFA665AF1F), .class_code = B, .x = 0, .y = 350, .role = "place 2"},
    {.id = 0x5FD74D0F, .class_code = B, .x = -8000, .y = 300, .role = "goal"},
};

// The night plain where the roads meet: where worm and rider are made, the worm's destinations, the
// player's starts, three figures (4, 1 and 6) and two speakers near the centre.
constexpr CampaignObject GAIAR_SOPHIT_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFDCF7038D), .class_code = B, .x = 0, .y = 300, .role = "place 0"},
    {.id = 0x1A80F7F2, .class_code = B, .x = 1000, .y = 300, .role = "place 1"},
    {.id = level_object_id(0xFFFFFFFFDA8C598F), .class_code = B, .x = -1500, .y = 300, .role = "place 2"},
    {.id = 0x014D707F, .class_code = B, .x = -1200, .y = 200, .role = "place 3"},
    {.id = 0x3EA79582,
     .class_code = HUMAN_CODE,
     .x = -150,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 4,
     .role = "figure 0"},
    {.id = level_object_id(0xFFFFFFFFC8FB0924),
     .class_code = HUMAN_CODE,
     .x = -250,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 1,
     .role = "figure 1"},
    {.id = 0x11F65AB8,
     .class_code = HUMAN_CODE,
     .x = -350,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 6,
     .role = "figure 2"},
    {.id = 0x19BB11F8,
     .class_code = B,
     .x = 150,
     .y = 330,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker 0"},
    {.id = level_object_id(0xFFFFFFFFF9D692B4),
     .class_code = B,
     .x = 250,
     .y = 330,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker 1"},
};

// The burned post on its hill: the ring centre 300 from the player's post (place 2, as on the night
// plain), the allies' starts, and the posts of the newcomers and of the player's side.
constexpr CampaignObject GAIAR_INVASION_OBJECTS[] = {
    {.id = 0x5E9CC4DA, .class_code = B, .x = 300, .y = 500, .role = "place 0, the ring centre"},
    {.id = 0x1A80F7F2, .class_code = B, .x = 1000, .y = 500, .role = "place 1"},
    {.id = level_object_id(0xFFFFFFFFDA8C598F),
     .class_code = B,
     .x = 0,
     .y = 550,
     .role = "place 2, the post"},
    {.id = level_object_id(0xFFFFFFFF9559A28D), .class_code = B, .x = -300, .y = 550, .role = "place 3"},
    {.id = level_object_id(0xFFFFFFFF8BA1EA91), .class_code = B, .x = -400, .y = 550, .role = "place 4"},
    {.id = 0x10E416F4, .class_code = B, .x = -500, .y = 550, .role = "place 5"},
    {.id = 0x41316A32, .class_code = B, .x = 150, .y = 550, .role = "newcomer post 0"},
    {.id = 0x0BD213B4, .class_code = B, .x = 250, .y = 550, .role = "newcomer post 1"},
    {.id = level_object_id(0xFFFFFFFFA48DBA70),
     .class_code = B,
     .x = 350,
     .y = 550,
     .role = "newcomer post 2"},
    {.id = level_object_id(0xFFFFFFFFF7A36512), .class_code = B, .x = -150, .y = 550, .role = "side post 0"},
    {.id = level_object_id(0xFFFFFFFF917693DE), .class_code = B, .x = -250, .y = 550, .role = "side post 1"},
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // GAIAR.
    {.file = "INTRO.seria", .level_id = 10, .shipped = true, .world_radius = 9000, .low_atitude = 1000},
    {.file = "GAIAR_burned.seria", .level_id = 11, .shipped = true, .day_time = 21.0f, .objects = GAIAR_BURNED_OBJECTS},
    {.file = "GAIAR_training.seria", .level_id = 206, .shipped = true, .bounds = {1150, 400, -1150, -600},
     .crowd_sound = MEDIUM, .objects = GAIAR_TRAINING_OBJECTS},
    {.file = "GAIAR_post.seria", .level_id = 203, .shipped = true, .world_radius = 3000, .low_atitude = 2500,
     .bounds = {1400, 1643, 365, -980}, .crowd_sound = MEDIUM, .objects = GAIAR_POST_OBJECTS},
    {.file = "GAIAR_saiady.seria", .level_id = 202, .bounds = {1000, 400, -1000, -600}, .crowd_sound = MEDIUM},
    {.file = "GAIAR_bay.seria", .level_id = 500, .crowd_sound = MEDIUM},
    {.file = "GAIAR_caravan.seria", .level_id = 501, .world_radius = 8000, .bounds = {3000, 500, -6500, -900},
     .crowd_sound = MEDIUM, .objects = GAIAR_CARAVAN_OBJECTS},
    {.file = "GAIAR_escort.seria", .level_id = 204, .world_radius = 10000, .bounds = {9500, 500, -8500, -1200},
     .crowd_sound = MEDIUM, .objects = GAIAR_ESCORT_OBJECTS},
    {.file = "GAIAR_sophit.seria", .level_id = 207, .day_time = 22.0f, .world_radius = 3000,
     .bounds = {2000, 500, -2000, -900},
     .crowd_sound = MEDIUM, .objects = GAIAR_SOPHIT_OBJECTS},
    {.file = "GAIAR_invasion.seria", .level_id = 205, .bounds = {1500, 600, -1500, -800}, .crowd_sound = MEDIUM,
     .objects = GAIAR_INVASION_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> gaiar_levels() {
    return LEVELS;
}
