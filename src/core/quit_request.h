// The quit menu's state. g_quit_requested is set while the help (Alt held down) or the quit menu is
// asked for; the lighting of bodies then shows the help view, in which bodies with help text stand
// out. g_quit_menu_up is set once the quit menu stands.
#pragma once

#include "core/link.h"

extern bool& g_quit_requested;
extern bool g_quit_menu_up;
// The quit menu's widgets: the first four are its buttons, top to bottom.
extern Link g_quit_menu[6];
