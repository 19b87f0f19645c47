// Keeps the system pointer inside the game's window while the game has the focus, in place of a
// cursor clip; no setting of the desktop is changed.
#pragma once

// Grabs (or lets go) the pointer for the window of that SDL window id; false when there is no such
// window.
bool window_grab(int window_id, bool on);
