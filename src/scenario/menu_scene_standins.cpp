#include "scenario/menu_scene_standins.h"

#include "core/maths.h"
#include "scenario/stage.h"
#include "ui/dm.h"

bool play_line_at(Dialog* dialog, const Vec2& point, int first, int last, int, int portrait, int background,
                  int mono) {
    if (!dialog) return false;
    if (dialog->has_passed(last)) return true;
    if (dialog->m_play_state == 0) dialog->play_at(point, first, last, portrait, background, mono != 0);
    return false;
}

bool play_dialog_at(int index, const Vec2& point, int first, int last, int ignored, int portrait,
                    int background, int mono) {
    DM* dm = DM::instance();
    return play_line_at(dm ? dm->get_dialog(index) : nullptr, point, first, last, ignored, portrait,
                        background, mono);
}

void start_dialog_at(int index, const Vec2& point, int first, int last, int, int portrait, int background) {
    DM* dm = DM::instance();
    Dialog* dialog = dm ? dm->get_dialog(index) : nullptr;
    if (dialog && dialog->m_play_state == 0) dialog->play_at(point, first, last, portrait, background, false);
}
