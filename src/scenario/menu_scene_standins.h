// The scenes' side of the menu actions until the script dialogs and the purse land:
// the few operations the menus call, at their final names.
#pragma once

#include <string>

class Dialog;
struct Vec2;

// Stand-in until the script dialogs land: the least of them, a dialog at a point. True once its last
// line has passed; a dialog not playing is started; false for a missing dialog.
bool play_line_at(Dialog* dialog, const Vec2& point, int first, int last, int ignored, int portrait,
                  int background, int mono);
bool play_dialog_at(int dialog, const Vec2& point, int first, int last, int ignored, int portrait,
                    int background, int mono);
void start_dialog_at(int dialog, const Vec2& point, int first, int last, int ignored, int portrait,
                     int background);
