/*
 * Defines the one shared hook table; its entries start null.
 */
#include "scenario/fighter_hooks.h"

FighterHooks g_fighter_hooks;
