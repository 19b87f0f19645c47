// The menu mode and the interface state around it: which menu holds the game, the menu cursors and
// the pointer bodies, the multi-mouse status, the help box, the calibration page, the history pages and
// the interface values a level change puts back.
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
// The text boxes of the help popup.
extern std::vector<Link>& g_help_items;
// The calibration page's pieces (the text or calibration button, the count slider, the dpi slider),
// which close_calibration_page kills.
extern Link (&g_calibration_page)[3];

// The main menu's widgets by slot number (the hint label 0, the multi-mouse status 7 and its tooltip 8,
// the history button 11, the history text 19, the curtain 20, the calibration and dpi sliders 26 and
// 30, the status label 31...). Kept across level loads: the objects go with their level, the links
// then read as empty and the menu builds them again.
constexpr int MENU_LINK_COUNT = 32;
extern Link g_menu_links[MENU_LINK_COUNT];
// The page the next build of the main menu starts at.
extern int g_menu_return_page;
// The five profile slots' widgets: continue 0, clear 1, card 2, new game 3, start-up text 4, machine
// 5, the "new_game" picture 6, the coin purse 7. Kept across level loads like g_menu_links.
constexpr int SLOT_LINK_ROWS = 5;
constexpr int SLOT_LINK_COUNT = 8;
extern Link g_slot_links[SLOT_LINK_ROWS][SLOT_LINK_COUNT];

// Enters the menu mode: physics and AI suspended (the game step is then 0); the first name given
// while no menu is named owns the mode.
void enter_menu(const char* name);
// Leaves it, unless a name is given that is not the owner's (null always leaves): physics and AI run
// again.
void leave_menu(const char* name);
// Gives every active device a pointer body with the sprite base name + "_" + its index, at the camera,
// with a particle trail (a device that has one only gets the sprite changed); the first owner name
// given while none is stored owns the cursors. `kind` is not used.
void set_cursor(int kind, float ambient, bool glint, const char* sprite, const char* owner);
// Takes the pointer bodies away (each device lets go of what it holds), unless a name is given that
// is not the owner's.
void clear_cursor(const char* name);
// Rebuilds the multi-mouse status line of the main menu (slots 7 and 31).
void show_mouse_status();
// The help box that Alt shows: the help texts when allowed and not in a cut-scene, the help cursor
// (not in the main menu) and the menu mode "HELP". Always true.
bool show_help_popup();
// Its removal, which leaves the menu "HELP".
void close_help();
// The calibration page: a text and the count slider the calibration moves. Always true.
bool show_calibration_page();
// The history page (wrapped into the pages the best profile's progress opens) and its page button.
void show_history_page(int page);
// The number of history pages opened by the best progress of the profiles (STAGES_MAX): 0 to 4.
int history_page_count(int stages_max);
