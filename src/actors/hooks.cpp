/*
 * Defines the two shared hook tables, whose entries start out null.
 */
#include "actors/hooks.h"

InterfaceHooks g_interface_hooks;
FightHooks g_fight_hooks;
