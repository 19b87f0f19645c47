// What the scene needs of the folders above it, one table per folder; each is filled by that folder's
// registration function. An entry left null does nothing (the service is not there): the start-up check
// (app/hook_check) names every entry the game leaves null that is not on its list of the unbuilt.
#pragma once

#include "core/hook_table.h"
#include "core/maths.h"

#include <cstdint>

class Graphics;
class Node;

// ---- scene <- physics: the world's bodies and joints ----
struct WorldHooks {
    // Forgets the world's bodies and joints and what it kept of them (contact memory, awake count).
    void (*clear_world)() = nullptr;
    // One relaxation pass over the frame's joints, then the accumulated poses of the active bodies.
    void (*joint_pass)(int pass) = nullptr;
    // Drops every buffered joint between the ids (0 = any); true when one was dropped.
    bool (*remove_joints)(int64_t id_a, int64_t id_b) = nullptr;
    // The frame's body buffer: its length, and entry `index` (null for an empty slot) with whether it
    // draws over everything else.
    int (*body_count)() = nullptr;
    Graphics* (*body)(int index, bool& superlay) = nullptr;
    // What an effect reads of the body it follows: whether it was on screen, its lit colour and a random
    // point of it spread by the scale (null: on screen, white, its origin).
    bool (*on_screen)(Node* body) = nullptr;
    Color4 (*color)(Node* body) = nullptr;
    Vec2 (*random_point)(Node* body, float scale) = nullptr;
};
// clang-format off
#define WORLD_HOOK_ENTRIES(X) \
    X(clear_world) X(joint_pass) X(remove_joints) X(body_count) X(body) X(on_screen) X(color) \
    X(random_point)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(WorldHooks, WORLD_HOOK_ENTRIES);
extern WorldHooks g_world_hooks;

// ---- scene <- content: the screen transitions ----
struct TransitionHooks {
    // Raises the screen overlay towards opaque over `seconds` (making it when missing).
    void (*overlay_fade_step)(float seconds, const char* sprite) = nullptr;
    // Shows the caption on the overlay and, once shown for `seconds`, leaves the menu mode.
    void (*overlay_text_step)(const char* text, float seconds, const char* sprite) = nullptr;
};
// clang-format off
#define TRANSITION_HOOK_ENTRIES(X) \
    X(overlay_fade_step) X(overlay_text_step)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(TransitionHooks, TRANSITION_HOOK_ENTRIES);
extern TransitionHooks g_transition_hooks;

// ---- scene <- ui: the menu mode ----
struct MenuHooks {
    // The game is in a menu (the physics and the AI stand).
    bool (*menu_mode)() = nullptr;
    // Enters the menu mode under the name (null: none) when no menu is open.
    void (*enter_menu)(const char* name) = nullptr;
};
// clang-format off
#define MENU_HOOK_ENTRIES(X) \
    X(menu_mode) X(enter_menu)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(MenuHooks, MENU_HOOK_ENTRIES);
extern MenuHooks g_menu_hooks;

// ---- scene <- scenario: what the stage shows ----
// The sound listener follows the local player of the level state (core/players.h) directly.
struct StageViewHooks {
    // Seconds the veil of the teleport ring still fades, 0 without one: distortions are damped under it.
    float (*teleport_ring_timer)() = nullptr;
    // True while the teleport ring's rings move: speech bubbles are not drawn and dialog lines wait.
    bool (*teleport_ring_busy)() = nullptr;
};
// clang-format off
#define STAGE_VIEW_HOOK_ENTRIES(X) \
    X(teleport_ring_timer) X(teleport_ring_busy)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(StageViewHooks, STAGE_VIEW_HOOK_ENTRIES);
extern StageViewHooks g_stage_view_hooks;

// ---- scene <- editor: the tool layer's drawing ----
struct ToolDrawHooks {
    // The level editor's tools, after the superlay (while DBG_RENDER_EDITOR is on).
    void (*render_editor)() = nullptr;
};
// clang-format off
#define TOOL_DRAW_HOOK_ENTRIES(X) \
    X(render_editor)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(ToolDrawHooks, TOOL_DRAW_HOOK_ENTRIES);
extern ToolDrawHooks g_tool_draw_hooks;
