#include "scenario/scenes.h"

#include <iterator>

namespace {
// Ordered by ID; one line per scene.
constexpr SceneEntry SCENES[] = {
    {3, 1, scene_menu},
    {4, 1, scene_to_prescreen},
    {5, 1, scene_prescreen},
    {900, 1, scene_fixture_machines},
};
} // namespace

const SceneEntry* find_scene(int id) {
    for (const SceneEntry& scene : SCENES)
        if (scene.id == id) return &scene;
    return nullptr;
}
