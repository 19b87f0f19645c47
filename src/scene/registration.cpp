/*
 * Connects the core's factory and hooks to the scene. register_scene_classes enters the two
 * classes and fills the hook table with small functions that pass each call on to the current
 * level's graph, g_sg. They read g_sg at every call, so the hooks can be installed before a level
 * exists; until then they answer null or false.
 */
#include "scene/registration.h"

#include "core/class_codes.h"
#include "core/factory.h"
#include "core/hooks.h"
#include "core/node.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/scene_level.h"
#include "scene/sg.h"
#include "scene/sky.h"

namespace {

Node* find_in_level(int64_t id) {
    return g_sg ? g_sg->find(id) : nullptr;
}

bool kill_in_level(Node* node) {
    if (!g_sg) return false;
    g_sg->kill(node);
    return true;
}

bool remove_from_level(Node* node) {
    if (!g_sg) return false;
    g_sg->remove(node, true);
    return true;
}

bool take_owned_in_level(int64_t owner_id, std::vector<Node*>& out) {
    if (!g_sg) return false;
    g_sg->take_owned(owner_id, out);
    return true;
}

bool remove_joints_in_level(int64_t id_a, int64_t id_b) {
    return g_sg && g_sg->remove_joints(id_a, id_b);
}

Node* pick(const Vec2& pointer, bool only_with_help) {
    // The pointer's screen point: the world position moved by the camera translation.
    SG* sg = g_sg;
    return sg ? sg->pick(pointer + g_camera_translation, true, only_with_help) : nullptr;
}

void place_pointer(Node* pointer, const Vec2& position) {
    // The class code must be checked first, because the cast below is not.
    if (!is_a(pointer, GRAPHICS_CODE)) return;
    phState* state = static_cast<Graphics*>(pointer)->m_state;
    if (!state) return;
    // Both positions are set, so the jump leaves no velocity implied by their difference.
    state->m_pos = position;
    state->m_prev_pos = position;
}

} // namespace

void register_scene_classes() {
    register_copyable_class<Graphics>(GRAPHICS_CODE);
    register_class<phState>(PH_STATE_CODE);
    // The whole table is assigned at once, so another call simply puts the same functions back.
    g_scene_graph_hooks = SceneGraphHooks{
        .find = find_in_level,
        .kill = kill_in_level,
        .remove = remove_from_level,
        .take_owned = take_owned_in_level,
        .remove_joints = remove_joints_in_level,
        .pick = pick,
        .place_pointer = place_pointer,
        .camera = [] { return &g_camera; },
        .screen_center = [] { return g_screen_center; },
        .camera_watched = [] { return !g_camera_watch[0].is_null(); },
        .level_id = [] { return LEVEL_ID; },
    };
    add_scene_level_part();
}
