// The menu mode and the interface state around it: which menu holds the game, the menu cursors, the
// help box, the calibration page and the interface values a level change puts back.
#pragma once

#include "core/link.h"

#include <string>
#include <vector>

// Set while a menu holds the game; the name of that menu and of the menu whose cursor is shown.
extern bool g_menu_mode;
extern std::string g_menu_name;
extern std::string g_cursor_name;
// The speech bubble being shown.
extern Link g_speech_bubble;
// Whether the help popup may open.
extern bool g_help_allowed;
// The dialog panel: its three size values and its text.
extern float g_dialog_panel[3];
extern std::string g_dialog_panel_text;
// The timers of the title card and of the big letters.
extern float g_title_card_timer;
extern float g_big_letters_timer;
// The health panels of the fighters.
extern std::vector<Link> g_health_panels;

// Enters the menu mode (physics and AI suspended) when no menu is open, remembering the name.
void enter_menu(const char* name);
// Leaves it, only for the current menu name (or none): physics and AI run again.
void leave_menu(const char* name);
// Stand-in until the interface subsystem builds the cursors: remembers the menu name only.
void set_cursor(int kind, float scale, bool trail, const char* sprite, const char* name);
// Stand-in until the interface subsystem builds the cursors: forgets the menu name.
void clear_cursor(const char* name);
// Stand-in until the interface subsystem builds the help box: leaves the menu "HELP".
void close_help();
// Stand-in until the interface subsystem builds the settings pages: shows nothing.
void show_calibration_page();
// Puts the level-scoped interface values back.
void ui_level_reset();
