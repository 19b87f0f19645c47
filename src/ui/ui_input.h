// What the input task needs of the interface: the speech bubble, the widgets and the menus.
#pragma once

// Fills the interface's entries of the input hooks.
void install_ui_input_hooks();
