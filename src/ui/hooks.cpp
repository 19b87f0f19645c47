/*
 * Defines the three hook tables, whose entries all start null.
 */
#include "ui/hooks.h"

CrowdHooks g_crowd_hooks;
MenuSceneHooks g_menu_scene_hooks;
EditorPanelHooks g_editor_panel_hooks;
