// The settings page of the main menu that the mouse calibration shows, hides and sets: the calibration
// button, the sample-count slider and the dpi slider. The menu's build keeps them in its widget slots
// (g_menu_links, ui/menus.h); the calibration's own page (g_calibration_page) is a separate text and
// count slider that close_calibration_page kills.
#pragma once

#include "core/link.h"

extern Link& g_settings_calibration_button; // "MENUE_CALIBRATION", menu slot 27
extern Link& g_settings_calibration_count;  // "MENUE_CALIBRATION_COUNT", menu slot 26
extern Link& g_settings_dpi;                // "MENUE_DPI", menu slot 30

// Kills the pieces of the calibration page.
void close_calibration_page();
// Shows the end of a calibration: the settings page's button back, its count slider hidden, a bubble
// with the measured dpi, its dpi slider set; then the calibration page closes.
void calibration_page_finished(int shown_dpi, float speed);
