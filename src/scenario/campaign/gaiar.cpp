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
    {.id = caravan_road::START, .class_code = B, .x = 0, .y = 300, .role = "place 0"},
    {.id = caravan_road::GOAL, .class_code = B, .x = 2500, .y = 300, .role = "place 1, the goal"},
    {.id = caravan_road::ROAD_PLACE_2, .class_code = B, .x = -3000, .y = 300, .role = "place 2"},
    {.id = caravan_road::ROAD_PLACE_3, .class_code = B, .x = -6000, .y = 300, .role = "place 3"},
};

// The bay: the player's start (also the third worm's post) in the middle, the saws' way in high on the
// left, the worms' starts and posts along the shore with a cart behind each start, and a wooden tower
// that falls at the end.
constexpr CampaignObject GAIAR_BAY_OBJECTS[] = {
    {.id = carts_bay::PLAYER_START,
     .class_code = B,
     .x = 200,
     .y = 250,
     .role = "place 0, the player's start"},
    {.id = carts_bay::SAW_ENTRY, .class_code = B, .x = -1300, .y = -600, .role = "place 1, the saws' way in"},
    {.id = carts_bay::WORM_STARTS[0], .class_code = B, .x = -1000, .y = 400, .role = "place 2"},
    {.id = carts_bay::WORM_STARTS[1], .class_code = B, .x = -400, .y = 400, .role = "place 3"},
    {.id = carts_bay::WORM_STARTS[2], .class_code = B, .x = 400, .y = 400, .role = "place 4"},
    {.id = carts_bay::WORM_STARTS[3], .class_code = B, .x = 1000, .y = 400, .role = "place 5"},
    {.id = carts_bay::FALLING_STRUCTURE,
     .class_code = B,
     .x = 1350,
     .y = 480,
     .width = 60,
     .height = 200,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_03",
     .role = "place 6, the tower that falls"},
    {.id = carts_bay::WORM_POSTS[0], .class_code = B, .x = -1100, .y = 350, .role = "post 0"},
    {.id = carts_bay::WORM_POSTS[1], .class_code = B, .x = -500, .y = 350, .role = "post 1"},
    {.id = carts_bay::WORM_POSTS[3], .class_code = B, .x = 1100, .y = 350, .role = "post 3"},
    {.id = carts_bay::CARTS[0],
     .class_code = B,
     .x = -900,
     .y = 540,
     .width = 70,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_02",
     .role = "cart 0"},
    {.id = carts_bay::CARTS[1],
     .class_code = B,
     .x = -500,
     .y = 540,
     .width = 70,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_02",
     .role = "cart 1"},
    {.id = carts_bay::CARTS[2],
     .class_code = B,
     .x = 300,
     .y = 540,
     .width = 70,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_02",
     .role = "cart 2"},
    {.id = carts_bay::CARTS[3],
     .class_code = B,
     .x = 900,
     .y = 540,
     .width = 70,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_02",
     .role = "cart 3"},
};

// The worm escort: the worm starts at place 2 between the companion's and the player's posts; its goal
// lies 8000 to the left. Place 2 stands 150 above the plain (its top at y 400): the worm's seat hangs 90
// below the core with the rider on it, so a lower start makes them inside the ground, where the rider is
// crushed and sinks through it and the seat drags in it. On the first visit the worm comes from the far point
// (9000, -500), inside the world's radius.
constexpr CampaignObject GAIAR_ESCORT_OBJECTS[] = {
    {.id = worm_escort::COMPANION_POST, .class_code = B, .x = -200, .y = 300, .role = "place 0"},
    {.id = worm_escort::PLAYER_POST, .class_code = B, .x = 200, .y = 300, .role = "place 1"},
    {.id = worm_escort::WORM_START, .class_code = B, .x = 0, .y = 250, .role = "place 2"},
    {.id = worm_escort::GOAL, .class_code = B, .x = -8000, .y = 300, .role = "goal"},
};

// The night plain where the roads meet: where worm and rider are made, the worm's destinations, the
// player's starts, three figures (4, 1 and 6) and two speakers near the centre.
constexpr CampaignObject GAIAR_SOPHIT_OBJECTS[] = {
    {.id = night_plain::WORM_PLACE, .class_code = B, .x = 0, .y = 300, .role = "place 0"},
    {.id = night_plain::FIRST_DESTINATION, .class_code = B, .x = 1000, .y = 300, .role = "place 1"},
    {.id = night_plain::PLAYER_START, .class_code = B, .x = -1500, .y = 300, .role = "place 2"},
    {.id = night_plain::FIGHT_START, .class_code = B, .x = -1200, .y = 200, .role = "place 3"},
    {.id = night_plain::FIGURE_0,
     .class_code = HUMAN_CODE,
     .x = -150,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 4,
     .role = "figure 0"},
    {.id = night_plain::FIGURE_1,
     .class_code = HUMAN_CODE,
     .x = -250,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 1,
     .role = "figure 1"},
    {.id = night_plain::FIGURE_2,
     .class_code = HUMAN_CODE,
     .x = -350,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 6,
     .role = "figure 2"},
    {.id = night_plain::SPEAKER_3,
     .class_code = B,
     .x = 150,
     .y = 330,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker 3"},
    {.id = night_plain::SPEAKER_4,
     .class_code = B,
     .x = 250,
     .y = 330,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker 4"},
};

// The burned post on its hill: the ring centre above and beside the player's post (place 2, as on the
// night plain), the allies' starts, and the posts of the newcomers and of the player's side close to it.
constexpr CampaignObject GAIAR_INVASION_OBJECTS[] = {
    {.id = burned_post::RING_CENTRE, .class_code = B, .x = 250, .y = 250, .role = "place 0, the ring centre"},
    {.id = burned_post::PLACE_1, .class_code = B, .x = 1000, .y = 500, .role = "place 1"},
    {.id = burned_post::POST, .class_code = B, .x = 0, .y = 550, .role = "place 2, the post"},
    {.id = burned_post::SECOND_ALLY_START, .class_code = B, .x = -300, .y = 550, .role = "place 3"},
    {.id = burned_post::COMPANION_START, .class_code = B, .x = -400, .y = 550, .role = "place 4"},
    {.id = burned_post::THIRD_ALLY_START, .class_code = B, .x = -500, .y = 550, .role = "place 5"},
    {.id = burned_post::NEWCOMER_POSTS[0], .class_code = B, .x = 60, .y = 550, .role = "newcomer post 0"},
    {.id = burned_post::NEWCOMER_POSTS[1], .class_code = B, .x = 140, .y = 550, .role = "newcomer post 1"},
    {.id = burned_post::NEWCOMER_POSTS[2], .class_code = B, .x = 220, .y = 550, .role = "newcomer post 2"},
    {.id = burned_post::SIDE_POSTS[0], .class_code = B, .x = -60, .y = 550, .role = "side post 0"},
    {.id = burned_post::SIDE_POSTS[1], .class_code = B, .x = -140, .y = 550, .role = "side post 1"},
};

// The duel ground, 2000 wide: the player's place left of the centre beside the kept object, the four
// anchors at the ring's edges, the row of posts on the right (the three copter duellists, the fourth and
// the fifth, the master and the player's post in the raid talk), and the raiders' posts at the far right.
constexpr CampaignObject GAIAR_SAIADY_OBJECTS[] = {
    {.id = duel_ground::PLACE_0, .class_code = B, .x = -300, .y = 300, .role = "place 0"},
    {.id = duel_ground::KEPT, .class_code = B, .x = -400, .y = 300, .role = "kept object"},
    {.id = duel_ground::ANCHORS[0], .class_code = B, .x = -850, .y = 250, .role = "anchor left low"},
    {.id = duel_ground::ANCHORS[1], .class_code = B, .x = 850, .y = 250, .role = "anchor right low"},
    {.id = duel_ground::ANCHORS[2], .class_code = B, .x = -850, .y = -400, .role = "anchor left high"},
    {.id = duel_ground::ANCHORS[3], .class_code = B, .x = 850, .y = -400, .role = "anchor right high"},
    {.id = duel_ground::COPTER_POSTS[0],
     .class_code = B,
     .x = 100,
     .y = 300,
     .role = "copter duellist post 1"},
    {.id = duel_ground::COPTER_POSTS[1],
     .class_code = B,
     .x = 180,
     .y = 300,
     .role = "copter duellist post 2"},
    {.id = duel_ground::COPTER_POSTS[2],
     .class_code = B,
     .x = 260,
     .y = 300,
     .role = "copter duellist post 3"},
    {.id = duel_ground::FOURTH_POST, .class_code = B, .x = 340, .y = 300, .role = "duellist post 4"},
    {.id = duel_ground::SCUM_POST, .class_code = B, .x = 420, .y = 300, .role = "scum duellist post"},
    {.id = duel_ground::MASTER_POST, .class_code = B, .x = 500, .y = 300, .role = "master post"},
    {.id = duel_ground::PLAYER_RAID_POST, .class_code = B, .x = 580, .y = 300, .role = "player raid post"},
    {.id = duel_ground::RAID_POSTS[0], .class_code = B, .x = 760, .y = 300, .role = "raid post 0"},
    {.id = duel_ground::RAID_POSTS[1], .class_code = B, .x = 840, .y = 300, .role = "raid post 1"},
    {.id = duel_ground::RAID_POSTS[2], .class_code = B, .x = 920, .y = 300, .role = "raid post 2"},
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
    {.file = "GAIAR_saiady.seria", .level_id = 202, .shipped = true, .bounds = {1000, 400, -1000, -600},
     .crowd_sound = MEDIUM, .objects = GAIAR_SAIADY_OBJECTS},
    {.file = "GAIAR_bay.seria", .level_id = 500, .shipped = true, .world_radius = 3000, .crowd_sound = MEDIUM,
     .objects = GAIAR_BAY_OBJECTS},
    {.file = "GAIAR_caravan.seria", .level_id = 501, .shipped = true, .day_time = 18.0f, .world_radius = 8000, .bounds = {3000, 500, -6500, -900},
     .crowd_sound = MEDIUM, .objects = GAIAR_CARAVAN_OBJECTS},
    {.file = "GAIAR_escort.seria", .level_id = 204, .shipped = true, .day_speed = 0.01f, .world_radius = 10000, .bounds = {9500, 500, -8500, -1200},
     .crowd_sound = MEDIUM, .objects = GAIAR_ESCORT_OBJECTS},
    {.file = "GAIAR_sophit.seria", .level_id = 207, .shipped = true, .day_time = 22.0f, .day_speed = 0.01f,
     .world_radius = 3000,
     .bounds = {2000, 500, -2000, -900},
     .crowd_sound = MEDIUM, .objects = GAIAR_SOPHIT_OBJECTS},
    {.file = "GAIAR_invasion.seria", .level_id = 205, .shipped = true, .day_time = 7.0f,
     .bounds = {1500, 600, -1500, -800}, .crowd_sound = MEDIUM,
     .objects = GAIAR_INVASION_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> gaiar_levels() {
    return LEVELS;
}
