/*
 * Connects the input code to the scene through the function pointers in g_input_hooks, so picking,
 * moving pointer bodies, killing nodes and reading the camera go through here.
 */
#include "scene/scene_input.h"

#include "core/input_device.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/sg.h"
#include "scene/sky.h"

namespace {
Node* pick(const Vec2& pointer, bool only_with_help) {
    // The pointer's screen point: the world position moved by the camera translation.
    SG* sg = g_sg;
    return sg ? sg->pick(pointer + g_camera_translation, true, only_with_help) : nullptr;
}

void place_pointer(Node* pointer, const Vec2& position) {
    if (!is_a(pointer, GRAPHICS_CODE)) return;
    phState* state = static_cast<Graphics*>(pointer)->m_state;
    if (!state) return;
    // Both positions are set, so the jump leaves no difference between them that could be taken
    // for movement.
    state->m_pos = position;
    state->m_prev_pos = position;
}

void kill(Node* node) {
    if (SG* sg = g_sg) sg->kill(node);
}
} // namespace

void install_scene_input_hooks() {
    g_input_hooks.pick = pick;
    g_input_hooks.place_pointer = place_pointer;
    g_input_hooks.kill = kill;
    // Gives the address, so the caller sees the live camera and not a copy.
    g_input_hooks.camera = [] { return &g_camera; };
    g_input_hooks.screen_center = [] { return g_screen_center; };
    g_input_hooks.camera_watched = [] { return !g_camera_watch[0].is_null(); };
}
