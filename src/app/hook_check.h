// The start-up check of the hook tables through which the lower folders reach the upper ones: every
// entry of every table, the entries left empty on purpose until the feature that fills them is built,
// and what differs from that after register_game().
#pragma once

#include "actors/hooks.h"
#include "content/hooks.h"
#include "core/hooks.h"
#include "physics/hooks.h"
#include "scenario/hint_stand.h"
#include "scenario/fighter_hooks.h"
#include "scene/hooks.h"
#include "ui/hooks.h"

#include <string>
#include <vector>

// Every hook table with the list of its entries (its header's X-list). scripts/check-layers fails when a
// table declared under src/ is missing here.
#define HOOK_TABLES(X)                                                                                       \
    X(g_scene_graph_hooks, SCENE_GRAPH_HOOK_ENTRIES)                                                         \
    X(g_body_hooks, BODY_HOOK_ENTRIES)                                                                       \
    X(g_machine_hooks, MACHINE_HOOK_ENTRIES)                                                                 \
    X(g_widget_hooks, WIDGET_HOOK_ENTRIES)                                                                   \
    X(g_stage_hooks, STAGE_HOOK_ENTRIES)                                                                     \
    X(g_tool_layer_hooks, TOOL_LAYER_HOOK_ENTRIES)                                                           \
    X(g_application_hooks, APPLICATION_HOOK_ENTRIES)                                                         \
    X(g_world_hooks, WORLD_HOOK_ENTRIES)                                                                     \
    X(g_transition_hooks, TRANSITION_HOOK_ENTRIES)                                                           \
    X(g_menu_hooks, MENU_HOOK_ENTRIES)                                                                       \
    X(g_stage_view_hooks, STAGE_VIEW_HOOK_ENTRIES)                                                           \
    X(g_tool_draw_hooks, TOOL_DRAW_HOOK_ENTRIES)                                                             \
    X(g_actor_hooks, ACTOR_HOOK_ENTRIES)                                                                     \
    X(g_builder_hooks, BUILDER_HOOK_ENTRIES)                                                                 \
    X(g_feedback_hooks, FEEDBACK_HOOK_ENTRIES)                                                               \
    X(g_arena_hooks, ARENA_HOOK_ENTRIES)                                                                     \
    X(g_interface_hooks, INTERFACE_HOOK_ENTRIES)                                                             \
    X(g_fight_hooks, FIGHT_HOOK_ENTRIES)                                                                     \
    X(g_crowd_hooks, CROWD_HOOK_ENTRIES)                                                                     \
    X(g_placement_hooks, PLACEMENT_HOOK_ENTRIES)                                                             \
    X(g_menu_scene_hooks, MENU_SCENE_HOOK_ENTRIES)                                                           \
    X(g_editor_panel_hooks, EDITOR_PANEL_HOOK_ENTRIES)                                                       \
    X(g_stand_hooks, STAND_HOOK_ENTRIES)                                                                     \
    X(g_fighter_hooks, FIGHTER_HOOK_ENTRIES)

// One entry of a hook table, "g_table.entry", and whether it is set.
struct HookEntry {
    std::string name;
    bool set = false;
};

// Every entry of every hook table, in the tables' order.
std::vector<HookEntry> hook_entries();

// An entry left null on purpose, and the feature that will fill it.
struct AwaitedHook {
    const char* name;
    const char* feature;
};
const std::vector<AwaitedHook>& awaited_hooks();

// What differs from a complete wiring: each null entry that is not awaited, each awaited entry that is set
// (its line in the list is due to go) and each awaited name that names no entry. Empty when the wiring is
// complete.
std::vector<std::string> hook_problems();
