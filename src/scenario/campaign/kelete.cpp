// The campaign table's KELETE chapter: the tunnels, rifts, mills and gates, the finale and the titles.
#include "scenario/campaign/chapters.h"

using namespace campaign_rows;

namespace {

// The titles of the "yes" ending: a speaker, a figure dressed as character 4, the machines' start.
constexpr CampaignObject TITRI2_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFC79D2DA7),
     .class_code = B,
     .x = -200,
     .y = 200,
     .role = "first speaker"},
    {.id = level_object_id(0xFFFFFFFFE41C88A7),
     .class_code = HUMAN_CODE,
     .x = 200,
     .y = 200,
     .width = 20,
     .height = 40,
     .character = 4,
     .role = "second speaker"},
    {.id = level_object_id(0xFFFFFFFFABDBB2AF),
     .class_code = B,
     .x = 0,
     .y = -300,
     .role = "machines' start"},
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
    {.file = "KELETE_mill.seria", .level_id = 315, .bounds = {1200, 400, -1200, -800}, .crowd_sound = MEDIUM},
    {.file = "KELETE_gate.seria", .level_id = 320, .bounds = {1200, 400, -1200, -900}, .crowd_sound = MEDIUM},
    {.file = "KELETE_clock2.seria", .level_id = 345, .external = false, .bounds = {1000, 400, -1000, -800},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_clock3.seria", .level_id = 346, .external = false, .bounds = {1200, 400, -1200, -900},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_finitae.seria", .level_id = 350, .bounds = {1200, 400, -1200, -900}},
    {.file = "TITRI1.seria", .level_id = 360, .render_sky = false, .external = false},
    {.file = "TITRI2.seria", .level_id = 361, .render_sky = false, .external = false, .objects = TITRI2_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> kelete_levels() {
    return LEVELS;
}
