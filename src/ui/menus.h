// The menu mode and the interface state around it: which menu holds the game, the menu cursors and
// the pointer bodies, the multi-mouse status, the help box, the calibration page and the interface
// values a level change puts back.
#pragma once

#include "core/link.h"

#include <string>
#include <vector>

// Set while a menu holds the game; the name of that menu and of the menu whose cursor is shown.
extern bool g_menu_mode;
// The mode mirrors the tasks the menu holds, which a level load does not release; the names are the
// level's (ui/ui_level.h).
extern std::string& g_menu_name;
extern std::string& g_cursor_name;
// Whether the help popup may open.
extern bool& g_help_allowed;
// The dialog panel's text.
extern std::string& g_dialog_panel_text;
// The health panels of the fighters.
extern std::vector<Link>& g_health_panels;

// Enters the menu mode (physics and AI suspended) when no menu is open, remembering the name.
void enter_menu(const char* name);
// Leaves it, only for the current menu name (or none): physics and AI run again.
void leave_menu(const char* name);
// Gives every active device a pointer body with the sprite base name + "_" + its index, at the
// camera (a device that has one keeps it), and remembers the menu whose cursor it is.
void set_cursor(int kind, float ambient, bool glint, const char* sprite, const char* owner);
// Forgets the menu whose cursor is shown.
void clear_cursor(const char* name);
// Rebuilds the multi-mouse status text.
void show_mouse_status();
// The help box that Alt shows, and its removal (which leaves the menu "HELP").
void show_help_popup();
void close_help();
// Stand-in until the interface subsystem builds the settings pages: shows nothing.
void show_calibration_page();
