#include "ui/dialog_panel.h"

// Stand-in until the dialog panel (the overlays' dialog panel and coin purse) lands: no panel is shown.
bool show_dialog_panel(float, int, int, const char*, int) {
    return false;
}
void kill_dialog_panel() {}
