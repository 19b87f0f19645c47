// The dialog panel: the strip at the foot of the screen that the speakers' lines and the score board use.
#pragma once

// Builds or resizes the dialog panel to the height (a fraction of the screen) with the strip sprite.
bool show_dialog_panel(float height, int a, int b, const char* strip, int c);
// Kills the panel's pieces.
void kill_dialog_panel();
