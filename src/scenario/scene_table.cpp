#include "scenario/scenes.h"

#include "scenario/hammerball.h"
#include "scenario/hunt.h"

#include <iterator>

namespace {
// Ordered by ID; one line per scene.
// clang-format off
constexpr SceneEntry SCENES[] = {
    {3, 1, scene_menu},
    {4, 1, scene_to_prescreen},
    {5, 1, scene_prescreen},
    {10, 1, scene_intro},
    {11, 1, scene_burned},
    {52, 1, scene_hammerball},
    {53, 1, scene_hammerball_team},
    {112, 1, scene_hunt},
    {113, 2, scene_champion}, // 0: the line-up only, 1: the fight
    {114, 1, scene_hunt_keep},
    {170, 1, scene_booth_host},
    {171, 1, scene_booth_host_multy},
    {172, 1, scene_booth_garden},
    {173, 1, scene_booth_garden_multy},
    {174, 1, scene_booth_sun},
    {175, 1, scene_booth_sun_multy},
    {900, 1, scene_fixture_machines},
};
// clang-format on
} // namespace

const SceneEntry* find_scene(int id) {
    for (const SceneEntry& scene : SCENES)
        if (scene.id == id) return &scene;
    return nullptr;
}
