// What the interface needs of the folders above it, one table per folder, each filled by that folder's
// registration function. An entry left null does nothing: the start-up check (app/hook_check) names every
// entry the game leaves null that is not on its list of the unbuilt.
#pragma once

#include "core/hook_table.h"

// ---- ui <- scenario: the crowd that a text's tag can make cheer ----
struct CrowdHooks {
    // The crowd cheers with the strength (the "crowd_won" tag of a text).
    void (*crowd_cheer)(float strength) = nullptr;
};
// clang-format off
#define CROWD_HOOK_ENTRIES(X) \
    X(crowd_cheer)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(CrowdHooks, CROWD_HOOK_ENTRIES);
extern CrowdHooks g_crowd_hooks;
