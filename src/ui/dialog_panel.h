// The screen furniture built from plain bodies: the dialog panel (the letterbox of cut-scenes, menus and
// the shop, with optional side curtains), the coin purse text box and the framed panel; and the "@" to
// line-feed conversion of the menu hints.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <string>

class Body;
class Node;
class Replica;

// The dialog panel's pieces and values, in the interface's level state.
extern Link (&g_dialog_panel)[13];
extern float& g_dialog_panel_target;
extern float& g_dialog_panel_value;
extern float& g_dialog_panel_start;
extern std::string& g_dialog_panel_strip;
extern Link (&g_framed_panel)[12];

// Builds the panel or updates it to a new opening t (0..1, the share of the screen left open), starting
// at s (0: at once); the side option adds the curtains and the carved centre. name2 (may be null) gives
// each strip a second strip beside it. Always true.
bool show_dialog_panel(float t, bool side, float s, const std::string& strip, const char* strip2);
// Removes every piece; the values back to 0.
void kill_dialog_panel();
// The panel's first piece in the drawing order while the panel shows, else null: what is inserted
// before it is drawn beneath the panel.
Body* dialog_panel_first_piece();
// Once a frame: moves the opening toward its target at 0.3 per second of game time.
void update_dialog_panel();

// A text box listing the coins (one character per coin, at most 100 shown, 16 to a line) between the
// purse's two lines, at the position, inserted before the sibling (at the end without one). The width is
// not used. The caller owns the box.
Replica* show_coin_purse(const Vec2& position, float width, const std::string& coins, bool gui, bool superlay,
                         Node* sibling);
// The sprite of a coin character: "au_NN", "ar_NN" or "ae_NN" by its distance from 'A'.
std::string coin_sprite(char coin);

// A brown panel between the corners a (upper left) and b (lower right) with its frame, an optional
// heading and optional upright strips at its sides; the heading box, or null without a text.
Replica* show_framed_panel(const Vec2& a, const Vec2& b, const char* text, bool strips, bool superlay);
// Removes the framed panel.
void kill_framed_panel();

// Every "@" of the string becomes a line feed.
void at_to_newline(std::string& text);
