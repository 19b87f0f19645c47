// Menu services the input reaches: pointer bodies, the multi-mouse status and the help popup.
#pragma once

// Gives every active device a pointer body with the sprite base name + "_" + its index, at the
// camera; a device that has one keeps it.
void set_cursor(int kind, float ambient, bool glint, const char* sprite, const char* owner);
// Rebuilds the multi-mouse status text.
void show_mouse_status();
// The help box that Alt shows, and its removal.
void show_help_popup();
void close_help();
