/*
 * Defines the hook tables; every entry is null until registered.
 */
#include "scene/hooks.h"

WorldHooks g_world_hooks;
TransitionHooks g_transition_hooks;
MenuHooks g_menu_hooks;
StageViewHooks g_stage_view_hooks;
ToolDrawHooks g_tool_draw_hooks;
