// The campaign table's game modes: the hall's yard, the booth arenas and their forms for several players,
// the hunt and its keep, the hammer-ball fields, the supply stop and the champion's ground.
#include "scenario/campaign/chapters.h"
#include "scenario/campaign/modes.h"

#include <algorithm>
#include <vector>

using namespace campaign_rows;

namespace {

// The booth arena of one player: the host enclosure the machines rise out of (a pit whose top line lies
// above its three entry places), two targets the fighters are sent to, return anchors beyond the walls
// and the container that takes what machines release.
constexpr CampaignObject ARIA_OBJECTS[] = {
    {.id = host_arena::CAMERA, .class_code = B, .x = 0, .y = -100, .role = "camera anchor"},
    {.id = host_arena::SPEAKER,
     .class_code = B,
     .x = -560,
     .y = 200,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker of the introduction"},
    {.id = host_arena::FIRST_TARGET, .class_code = B, .x = -400, .y = -150, .role = "first target"},
    {.id = host_arena::ENTRY_PLACES[0], .class_code = B, .x = -80, .y = 180, .role = "entry place 0"},
    {.id = host_arena::ENTRY_PLACES[1], .class_code = B, .x = 0, .y = 180, .role = "entry place 1"},
    {.id = host_arena::ENTRY_PLACES[2], .class_code = B, .x = 80, .y = 180, .role = "entry place 2"},
    {.id = host_arena::SECOND_TARGET, .class_code = B, .x = 400, .y = -150, .role = "second target"},
    {.id = host_arena::RETURN_ANCHORS[0], .class_code = B, .x = -900, .y = -200, .role = "return anchor 0"},
    {.id = host_arena::RETURN_ANCHORS[1], .class_code = B, .x = 900, .y = -200, .role = "return anchor 1"},
    {.id = host_arena::ITEM_CONTAINER, .class_code = B, .x = 0, .y = 0, .role = "item container"},
    {.id = host_arena::HOST_ENCLOSURE,
     .class_code = B,
     .x = 0,
     .y = 190,
     .width = 320,
     .height = 120,
     .sprite = "rem_metall_03",
     .role = "host enclosure"},
};

// The booth arena of several players: ARIA's ground, its speaker a figure dressed as the host (16),
// two more targets.
constexpr CampaignObject ARIA_MULTY_CHANGES[] = {
    {.id = host_arena::SPEAKER,
     .class_code = HUMAN_CODE,
     .x = -560,
     .y = 200,
     .width = 20,
     .height = 40,
     .character = 16,
     .role = "speaker"},
    {.id = host_arena::THIRD_TARGET, .class_code = B, .x = -200, .y = -350, .role = "third target"},
    {.id = host_arena::FOURTH_TARGET, .class_code = B, .x = 200, .y = -350, .role = "fourth target"},
};
constexpr auto ARIA_MULTY_OBJECTS = with_changes(ARIA_OBJECTS, ARIA_MULTY_CHANGES);

// The second arena: two figures (characters 19 and 14), one entry point, the parent of the machines and
// return anchors beyond its sides.
constexpr CampaignObject ARIA2_OBJECTS[] = {
    {.id = garden_arena::CAMERA, .class_code = B, .x = 0, .y = -100, .role = "camera anchor"},
    {.id = garden_arena::FIRST_FIGURE,
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = 200,
     .width = 20,
     .height = 40,
     .character = 19,
     .role = "first figure"},
    {.id = garden_arena::SECOND_FIGURE,
     .class_code = HUMAN_CODE,
     .x = 500,
     .y = 200,
     .width = 20,
     .height = 40,
     .character = 14,
     .role = "second figure"},
    // The machines come in 300 below it, above the floor.
    {.id = garden_arena::ENTRY_POINT, .class_code = B, .x = 0, .y = -150, .role = "entry point"},
    {.id = garden_arena::FIRST_TARGET, .class_code = B, .x = -400, .y = -150, .role = "first target"},
    {.id = garden_arena::SECOND_TARGET, .class_code = B, .x = 400, .y = -150, .role = "second target"},
    {.id = garden_arena::MACHINES_PARENT, .class_code = B, .x = 0, .y = 0, .role = "parent of the machines"},
    {.id = garden_arena::RETURN_ANCHORS[0], .class_code = B, .x = -900, .y = -200, .role = "return anchor 0"},
    {.id = garden_arena::RETURN_ANCHORS[1], .class_code = B, .x = 900, .y = -200, .role = "return anchor 1"},
    {.id = garden_arena::RETURN_ANCHORS[2], .class_code = B, .x = -900, .y = -500, .role = "return anchor 2"},
    {.id = garden_arena::RETURN_ANCHORS[3], .class_code = B, .x = 900, .y = -500, .role = "return anchor 3"},
    {.id = garden_arena::RETURN_ANCHORS[4], .class_code = B, .x = 0, .y = -700, .role = "return anchor 4"},
};
// Its form for several players: two more targets.
constexpr CampaignObject ARIA2_MULTY_CHANGES[] = {
    {.id = garden_arena::THIRD_TARGET, .class_code = B, .x = -200, .y = -350, .role = "third target"},
    {.id = garden_arena::FOURTH_TARGET, .class_code = B, .x = 200, .y = -350, .role = "fourth target"},
};
constexpr auto ARIA2_MULTY_OBJECTS = with_changes(ARIA2_OBJECTS, ARIA2_MULTY_CHANGES);

// The third arena: a platform over the void below y 613, lit by a sun body that the scene keeps over the
// sky's sun. The machines enter above the platform's middle; the waves drop onto it from 300 below that.
constexpr CampaignObject ARIA3_OBJECTS[] = {
    {.id = sun_arena::CAMERA, .class_code = B, .x = 0, .y = 250, .role = "camera anchor"},
    {.id = sun_arena::ENTRY_POINT, .class_code = B, .x = 0, .y = 150, .role = "entry point"},
    {.id = sun_arena::FIRST_TARGET, .class_code = B, .x = -400, .y = 300, .role = "first target"},
    {.id = sun_arena::SECOND_TARGET, .class_code = B, .x = 400, .y = 300, .role = "second target"},
    {.id = sun_arena::SUN,
     .class_code = B,
     .x = 300,
     .y = -600,
     .width = 120,
     .height = 120,
     .sprite = "glare",
     .role = "sun"},
};

// The champion's ground is MELKA's coin pit, of which it keeps the four places its scene finds.
std::span<const CampaignObject> champion_objects() {
    static const std::vector<CampaignObject> kept = [] {
        std::vector<CampaignObject> out;
        for (const int64_t id : champion_ground::FOUND) {
            const auto pit = coin_pit_objects();
            const auto at =
                std::find_if(pit.begin(), pit.end(), [id](const CampaignObject& o) { return o.id == id; });
            if (at != pit.end()) out.push_back(*at);
        }
        return out;
    }();
    return kept;
}

// The supply stop: the shop spot, where the camera and the player stand.
constexpr CampaignObject SUPPLY_OBJECTS[] = {
    {.id = supply_stop::SHOP_SPOT, .class_code = B, .x = 0, .y = 200, .role = "shop spot"},
};

// The hunt: GAIAR_post's shaft with the start ring, the home markers, the way to the keep and six
// spawn spots in the lower chamber.
constexpr CampaignObject GRIM_OBJECTS[] = {
    {.id = hunting_ground::START_RING, .class_code = B, .x = 900, .y = 500, .role = "start ring"},
    {.id = hunting_ground::HOME_MARKERS, .class_code = B, .x = 900, .y = 800, .role = "home markers"},
    {.id = hunting_ground::WAY_TO_KEEP, .class_code = B, .x = 1600, .y = 1500, .role = "way to the keep"},
    {.id = hunting_ground::SPAWN_SPOTS[0], .class_code = B, .x = 200, .y = 400, .role = "spawn spot 0"},
    {.id = hunting_ground::SPAWN_SPOTS[1], .class_code = B, .x = 1600, .y = 400, .role = "spawn spot 1"},
    {.id = hunting_ground::SPAWN_SPOTS[2], .class_code = B, .x = 200, .y = 1000, .role = "spawn spot 2"},
    {.id = hunting_ground::SPAWN_SPOTS[3], .class_code = B, .x = 1600, .y = 1000, .role = "spawn spot 3"},
    {.id = hunting_ground::SPAWN_SPOTS[4], .class_code = B, .x = 200, .y = 1500, .role = "spawn spot 4"},
    {.id = hunting_ground::SPAWN_SPOTS[5], .class_code = B, .x = 1600, .y = 1500, .role = "spawn spot 5"},
};

// The keep: the start ring, the home markers and the boss spot. The fighters come into the keep held and
// are led to their home places; the boss wakes once the first player is more than 700 from the start
// ring, so the ring of home places (radius 100) lies more than 800 from it.
constexpr CampaignObject GRIM_KEEP_OBJECTS[] = {
    {.id = hunt_keep::START_RING, .class_code = B, .x = -600, .y = 200, .role = "start ring"},
    {.id = hunt_keep::HOME_MARKERS, .class_code = B, .x = 250, .y = 350, .role = "home markers"},
    {.id = hunt_keep::BOSS_SPOT, .class_code = B, .x = 600, .y = 100, .role = "boss spot"},
};

// A digit wheel of a scoreboard: a box the size of the editor's wheel piece, showing "s90" (a 0) until
// the scene rolls it. Entry 0 of a counter is its units, so a counter's places run right to left.
constexpr CampaignObject digit_wheel(int64_t id, float x, float y, const char* role) {
    return {.id = id,
            .class_code = B,
            .x = x,
            .y = y,
            .width = 24,
            .height = 32,
            .animation = "s90",
            .role = role};
}

// The hammer-ball stadium: the scoreboard's digit wheels high over the field (balls left, four of the
// score, four of the target), the players' start and the ball's spawn spot.
constexpr CampaignObject HAMMERBALL_OBJECTS[] = {
    digit_wheel(hammerball_stadium::BALLS_LEFT_DIGIT, -400, -400, "balls-left digit"),
    {.id = hammerball_stadium::START, .class_code = B, .x = 0, .y = 700, .role = "players' start"},
    digit_wheel(hammerball_stadium::SCORE_DIGITS[0], -60, -400, "score digit 0"),
    digit_wheel(hammerball_stadium::SCORE_DIGITS[1], -90, -400, "score digit 1"),
    digit_wheel(hammerball_stadium::SCORE_DIGITS[2], -120, -400, "score digit 2"),
    digit_wheel(hammerball_stadium::SCORE_DIGITS[3], -150, -400, "score digit 3"),
    digit_wheel(hammerball_stadium::TARGET_DIGITS[0], 150, -400, "target digit 0"),
    digit_wheel(hammerball_stadium::TARGET_DIGITS[1], 120, -400, "target digit 1"),
    digit_wheel(hammerball_stadium::TARGET_DIGITS[2], 90, -400, "target digit 2"),
    digit_wheel(hammerball_stadium::TARGET_DIGITS[3], 60, -400, "target digit 3"),
    {.id = hammerball_stadium::BALL_SPOT, .class_code = B, .x = 0, .y = 300, .role = "ball spawn spot"},
};

// The hammer-ball team field (the match of several players and KADISH's series): the line-up circle,
// the ball's spawn, the announcer (a figure dressed as the host, 16), the golden hammer's place and
// its two hangers, the layer mark, the rally target and the two teams' score wheels.
constexpr CampaignObject HAMMERBALL_TEAM_OBJECTS[] = {
    {.id = hammerball_field::LINE_UP_CIRCLE, .class_code = B, .x = 0, .y = 300, .role = "line-up circle"},
    {.id = hammerball_field::BALL_SPOT, .class_code = B, .x = 0, .y = -200, .role = "ball spawn spot"},
    {.id = hammerball_field::ANNOUNCER,
     .class_code = HUMAN_CODE,
     .x = -300,
     .y = 580,
     .width = 20,
     .height = 40,
     .character = 16,
     .role = "announcer"},
    {.id = hammerball_field::HAMMER_PLACE,
     .class_code = B,
     .x = 0,
     .y = -450,
     .role = "golden hammer's place"},
    {.id = hammerball_field::LAYER_MARK, .class_code = B, .x = 0, .y = 0, .role = "layer mark"},
    // The hammer hangs head down from its place; its two ropes (5 long, from 15 either side of its middle
    // along it) end on the hangers, which sit at the rope ends so that the ropes hang slack: ropes pulled
    // taut against the place's rod twist the hammer and fling it off when the hangers go.
    {.id = hammerball_field::LEFT_HANGER, .class_code = B, .x = -2, .y = -437, .role = "left hanger"},
    {.id = hammerball_field::RIGHT_HANGER, .class_code = B, .x = -2, .y = -407, .role = "right hanger"},
    {.id = hammerball_field::UNUSED_MARK, .class_code = B, .x = 0, .y = 380, .role = "unused mark"},
    {.id = hammerball_field::RALLY_TARGET, .class_code = B, .x = -500, .y = 200, .role = "rally target"},
    digit_wheel(hammerball_field::TEAM_A_DIGITS[0], -400, -400, "team A digit 0"),
    digit_wheel(hammerball_field::TEAM_A_DIGITS[1], -430, -400, "team A digit 1"),
    digit_wheel(hammerball_field::TEAM_B_DIGITS[0], 430, -400, "team B digit 0"),
    digit_wheel(hammerball_field::TEAM_B_DIGITS[1], 400, -400, "team B digit 1"),
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // The game modes.
    {.file = "HALL.seria", .level_id = 111, .shipped = true, .objects = hub_objects()},
    // The floor lies in view of the camera's start at (0, 0) until the scene steers the camera. The booth
    // arenas and their forms for several players share their ground, crowd and light.
    {.file = "ARIA.seria", .level_id = 170, .shipped = true, .bounds = {1200, 300, -1200, -900},
     .crowd_sound = "crowd_arena", .crowd_music = "crowd_music", .ambient_light = 0.6f, .objects = ARIA_OBJECTS},
    {.file = "ARIA_multy.seria", .level_id = 171, .shipped = true, .bounds = {1200, 300, -1200, -900},
     .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_light = 0.6f, .objects = ARIA_MULTY_OBJECTS.view()},
    {.file = "ARIA2.seria", .level_id = 172, .shipped = true, .day_time = 17.0f, .bounds = {1200, 300, -1200, -900},
     .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_light = 0.6f, .objects = ARIA2_OBJECTS},
    {.file = "ARIA2_multy.seria", .level_id = 173, .shipped = true, .day_time = 17.0f,
     .bounds = {1200, 300, -1200, -900}, .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_light = 0.6f,
     .objects = ARIA2_MULTY_OBJECTS.view()},
    // The sun's arena: a platform over the void, open below (what falls past y 613 is gone) and above.
    {.file = "ARIA3.seria", .level_id = 174, .shipped = true, .day_time = 12.0f, .bounds = {1200, 0, -1200, 0},
     .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_color_top = false, .ambient_light = 0.6f,
     .objects = ARIA3_OBJECTS},
    {.file = "ARIA3_multy.seria", .level_id = 175, .shipped = true, .day_time = 12.0f, .bounds = {1200, 0, -1200, 0},
     .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_color_top = false, .ambient_light = 0.6f,
     .objects = ARIA3_OBJECTS},
    {.file = "GRIM.seria", .level_id = 112, .shipped = true, .world_radius = 3000, .low_atitude = 2500, .crowd_sound = MEDIUM,
     .objects = GRIM_OBJECTS},
    {.file = "GRIM_keep.seria", .level_id = 114, .shipped = true, .bounds = {1100, 500, -1100, -900}, .crowd_sound = MEDIUM,
     .objects = GRIM_KEEP_OBJECTS},
    {.file = "HAMMERBALL_MULTY.seria", .level_id = 53, .shipped = true, .bounds = {700, 0, -700, 0}, .crowd_sound = ARENA,
     .std_background = 1, .objects = HAMMERBALL_TEAM_OBJECTS},
    {.file = "supply.seria", .level_id = 400, .shipped = true, .objects = SUPPLY_OBJECTS},
    {.file = "CHAMPION.seria", .level_id = 113, .shipped = true, .bounds = {700, 400, -700, -600}, .crowd_sound = ARENA,
     .objects = champion_objects()},
    {.file = "HAMMERBALL.seria", .level_id = 52, .shipped = true, .world_radius = 4000, .bounds = {700, 0, -700, 0},
     .crowd_sound = ARENA, .objects = HAMMERBALL_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> modes_levels() {
    return LEVELS;
}
std::span<const CampaignObject> hammerball_team_objects() {
    return HAMMERBALL_TEAM_OBJECTS;
}
