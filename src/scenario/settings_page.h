// The settings page the scenario builds: the calibration button, the sample-count slider and the dpi
// slider that the mouse calibration shows, hides and sets. They are the interface's calibration page
// (g_calibration_page, ui/menus.h), which the calibration page of a mouse that needs one also fills.
#pragma once

#include "core/link.h"

extern Link& g_settings_calibration_button; // "MENUE_CALIBRATION"
extern Link& g_settings_calibration_count;  // "MENUE_CALIBRATION_COUNT"
extern Link& g_settings_dpi;                // "MENUE_DPI"

// Kills the three objects of the page.
void close_calibration_page();
// Shows the end of a calibration: the button back, the count slider hidden, a bubble with the
// measured dpi, the dpi slider set; then the page closes.
void calibration_page_finished(int shown_dpi, float speed);
