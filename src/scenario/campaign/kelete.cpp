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

// ---- The companion's road ----

// The tunnel, 3000 long (floor top at y 400): the player's side starts at the left, the meeting point
// beside the player's start, the enemy machines further right; the reinforcement points at the tunnel's two
// ends, the rally point and the flee point (100) in its middle.
constexpr CampaignObject KELETE_ENTRANCE_OBJECTS[] = {
    {.id = kelete_entrance::PLAYER_START, .class_code = B, .x = -1150, .y = 330, .role = "player start"},
    {.id = kelete_entrance::COMPANION_START,
     .class_code = B,
     .x = -1250,
     .y = 330,
     .role = "companion start"},
    {.id = kelete_entrance::FIRST_KNIGHT_START,
     .class_code = B,
     .x = -1350,
     .y = 330,
     .role = "first knight start"},
    {.id = kelete_entrance::SECOND_KNIGHT_START,
     .class_code = B,
     .x = -1050,
     .y = 330,
     .role = "second knight start"},
    {.id = kelete_entrance::REINFORCEMENT_A,
     .class_code = B,
     .x = -1400,
     .y = 250,
     .role = "reinforcement point A"},
    {.id = kelete_entrance::REINFORCEMENT_B,
     .class_code = B,
     .x = 1400,
     .y = 250,
     .role = "reinforcement point B"},
    {.id = kelete_entrance::RALLY_POINT, .class_code = B, .x = 0, .y = 250, .role = "rally point"},
    {.id = kelete_entrance::FLEE_POINT, .class_code = B, .x = 100, .y = 330, .role = "flee point"},
    {.id = kelete_entrance::MEETING_POINT, .class_code = B, .x = -1080, .y = 330, .role = "meeting point"},
    {.id = kelete_entrance::MACHINE_STARTS[0],
     .class_code = B,
     .x = -300,
     .y = 330,
     .role = "first-wave machine start"},
    {.id = kelete_entrance::MACHINE_STARTS[1],
     .class_code = B,
     .x = 700,
     .y = 330,
     .role = "second machine start"},
    {.id = kelete_entrance::MACHINE_STARTS[2],
     .class_code = B,
     .x = 1000,
     .y = 330,
     .role = "third machine start"},
};

// The smog climb in three sections: the first at the bottom right (floor top y 3234), the second to its
// left and higher (floor top y 2405), the third above the second (a ledge at its right, y 1488). Each
// section's two spawn points stand high in it; the second's B is the smog source.
constexpr CampaignObject KELETE_TUNNEL_OBJECTS[] = {
    {.id = kelete_tunnel::PLAYER_START, .class_code = B, .x = 1600, .y = 3150, .role = "player start"},
    {.id = kelete_tunnel::COMPANION_START, .class_code = B, .x = 1450, .y = 3150, .role = "companion start"},
    {.id = kelete_tunnel::SPAWN_POINTS[0][0],
     .class_code = B,
     .x = 1000,
     .y = 2100,
     .role = "section 0 spawn A"},
    {.id = kelete_tunnel::SPAWN_POINTS[0][1],
     .class_code = B,
     .x = 1650,
     .y = 2100,
     .role = "section 0 spawn B"},
    {.id = kelete_tunnel::SPAWN_POINTS[1][0],
     .class_code = B,
     .x = -250,
     .y = 1650,
     .role = "section 1 spawn A"},
    {.id = kelete_tunnel::SPAWN_POINTS[1][1],
     .class_code = B,
     .x = 700,
     .y = 1650,
     .sprite = "oilcan_01",
     .role = "section 1 spawn B, the smog source"},
    {.id = kelete_tunnel::SPAWN_POINTS[2][0],
     .class_code = B,
     .x = -250,
     .y = 350,
     .role = "section 2 spawn A, walk target"},
    {.id = kelete_tunnel::SPAWN_POINTS[2][1],
     .class_code = B,
     .x = 600,
     .y = 350,
     .role = "section 2 spawn B"},
    {.id = kelete_tunnel::TARGETS[0],
     .class_code = B,
     .x = 1300,
     .y = 3000,
     .role = "section 0 copters' target"},
    {.id = kelete_tunnel::TARGETS[1],
     .class_code = B,
     .x = 250,
     .y = 2200,
     .role = "section 1 copters' target"},
    {.id = kelete_tunnel::TARGETS[2],
     .class_code = B,
     .x = 150,
     .y = 1200,
     .role = "section 2 target, companion's goal"},
    {.id = kelete_tunnel::NEIGHBOUR, .class_code = B, .x = 1320, .y = 3300, .role = "draw-order neighbour"},
};

// The factory floor (top y 400): the player's and the companion's posts at the left, the boss's at the
// right, the last stream's spawn point beyond it.
constexpr CampaignObject KELETE_FIREWALL_OBJECTS[] = {
    {.id = kelete_firewall::PLAYER_POST, .class_code = B, .x = -350, .y = 330, .role = "player post"},
    {.id = kelete_firewall::COMPANION_POST,
     .class_code = B,
     .x = -600,
     .y = 330,
     .role = "companion post, camera start"},
    {.id = kelete_firewall::BOSS_POST, .class_code = B, .x = 350, .y = 300, .role = "boss post"},
    {.id = kelete_firewall::STREAM_START,
     .class_code = B,
     .x = 900,
     .y = 300,
     .role = "last stream's spawn point"},
    {.id = kelete_firewall::NEIGHBOUR, .class_code = B, .x = 0, .y = 380, .role = "draw-order neighbour"},
};

// The mill (floor top y 400), which the robots' mill and the rift's way out share: the player at the
// left, the robots' starts to the right, the third robot's post high in the middle, the ramp tops on the
// two ledges (y -300) at the sides, the camera's spot in the middle.
constexpr CampaignObject KELETE_MILL_OBJECTS[] = {
    {.id = kelete_fabrica::PLAYER_START, .class_code = B, .x = -700, .y = 330, .role = "player start"},
    {.id = kelete_fabrica::FIRST_ROBOT_START,
     .class_code = B,
     .x = 200,
     .y = 300,
     .role = "first start, end place"},
    {.id = kelete_fabrica::SECOND_ROBOT_START,
     .class_code = B,
     .x = 500,
     .y = 300,
     .role = "second start, its post"},
    {.id = kelete_fabrica::THIRD_ROBOT_START,
     .class_code = B,
     .x = 800,
     .y = 300,
     .role = "third robot start"},
    {.id = kelete_fabrica::THIRD_ROBOT_POST, .class_code = B, .x = 0, .y = -200, .role = "third robot post"},
    {.id = kelete_fabrica::CANNON_NEIGHBOUR,
     .class_code = B,
     .x = -20,
     .y = 380,
     .role = "cannons' neighbour"},
    {.id = kelete_fabrica::WHEEL_NEIGHBOUR, .class_code = B, .x = 20, .y = 380, .role = "wheels' neighbour"},
    {.id = kelete_fabrica::RAMP_TOPS[0], .class_code = B, .x = -1000, .y = -380, .role = "ramp top A"},
    {.id = kelete_fabrica::RAMP_TOPS[1], .class_code = B, .x = 1000, .y = -380, .role = "ramp top B"},
    {.id = kelete_fabrica::CAMERA_SPOT,
     .class_code = B,
     .x = 300,
     .y = 100,
     .role = "camera's spot of the talk"},
};

// The yard above the rift (scene 300): the figure dressed as character 4 and the second speaker on the
// ledges either side of the rift, the player's start on the left ledge, the rift's light over the gap,
// the line-up's centre and two anchors above the yard.
constexpr CampaignObject YARD_OBJECTS[] = {
    {.id = kelete_yard::HOST,
     .class_code = HUMAN_CODE,
     .x = -600,
     .y = 380,
     .width = 20,
     .height = 40,
     .character = kelete_yard::HOST_CHARACTER,
     .role = "host, dressed as character 4"},
    {.id = kelete_yard::SECOND_SPEAKER, .class_code = B, .x = 600, .y = 370, .role = "second speaker"},
    {.id = kelete_yard::PLAYER_START, .class_code = B, .x = -400, .y = 250, .role = "player start"},
    {.id = kelete_yard::RIFT_LIGHT, .class_code = B, .x = 0, .y = 300, .role = "the rift's light"},
    {.id = kelete_yard::LINE_UP_CENTRE, .class_code = B, .x = 0, .y = 150, .role = "line-up centre"},
    {.id = kelete_yard::ANCHORS[0], .class_code = B, .x = -400, .y = 150, .role = "anchor 1"},
    {.id = kelete_yard::ANCHORS[1], .class_code = B, .x = 400, .y = 150, .role = "anchor 2"},
    {.id = kelete_yard::KEPT, .class_code = B, .x = 0, .y = -300, .role = "list mark"},
};

// The rift's shaft (scene 310): three sections one above the other (lower bounds 640, 20, -620; the top at
// -1404), two spawn points in each of the first two, the robot's start in the third and the walk target at
// the top.
constexpr CampaignObject RIFT_OBJECTS[] = {
    {.id = kelete_rift::PLAYER_START, .class_code = B, .x = 0, .y = 560, .role = "player start"},
    {.id = kelete_rift::SPAWN_POINTS[0][0],
     .class_code = B,
     .x = -400,
     .y = 300,
     .role = "section 0 spawn A, vortex blast"},
    {.id = kelete_rift::SPAWN_POINTS[0][1], .class_code = B, .x = 400, .y = 300, .role = "section 0 spawn B"},
    {.id = kelete_rift::SPAWN_POINTS[1][0],
     .class_code = B,
     .x = -400,
     .y = -300,
     .role = "section 1 spawn A"},
    {.id = kelete_rift::SPAWN_POINTS[1][1],
     .class_code = B,
     .x = 400,
     .y = -300,
     .role = "section 1 spawn B, vortex blast"},
    {.id = kelete_rift::ROBOT_START, .class_code = B, .x = 0, .y = -1000, .role = "the robot's start"},
    {.id = kelete_rift::KEPT, .class_code = B, .x = 0, .y = 600, .role = "list mark"},
    {.id = kelete_rift::WALK_TARGET, .class_code = B, .x = 0, .y = -1300, .role = "walk target"},
    {.id = kelete_rift::MACHINE_TARGETS[1], .class_code = B, .x = 0, .y = -350, .role = "section 1 target"},
    {.id = kelete_rift::NEIGHBOUR, .class_code = B, .x = 500, .y = 600, .role = "draw-order neighbour"},
};

// The mill's layout, which the mill's rift (scene 330) is played on: the player's start on the floor
// between the vehicles' starts, two more places above, the objects the cannons are put before, the two
// ramps' tops in the upper corners and the camera's subject over the middle.
constexpr CampaignObject RIFT2_OBJECTS[] = {
    {.id = kelete_rift2::PLAYER_START, .class_code = B, .x = 0, .y = 300, .role = "player start"},
    {.id = kelete_rift2::VEHICLE_STARTS[0], .class_code = B, .x = -300, .y = 250, .role = "first start"},
    {.id = kelete_rift2::VEHICLE_STARTS[1], .class_code = B, .x = 300, .y = 250, .role = "second start"},
    {.id = kelete_rift2::THIRD_START, .class_code = B, .x = 0, .y = -400, .role = "third start"},
    {.id = kelete_rift2::THIRD_POST, .class_code = B, .x = 0, .y = -650, .role = "third post"},
    {.id = kelete_rift2::CANNON_NEIGHBOUR, .class_code = B, .x = 0, .y = 380, .role = "cannons' neighbour"},
    {.id = kelete_rift2::WHEEL_NEIGHBOUR, .class_code = B, .x = 20, .y = 380, .role = "wheels' neighbour"},
    {.id = kelete_rift2::RAMP_TOPS[0], .class_code = B, .x = -1050, .y = -180, .role = "ramp top A"},
    {.id = kelete_rift2::RAMP_TOPS[1], .class_code = B, .x = 1050, .y = -180, .role = "ramp top B"},
    {.id = kelete_rift2::CAMERA_SUBJECT, .class_code = B, .x = 0, .y = 0, .role = "camera subject"},
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // KELETE.
    {.file = "KELETE_entrance.seria", .level_id = 353, .shipped = true, .external = false,
     .bounds = {1500, 400, -1500, -600}, .crowd_sound = MEDIUM, .objects = KELETE_ENTRANCE_OBJECTS},
    // The yard's lower bound lies below the rift's floor, so that the camera shows the floor and what
    // falls onto it (the carrier's weapon, where the vortex opens).
    {.file = "KELETE_yard.seria", .level_id = 300, .shipped = true, .bounds = {1200, 560, -1200, -700},
     .crowd_sound = MEDIUM, .objects = YARD_OBJECTS},
    {.file = "KELETE_tunnel.seria", .level_id = 352, .shipped = true, .external = false, .world_radius = 4000,
     .low_atitude = 3700, .crowd_sound = MEDIUM, .objects = KELETE_TUNNEL_OBJECTS},
    // The rift's shaft and the mill's rift lie open to the day's sky, which lights their machines.
    {.file = "KELETE_rift.seria", .level_id = 310, .shipped = true, .low_atitude = 1400,
     .bounds = {600, 640, -600, 20}, .crowd_sound = MEDIUM, .ambient_light = 0.6f, .objects = RIFT_OBJECTS},
    {.file = "KELETE_firewall.seria", .level_id = 351, .shipped = true, .external = false,
     .bounds = {1200, 400, -1200, -900}, .crowd_sound = MEDIUM, .objects = KELETE_FIREWALL_OBJECTS},
    {.file = "KELETE_fabrica.seria", .level_id = 340, .shipped = true, .external = false,
     .bounds = {1200, 400, -1200, -800}, .crowd_sound = MEDIUM, .objects = KELETE_MILL_OBJECTS},
    {.file = "KELETE_rift2.seria", .level_id = 330, .shipped = true, .bounds = {1200, 400, -1200, -800},
     .crowd_sound = MEDIUM, .ambient_light = 0.6f, .objects = RIFT2_OBJECTS},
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
