/*
 * Holds the one hook table, its entry null until registration.
 */
#include "content/hooks.h"

PlacementHooks g_placement_hooks;
