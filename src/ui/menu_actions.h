// What a widget does, chosen by its name: the dispatchers its hover, click, drag and draw call, and the
// ends of the name entry and of a dialog box.
#pragma once

#include <string>

class Button;
struct InputDevice;

// A mouse button was released over the widget.
void menu_click(Button* widget, InputDevice* device);
// A device's pointer entered the widget; the pointer left it.
void menu_focus(Button* widget, InputDevice* device);
void menu_free(Button* widget);
// A mouse button is held while the pointer moves over the widget.
void menu_apply_value(Button* widget, InputDevice* device);
// Before the widget is drawn: its text may be rewritten from a setting.
void menu_show_value(Button* widget);
// The text of an option button of the main menu (0 screen mode, 1 mice, 2 screen effects) with its
// setting on or off.
std::string option_button_text(int button, bool on);
// A dialog box was closed with a result.
void menu_dialog_result(Button* box, int result);
// The chest's grade for a uniform draw r in 0..1: 4 above 0.95, 3 above 0.85, 2 above 0.7, 0 below 0.5,
// else 1.
int lottery_grade_of(float r);
// The name entry was accepted or cancelled.
void name_entry_accept(Button* widget);
void name_entry_cancel(Button* widget);
