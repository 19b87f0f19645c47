/*
 * Defines the hook variables, which stay null until something installs them.
 */
#include "physics/body_hooks.h"

BodyHooks g_body_hooks;
bool (*g_in_arena)(const Body* body, bool npc_margin) = nullptr;
