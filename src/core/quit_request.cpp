/*
 * Here g_quit_requested is another name for the flag inside g_core_level.
 */
#include "core/quit_request.h"

#include "core/level_state.h"

bool& g_quit_requested = g_core_level.quit_requested;
bool g_quit_menu_up = false;
Link g_quit_menu[6];
