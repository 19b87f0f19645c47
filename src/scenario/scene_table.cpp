#include "scenario/scene_table.h"

#include "scenario/campaign/azid.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/campaign/kadish.h"
#include "scenario/campaign/kelete.h"
#include "scenario/campaign/melka.h"
#include "scenario/campaign/menus.h"
#include "scenario/campaign/modes.h"
#include "scenario/hammerball.h"
#include "scenario/hint_stand.h"
#include "scenario/hunt.h"

#include <iterator>

namespace {
// Ordered by ID; one line per scene.
// clang-format off
constexpr SceneEntry SCENES[] = {
    {3, 1, scene_menu, main_menu::FOUND, main_menu::SOUNDS},
    {4, 1, scene_to_prescreen},
    {5, 1, scene_prescreen},
    {10, 1, scene_intro},
    {11, 1, scene_burned, burned_town::FOUND, burned_town::SOUNDS},
    {52, 1, scene_hammerball, hammerball_stadium::FOUND},
    {53, 1, scene_hammerball_team, hammerball_field::FOUND},
    {112, 1, scene_hunt, hunting_ground::FOUND, hunting_ground::SOUNDS},
    {113, 2, scene_champion, champion_ground::FOUND}, // 0: the line-up only, 1: the fight
    {114, 1, scene_hunt_keep, hunt_keep::FOUND},
    {170, 1, scene_booth_host, host_arena::FOUND_ALONE},
    {171, 1, scene_booth_host_multy, host_arena::FOUND_TOGETHER},
    {172, 1, scene_booth_garden, garden_arena::FOUND_ALONE},
    {173, 1, scene_booth_garden_multy, garden_arena::FOUND_TOGETHER},
    {174, 1, scene_booth_sun, sun_arena::FOUND},
    {175, 1, scene_booth_sun_multy, sun_arena::FOUND},
    {205, 2, scene_burned_post, burned_post::FOUND, burned_post::SOUNDS}, // 0: the opening veil, 1: the stage
    {500, 1, scene_carts, carts_bay::FOUND, carts_bay::SOUNDS},
    {501, 1, scene_caravan_defence, caravan_road::FOUND},
    // 204: 0 the worm arrives, then the first run; 1 the first run; 2 the second run.
    {204, 3, scene_escort, worm_escort::FOUND},
    // 207: 0 catching up with the rider, 1 beside the worm, 2 the fight.
    {207, 3, scene_sophit, night_plain::FOUND, night_plain::SOUNDS},
    {202, 3, scene_duels, duel_ground::FOUND, duel_ground::SOUNDS}, // 0 talk, 1 one duel, 2 tournament
    {203, 2, scene_worm_waves, gaiar_post::FOUND}, // 0: the upper wave, 1: the lower wave
    {206, 3, scene_interlude, gaiar_training::FOUND, gaiar_training::SOUNDS}, // the three visits
    // MELKA's interludes and the supply stop.
    {214, 2, scene_dusk, melka_dusk::FOUND, melka_dusk::SOUNDS}, // 0 the first visit, 1 the pit question
    {219, 2, scene_departure, melka_departure::FOUND}, // 0 from the siege, 1 from the AZID road
    {400, 1, scene_supply, supply_stop::FOUND},
    // MELKA's training arena: 201 the bouts 0-3; 218 the night pit: 0 the beasts at nightfall, 1 the
    // large beast.
    {201, 4, scene_training, training_arena::FOUND},
    {218, 2, scene_night_pit, night_pit::FOUND, night_pit::SOUNDS, true},
    {220, 2, scene_pit_bouts, pit_bouts::FOUND},  // 0: the endurance bout, 1: the scum bout
    {221, 3, scene_coin_pit, coin_pit::FOUND, coin_pit::SOUNDS}, // 0: the titles, 1: the coin fight, 2: the champion
    // MELKA's siege: 208 0 the arrival, 1 the siege; 209 and 210 one part; 211 0 the talk, 1 the fight;
    // 212 0 the robot's arrival, 1 its fight.
    {208, 2, scene_siege_arrival, siege_arrival::FOUND, siege_arrival::SOUNDS},
    {209, 1, scene_siege_second_day, siege_second_day::FOUND},
    {210, 1, scene_bombardment, siege_bombardment::FOUND},
    {211, 2, scene_siege_champion, siege_champion::FOUND},
    {212, 2, scene_red_robot, siege_robot::FOUND},
    // MELKA.
    // 200: 0 the first arrival, 1-4 the visits between the bouts, 5 the farewell.
    {200, 6, scene_bazaar, melka_bazaar::FOUND, melka_bazaar::SOUNDS, false, STAND_RECORDINGS},
    {111, 1, scene_merchant_yard, melka_bazaar::FOUND, {}, false, STAND_RECORDINGS},
    // KADISH's competitions: 230 0 the interlude, 1 the throwing contest; 231 0 the rules, 1 the baskets.
    {230, 2, scene_throwing, throwing_field::FOUND, throwing_field::SOUNDS},
    {231, 2, scene_baskets, basket_court::FOUND, basket_court::SOUNDS},
    // KADISH's rings: 250 the tournament's bouts 1-3; 240 the rotor duels 1-3; 255 the machine in the hall.
    {250, 3, scene_tournament, small_ring::FOUND},
    {240, 3, scene_rotors, rotor_arena::FOUND, rotor_arena::SOUNDS},
    {255, 1, scene_white_hall, white_hall::FOUND},
    // KELETE, the companion's road.
    // 353: 0 the fight, 1 and 2 the texts on black, 3 nothing more; 352, 351: the fight alone; 340: 0 the
    // talk, 1 the fight.
    {353, 4, scene_tunnel_fight, kelete_entrance::FOUND, kelete_entrance::SOUNDS},
    {352, 1, scene_smog_gauntlet, kelete_tunnel::FOUND},
    {351, 1, scene_factory_boss, kelete_firewall::FOUND, kelete_firewall::SOUNDS},
    {340, 2, scene_mill_robots, kelete_fabrica::FOUND, kelete_fabrica::SOUNDS},
    // KELETE's road without the companion. 300: 0 the arrival, 1 the rift fight; 310 and 330 play one part.
    {300, 2, scene_yard, kelete_yard::FOUND, kelete_yard::SOUNDS},
    {310, 1, scene_rift, kelete_rift::FOUND, kelete_rift::SOUNDS},
    {330, 1, scene_rift2, kelete_rift2::FOUND, kelete_rift2::SOUNDS},
    // KADISH.
    {245, 3, scene_hammerball_series, kadish_hammerball::FOUND}, // the three matches
    // 260: 0 and 1 the first challenge (1 after the AZID victory), 2 the knights, 3 the talk, 4 the final.
    {260, 5, scene_hall, kadish_hall::FOUND},
    {270, 2, scene_senehirim_duel, kadish_wind::FOUND, kadish_wind::SOUNDS}, // 0: the arrival, 1: the duel
    // 280: 0 the talk and the question; 1 the road taken together, nothing more to play.
    {280, 2, scene_kadish_departure, kadish_senehirim::FOUND, kadish_senehirim::SOUNDS},
    // KELETE after the roads meet. 350: 0 the meeting, 1 the fight.
    {315, 1, scene_gate_duel, kelete_mill::FOUND, kelete_mill::SOUNDS},
    {320, 1, scene_clockwork, kelete_gate::FOUND, kelete_gate::SOUNDS},
    {345, 1, scene_gears, kelete_gears::FOUND},
    {346, 1, scene_last_stand, kelete_last_stand::FOUND, kelete_last_stand::SOUNDS},
    {350, 2, scene_finale, kelete_finale::FOUND, kelete_finale::SOUNDS},
    {360, 1, scene_titles, {}, end_titles::SOUNDS},
    {361, 1, scene_titles_peace, end_titles_peace::FOUND, end_titles_peace::SOUNDS},
    // AZID: 226 0 the road's title card, 1 the stand; the others play in part 0.
    {226, 2, scene_gates, azid_gates::FOUND, {}, true},
    {227, 1, scene_cave_stand, azid_stand::FOUND},
    {228, 1, scene_gallery, azid_caves::FOUND},
    {229, 1, scene_dead_end, azid_deadend::FOUND, {}, true},
    {900, 1, scene_fixture_machines},
};
// clang-format on
} // namespace

const SceneEntry* find_scene(int id) {
    for (const SceneEntry& scene : SCENES)
        if (scene.id == id) return &scene;
    return nullptr;
}
