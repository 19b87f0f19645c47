// The campaign table's KADISH chapter: the competitions, the rings, the halls and the departure.
#include "scenario/campaign/chapters.h"
#include "scenario/campaign/kadish.h"

using namespace campaign_rows;

namespace {

// KADISH's small ring: the player's post at the centre, the opponents' and the ally's posts, the second
// waves' spawn points at the rim, and the host (16).
constexpr CampaignObject KADISH_SMALL_OBJECTS[] = {
    {.id = small_ring::POSTS[0], .class_code = B, .x = 0, .y = 250, .role = "A0"},
    {.id = small_ring::POSTS[1], .class_code = B, .x = -400, .y = 200, .role = "A1"},
    {.id = small_ring::POSTS[2], .class_code = B, .x = -200, .y = 250, .role = "A2"},
    {.id = small_ring::POSTS[3], .class_code = B, .x = 400, .y = 200, .role = "A3"},
    {.id = small_ring::POSTS[4], .class_code = B, .x = 0, .y = -200, .role = "A4"},
    {.id = small_ring::RIM[0], .class_code = B, .x = -750, .y = -300, .role = "B0"},
    {.id = small_ring::RIM[1], .class_code = B, .x = 0, .y = -550, .role = "B1"},
    {.id = small_ring::RIM[2], .class_code = B, .x = 750, .y = -300, .role = "B2"},
    {.id = small_ring::HOST,
     .class_code = HUMAN_CODE,
     .x = -700,
     .y = 360,
     .width = 20,
     .height = 40,
     .character = small_ring::HOST_CHARACTER,
     .role = "host"},
};

// KADISH's rotor arena: the four posts and five rotors pinned at their centres, fixed until the scene sets
// them turning (mirrored ones turn the other way); R2 carries the engine's sound.
constexpr CampaignObject KADISH_LARGE_OBJECTS[] = {
    {.id = rotor_arena::POSTS[0], .class_code = B, .x = 0, .y = 250, .role = "A0"},
    {.id = rotor_arena::POSTS[1], .class_code = B, .x = -450, .y = 150, .role = "A1"},
    {.id = rotor_arena::POSTS[2], .class_code = B, .x = 0, .y = -250, .role = "A2"},
    {.id = rotor_arena::POSTS[3], .class_code = B, .x = 450, .y = 150, .role = "A3"},
    {.id = rotor_arena::ROTORS[0],
     .class_code = B,
     .x = -800,
     .y = 0,
     .width = 200,
     .height = 24,
     .layer = 3,
     .sprite = "rem_metall_03",
     .role = "rotor R0",
     .density2 = 5},
    {.id = rotor_arena::ROTORS[1],
     .class_code = B,
     .x = -400,
     .y = -300,
     .width = 200,
     .height = 24,
     .layer = 3,
     .sprite = "rem_metall_03",
     .role = "rotor R1",
     .density2 = 5,
     .mirrored = true},
    {.id = rotor_arena::ROTORS[2],
     .class_code = B,
     .x = 0,
     .y = 50,
     .width = 200,
     .height = 24,
     .layer = 3,
     .sprite = "rem_metall_03",
     .role = "rotor R2",
     .density2 = 5},
    {.id = rotor_arena::ROTORS[3],
     .class_code = B,
     .x = 400,
     .y = -300,
     .width = 200,
     .height = 24,
     .layer = 3,
     .sprite = "rem_metall_03",
     .role = "rotor R3",
     .density2 = 5,
     .mirrored = true},
    {.id = rotor_arena::ROTORS[4],
     .class_code = B,
     .x = 800,
     .y = 0,
     .width = 200,
     .height = 24,
     .layer = 3,
     .sprite = "rem_metall_03",
     .role = "rotor R4",
     .density2 = 5},
};

// KADISH's white hall: the player's post, the machine's spawn point, the host (16) and the draw-order
// neighbour.
constexpr CampaignObject KADISH_WHITEHALL_OBJECTS[] = {
    {.id = white_hall::POST, .class_code = B, .x = -300, .y = 250, .role = "A0"},
    {.id = white_hall::MACHINE_START, .class_code = B, .x = 300, .y = 200, .role = "A1"},
    {.id = white_hall::HOST,
     .class_code = HUMAN_CODE,
     .x = -700,
     .y = 360,
     .width = 20,
     .height = 40,
     .character = white_hall::HOST_CHARACTER,
     .role = "host"},
    {.id = white_hall::NEIGHBOUR, .class_code = B, .x = 0, .y = 0, .role = "draw-order neighbour"},
};

// A target of the throwing field: a wooden post on the ground that the mace knocks down and breaks.
constexpr CampaignObject target(int i, float x) {
    return {.id = throwing_field::TARGETS[i],
            .class_code = B,
            .x = x,
            .y = 350,
            .width = 24,
            .height = 40,
            .density = 5,
            .layer = 3,
            .sprite = "wood_gross_01",
            .role = "target",
            .health = 20};
}

// KADISH's throwing contest: the player's post, the judge (19) and seven targets to the right that the
// mace can knock down and destroy.
constexpr CampaignObject KADISH_COMP1_OBJECTS[] = {
    {.id = throwing_field::POST, .class_code = B, .x = 0, .y = 100, .role = "A0"},
    {.id = throwing_field::JUDGE,
     .class_code = HUMAN_CODE,
     .x = -300,
     .y = 360,
     .width = 20,
     .height = 40,
     .character = throwing_field::JUDGE_CHARACTER,
     .role = "judge"},
    target(0, 300),
    target(1, 400),
    target(2, 500),
    target(3, 600),
    target(4, 700),
    target(5, 800),
    target(6, 900),
};

// KADISH's basket court: the post the player's machine is tethered to.
constexpr CampaignObject KADISH_COMP2_OBJECTS[] = {
    {.id = basket_court::POST, .class_code = B, .x = 0, .y = 200, .role = "A0, the post"},
};

// KADISH's great hall: the player's post on the left, the opponents' two on the right, the two notables
// (12, 19), a figure (5) and the host (16) standing along the floor (its top at y 400), and the hall's mark.
constexpr CampaignObject KADISH_HALL_OBJECTS[] = {
    {.id = kadish_hall::PLAYER_POST, .class_code = B, .x = -300, .y = 300, .role = "A0, the player's post"},
    {.id = kadish_hall::FIRST_OPPONENT_POST, .class_code = B, .x = 300, .y = 250, .role = "A1"},
    {.id = kadish_hall::SECOND_OPPONENT_POST, .class_code = B, .x = 450, .y = 250, .role = "A2"},
    {.id = kadish_hall::ELDER,
     .class_code = HUMAN_CODE,
     .x = -760,
     .y = 380,
     .width = 20,
     .height = 40,
     .character = 12,
     .role = "elder"},
    {.id = kadish_hall::STEWARD,
     .class_code = HUMAN_CODE,
     .x = -700,
     .y = 380,
     .width = 20,
     .height = 40,
     .character = 19,
     .role = "steward"},
    {.id = kadish_hall::FIGURE,
     .class_code = HUMAN_CODE,
     .x = 700,
     .y = 380,
     .width = 20,
     .height = 40,
     .character = 5,
     .role = "figure"},
    {.id = kadish_hall::HOST,
     .class_code = HUMAN_CODE,
     .x = -620,
     .y = 380,
     .width = 20,
     .height = 40,
     .character = 16,
     .role = "host"},
    {.id = kadish_hall::MARK, .class_code = B, .x = 0, .y = -300, .role = "mark"},
};

// KADISH's dawn terrace: four posts above the floor (its top at y 400), a speaker and four figures. The
// first figure stands by the meeting point, so that the arrival's talk goes on without a walk.
constexpr CampaignObject KADISH_WIND_OBJECTS[] = {
    {.id = kadish_wind::PLAYER_POST, .class_code = B, .x = -300, .y = 250, .role = "A0"},
    {.id = kadish_wind::OPPONENT_POST, .class_code = B, .x = 300, .y = 250, .role = "A1"},
    {.id = kadish_wind::MEETING_POINT, .class_code = B, .x = -735, .y = 370, .role = "A2, the meeting point"},
    {.id = kadish_wind::FIGURES_POST, .class_code = B, .x = 700, .y = 370, .role = "A3, the figures' post"},
    {.id = kadish_wind::SPEAKER,
     .class_code = B,
     .x = -850,
     .y = 380,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker"},
    {.id = kadish_wind::FIGURES[0],
     .class_code = CREATURE_CODE,
     .x = -750,
     .y = 370,
     .width = 15,
     .height = 30,
     .density = 30,
     .layer = 3,
     .role = "figure 0"},
    {.id = kadish_wind::FIGURES[1],
     .class_code = CREATURE_CODE,
     .x = -800,
     .y = 370,
     .width = 15,
     .height = 30,
     .density = 30,
     .layer = 3,
     .role = "figure 1"},
    {.id = kadish_wind::FIGURES[2],
     .class_code = CREATURE_CODE,
     .x = 600,
     .y = 370,
     .width = 15,
     .height = 30,
     .density = 30,
     .layer = 3,
     .role = "figure 2"},
    {.id = kadish_wind::FIGURES[3],
     .class_code = CREATURE_CODE,
     .x = 650,
     .y = 370,
     .width = 15,
     .height = 30,
     .density = 30,
     .layer = 3,
     .role = "figure 3"},
};

// KADISH's departure: three figures (13, 8 and 21) and two objects that speak with them, on a floor whose
// top is at y 360; no player.
constexpr CampaignObject KADISH_SENEHIRIM_OBJECTS[] = {
    {.id = kadish_senehirim::MAIN_SPEAKER,
     .class_code = HUMAN_CODE,
     .x = -200,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 13,
     .role = "main speaker"},
    {.id = kadish_senehirim::SECOND_SPEAKER,
     .class_code = B,
     .x = -100,
     .y = 340,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "second speaker"},
    {.id = kadish_senehirim::GUIDE,
     .class_code = HUMAN_CODE,
     .x = 0,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 8,
     .role = "guide"},
    {.id = kadish_senehirim::FOURTH_SPEAKER,
     .class_code = B,
     .x = 100,
     .y = 340,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "fourth speaker"},
    {.id = kadish_senehirim::COMPANION,
     .class_code = HUMAN_CODE,
     .x = 200,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 21,
     .role = "companion"},
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // KADISH.
    {.file = "KADISH_comp1.seria", .level_id = 230, .shipped = true, .day_time = 19.0f,
     .bounds = {1200, 600, -600, -300}, .crowd_sound = ARENA, .objects = KADISH_COMP1_OBJECTS},
    // The machine is tied to its post and reaches only the baskets that come to it, so the crowd weighs
    // each smash as the tethered pit bout does.
    {.file = "KADISH_comp2.seria", .level_id = 231, .shipped = true, .day_time = 19.0f,
     .bounds = {800, 400, -800, -600}, .crowd_sound = ARENA, .fame_effect = 2.5f,
     .objects = KADISH_COMP2_OBJECTS},
    {.file = "KADISH_small.seria", .level_id = 250, .shipped = true, .day_time = 19.0f,
     .bounds = {800, 400, -800, -600}, .crowd_sound = ARENA, .objects = KADISH_SMALL_OBJECTS},
    {.file = "KADISH_large.seria", .level_id = 240, .shipped = true, .day_time = 15.0f,
     .bounds = {1200, 400, -1200, -800}, .crowd_sound = ARENA, .objects = KADISH_LARGE_OBJECTS},
    {.file = "KADISH_hammerball.seria", .level_id = 245, .shipped = true, .bounds = {640, 0, -700, 0}, .crowd_sound = ARENA,
     .std_background = 1, .objects = hammerball_team_objects()},
    {.file = "KADISH_whitehall.seria", .level_id = 255, .shipped = true, .external = false,
     .bounds = {900, 400, -900, -600}, .crowd_sound = ARENA, .objects = KADISH_WHITEHALL_OBJECTS},
    {.file = "KADISH_hall.seria", .level_id = 260, .shipped = true, .external = false,
     .bounds = {900, 400, -900, -600}, .crowd_sound = ARENA, .objects = KADISH_HALL_OBJECTS},
    {.file = "KADISH_wind.seria", .level_id = 270, .shipped = true, .day_time = 6.0f, .bounds = {1000, 400, -1000, -700},
     .crowd_sound = ARENA, .objects = KADISH_WIND_OBJECTS},
    {.file = "KADISH_senehirim.seria", .level_id = 280, .shipped = true, .day_time = 6.5f, .objects = KADISH_SENEHIRIM_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> kadish_levels() {
    return LEVELS;
}
