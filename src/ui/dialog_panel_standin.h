// The dialog panel as its callers reach it, until the overlays' dialog panel lands.
#pragma once

#include <string>

// Builds the panel or moves it to a new opening t (0..1, the share of the screen left open).
bool show_dialog_panel(float t, bool side, float s, const std::string& strip, const char* strip2);
// Removes every piece.
void kill_dialog_panel();
