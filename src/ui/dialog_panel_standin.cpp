#include "ui/dialog_panel_standin.h"

// Stand-in until the dialog panel (the overlays' dialog panel and coin purse) lands: no panel is shown.
bool show_dialog_panel(float, bool, float, const std::string&, const char*) {
    return true;
}
void kill_dialog_panel() {}
