// What the input task needs of the editor: whether it is on, and its key, button and wheel handlers.
#pragma once

// Fills the editor's entries of the input hooks.
void install_editor_input_hooks();
