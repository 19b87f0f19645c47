// The dialog panel's frame step, called by the game task once a frame.
#pragma once

// Moves the dialog panel and the subtitle box on by a frame; true.
bool update_dialog_panel();
