/*
 * Holds the single instance of each hook table, every entry starting null.
 */
#include "core/hooks.h"

SceneGraphHooks g_scene_graph_hooks;
BodyHooks g_body_hooks;
MachineHooks g_machine_hooks;
WidgetHooks g_widget_hooks;
StageHooks g_stage_hooks;
ToolLayerHooks g_tool_layer_hooks;
ApplicationHooks g_application_hooks;
