#include "ui/dialog_panel_stand_in.h"

// Stand-in until the dialog panel and coin purse land: there is no panel to move yet.
bool update_dialog_panel() {
    return true;
}
