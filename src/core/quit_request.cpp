#include "core/quit_request.h"

bool g_quit_requested = false;
bool g_quit_menu_up = false;
Link g_quit_menu[6];
