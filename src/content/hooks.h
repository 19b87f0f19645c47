// What the builders need of the folders above the content, one table per folder; each is filled by that
// folder's registration function. An entry left null is skipped as noted at each: the start-up check
// (app/hook_check) names every entry the game leaves null that is not on its list of the unbuilt.
#pragma once

#include "core/hook_table.h"

class Node;

// ---- content <- editor: where the editor keeps what it places ----
struct PlacementHooks {
    // The editor's master node, under which a figure built while the editor is on is put (null, or a null
    // answer: the world layer).
    Node* (*editor_master)() = nullptr;
};
// clang-format off
#define PLACEMENT_HOOK_ENTRIES(X) \
    X(editor_master)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(PlacementHooks, PLACEMENT_HOOK_ENTRIES);
extern PlacementHooks g_placement_hooks;
