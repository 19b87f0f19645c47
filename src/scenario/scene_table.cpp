#include "scenario/scene_table.h"

#include "scenario/campaign/azid.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/campaign/melka.h"
#include "scenario/campaign/menus.h"
#include "scenario/campaign/modes.h"
#include "scenario/hammerball.h"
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
    // MELKA.
    // 200: 0 the first arrival, 1-4 the visits between the bouts, 5 the farewell.
    {200, 6, scene_bazaar, melka_bazaar::FOUND, melka_bazaar::SOUNDS},
    {111, 1, scene_merchant_yard, melka_bazaar::FOUND},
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
