// The interface's part of the level state: the menu and cursor names, the help switch, the screen
// furniture (dialog panel, overlays, title card, booth), the health panels and the open speech bubble
// and edit box. The global names (g_menu_name, g_health_panels, ...) refer into the one instance; a
// level load puts it back.
#pragma once

#include "core/link.h"
#include "ui/hud_state.h"
#include "ui/overlay_state.h"

#include <string>
#include <vector>

struct UiLevel {
    std::string menu_name;
    std::string cursor_name;
    bool help_allowed = true;
    std::string dialog_panel_text;
    // The dialog panel, the overlays, the title card and the commentator booth.
    OverlayState overlays;
    // The HUD counters, gauges and clock.
    HudState hud;
    std::vector<Link> health_panels;
    Link speech_bubble;
    // The commentator's face beside a mono dialog line.
    Link commentator_portrait;
    Link edit_focus;
    // The help popup's text boxes.
    std::vector<Link> help_items;
    // The calibration page: the text (or the settings page's calibration button), the count slider and
    // the dpi slider.
    Link calibration_page[3];
};

extern UiLevel g_ui_level;

// Adds the interface's part of the level state.
void add_ui_level_part();
