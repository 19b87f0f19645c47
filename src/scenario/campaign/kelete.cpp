// The campaign table's KELETE chapter: the tunnels, rifts, mills and gates, the finale and the titles.
#include "scenario/campaign/chapters.h"
#include "scenario/campaign/kelete.h"

using namespace campaign_rows;

namespace {

// ---- after the two roads meet ----

// The mill's gate: the player's post and the wheeled robot's, on the mill's floor (its top at y 380).
constexpr CampaignObject MILL_OBJECTS[] = {
    {.id = kelete_mill::PLAYER_START, .class_code = B, .x = -400, .y = 250, .role = "player start and post"},
    {.id = kelete_mill::ROBOT_START,
     .class_code = B,
     .x = 400,
     .y = 300,
     .role = "the robot's start and post"},
};

// The clockwork: the clock and the second wheel on their axles, the gate between the walls, the key body
// on the floor away from the world's origin (the drive pushes it round the origin), the machines' host
// over the clock, the starts and the spawn points within 470 of the clock.
constexpr CampaignObject GATE_OBJECTS[] = {
    {.id = kelete_gate::PLAYER_START, .class_code = B, .x = -600, .y = 300, .role = "player start and post"},
    {.id = kelete_gate::COMPANION_START,
     .class_code = B,
     .x = -480,
     .y = 300,
     .role = "companion start and post"},
    {.id = kelete_gate::SPAWN_A, .class_code = B, .x = -300, .y = -150, .role = "spawn point A"},
    {.id = kelete_gate::SPAWN_B, .class_code = B, .x = 300, .y = -150, .role = "spawn point B"},
    {.id = kelete_gate::CLOCK,
     .class_code = B,
     .x = 0,
     .y = -150,
     .width = 420,
     .height = 420,
     .density = 5,
     .layer = 3,
     .sprite = "wheel_steel_01",
     .role = "the clock",
     .corners = 16,
     .stuck = true},
    {.id = kelete_gate::HOST,
     .class_code = B,
     .x = 0,
     .y = -150,
     .width = 300,
     .height = 300,
     .role = "the machines' host"},
    {.id = kelete_gate::KEPT, .class_code = B, .x = 0, .y = 350, .role = "level object"},
    {.id = kelete_gate::GATE,
     .class_code = B,
     .x = 900,
     .y = 210,
     .width = 40,
     .height = 380,
     .density = 5,
     .layer = 3,
     .sprite = "rem_metall_03",
     .role = "the gate",
     .stuck = true},
    {.id = kelete_gate::SECOND_WHEEL,
     .class_code = B,
     .x = 380,
     .y = -380,
     .width = 240,
     .height = 240,
     .density = 5,
     .layer = 3,
     .sprite = "wheel_steel_02",
     .role = "the second wheel",
     .corners = 16,
     .stuck = true},
    {.id = kelete_gate::NEIGHBOUR, .class_code = B, .x = 0, .y = 360, .role = "draw-order neighbour"},
    {.id = kelete_gate::KEY,
     .class_code = B,
     .x = -250,
     .y = 370,
     .width = 60,
     .height = 20,
     .density = 5,
     .layer = 3,
     .sprite = "rem_metall_03",
     .role = "the key body"},
    {.id = kelete_gate::LOOKED_UP[0], .class_code = B, .x = -900, .y = 350, .role = "level object"},
    {.id = kelete_gate::LOOKED_UP[1], .class_code = B, .x = 700, .y = 350, .role = "level object"},
};

// The gears' hall: three gears on their axles (they turn, struck and heavy, but hold their place), the
// anchor handed to their plates, the two spawn points high at the sides, the posts on the floor.
constexpr CampaignObject GEARS_OBJECTS[] = {
    {.id = kelete_gears::PLAYER_START, .class_code = B, .x = 0, .y = 330, .role = "player start and post"},
    {.id = kelete_gears::GEARS[0],
     .class_code = B,
     .x = -450,
     .y = 0,
     .width = 320,
     .height = 320,
     .density = 5,
     .layer = 3,
     .sprite = "wheel_steel_01",
     .role = "first gear",
     .corners = 16,
     .stuck = true},
    {.id = kelete_gears::GEARS[1],
     .class_code = B,
     .x = 450,
     .y = -100,
     .width = 320,
     .height = 320,
     .density = 5,
     .layer = 3,
     .sprite = "wheel_steel_01",
     .role = "second gear",
     .corners = 16,
     .stuck = true},
    {.id = kelete_gears::GEARS[2],
     .class_code = B,
     .x = 0,
     .y = -450,
     .width = 240,
     .height = 240,
     .density = 5,
     .layer = 3,
     .sprite = "wheel_steel_02",
     .role = "third gear",
     .corners = 16,
     .stuck = true},
    {.id = kelete_gears::PLATE_ANCHOR, .class_code = B, .x = 0, .y = 0, .role = "the plates' anchor"},
    {.id = kelete_gears::SPAWN_A, .class_code = B, .x = -850, .y = -500, .role = "spawn point A"},
    {.id = kelete_gears::SPAWN_B, .class_code = B, .x = 850, .y = -500, .role = "spawn point B"},
    {.id = kelete_gears::COMPANION_START,
     .class_code = B,
     .x = 120,
     .y = 330,
     .role = "companion start and post"},
};

// The last stand's small world: body A the round ground turning under the fight (its top at y 70), body B
// a hub at the world's origin where the camera and the player start, body C a wide ring behind; the posts
// stand on the ground, the neighbour at the origin. Enemies come from the circle of radius 830.
constexpr CampaignObject LAST_STAND_OBJECTS[] = {
    {.id = kelete_last_stand::PLAYER_POST, .class_code = B, .x = -100, .y = 30, .role = "the player's post"},
    {.id = kelete_last_stand::COMPANION_POST,
     .class_code = B,
     .x = 100,
     .y = 30,
     .role = "the companion's post"},
    {.id = kelete_last_stand::TURNING[0],
     .class_code = B,
     .x = 0,
     .y = 620,
     .width = 1100,
     .height = 1100,
     .density = 5,
     .layer = 3,
     .sprite = "wheel_steel_01",
     .role = "turning body A, the ground",
     .corners = 24,
     .stuck = true},
    {.id = kelete_last_stand::TURNING[1],
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 200,
     .height = 200,
     .density = 5,
     .sprite = "wheel_steel_02",
     .opacity = 0.5f,
     .role = "turning body B, the hub",
     .corners = 16,
     .stuck = true},
    {.id = kelete_last_stand::TURNING[2],
     .class_code = B,
     .x = 0,
     .y = 620,
     .width = 1500,
     .height = 1500,
     .density = 5,
     .sprite = "wheel_steel_02",
     .opacity = 0.35f,
     .role = "turning body C, the ring behind",
     .corners = 24,
     .stuck = true},
    {.id = kelete_last_stand::NEIGHBOUR, .class_code = B, .x = 0, .y = 0, .role = "draw-order neighbour"},
};

// The finale's hall: the player's two starts, both within reach of the boss's post (the meeting begins
// within 450 of the boss, and a machine not yet in its player's hands is not flown there by its hand),
// above the floor (its top at y 400).
constexpr CampaignObject FINITAE_OBJECTS[] = {
    {.id = kelete_finale::FIRST_START,
     .class_code = B,
     .x = -100,
     .y = 250,
     .role = "player start, first visit"},
    {.id = kelete_finale::BOSS_POST, .class_code = B, .x = 300, .y = 250, .role = "the boss's post"},
    {.id = kelete_finale::LATER_START,
     .class_code = B,
     .x = -80,
     .y = 250,
     .role = "player start, later visits"},
};

// The titles of the "yes" ending: a speaker, a figure dressed as character 4, the machines' start.
constexpr CampaignObject TITRI2_OBJECTS[] = {
    {.id = end_titles_peace::FIRST_SPEAKER, .class_code = B, .x = -200, .y = 200, .role = "first speaker"},
    {.id = end_titles_peace::SECOND_SPEAKER,
     .class_code = HUMAN_CODE,
     .x = 200,
     .y = 260,
     .width = 20,
     .height = 40,
     .character = end_titles_peace::SECOND_SPEAKER_CHARACTER,
     .role = "second speaker"},
    {.id = end_titles_peace::MACHINES_START, .class_code = B, .x = 0, .y = -300, .role = "machines' start"},
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // KELETE.
    {.file = "KELETE_entrance.seria", .level_id = 353, .external = false, .bounds = {1500, 400, -1500, -600},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_yard.seria", .level_id = 300, .bounds = {1200, 400, -1200, -700}, .crowd_sound = MEDIUM},
    {.file = "KELETE_tunnel.seria", .level_id = 352, .external = false, .world_radius = 4000, .low_atitude = 3700,
     .crowd_sound = MEDIUM},
    {.file = "KELETE_rift.seria", .level_id = 310, .crowd_sound = MEDIUM},
    {.file = "KELETE_firewall.seria", .level_id = 351, .external = false, .bounds = {1200, 400, -1200, -900},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_fabrica.seria", .level_id = 340, .external = false, .bounds = {1200, 400, -1200, -800},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_rift2.seria", .level_id = 330, .bounds = {1200, 400, -1200, -800}, .crowd_sound = MEDIUM},
    {.file = "KELETE_mill.seria", .level_id = 315, .shipped = true, .bounds = {1200, 400, -1200, -800},
     .crowd_sound = MEDIUM, .objects = MILL_OBJECTS},
    {.file = "KELETE_gate.seria", .level_id = 320, .shipped = true, .bounds = {1200, 400, -1200, -900},
     .crowd_sound = MEDIUM, .objects = GATE_OBJECTS},
    {.file = "KELETE_clock2.seria", .level_id = 345, .shipped = true, .external = false,
     .bounds = {1000, 400, -1000, -800}, .crowd_sound = MEDIUM, .objects = GEARS_OBJECTS},
    // The day runs slowly, so that the stand's enemy cap (three an hour) grows by a few over the two minutes.
    {.file = "KELETE_clock3.seria", .level_id = 346, .shipped = true, .day_speed = 0.01f, .external = false,
     .bounds = {1000, 900, -1000, -900}, .crowd_sound = MEDIUM, .objects = LAST_STAND_OBJECTS},
    {.file = "KELETE_finitae.seria", .level_id = 350, .shipped = true, .bounds = {1200, 400, -1200, -900},
     .crowd_sound = MEDIUM, .crowd_music = "action_boss", .crowd_bpm = 120, .objects = FINITAE_OBJECTS},
    {.file = "TITRI1.seria", .level_id = 360, .shipped = true, .render_sky = false, .external = false},
    {.file = "TITRI2.seria", .level_id = 361, .shipped = true, .render_sky = false, .external = false,
     .objects = TITRI2_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> kelete_levels() {
    return LEVELS;
}
