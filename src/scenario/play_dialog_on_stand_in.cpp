/*
 * Polls a dialog from scene code: the first call starts it on the speaker while its play state is
 * 0, and later calls return false until the last line has passed.
 */
#include "scenario/play_dialog_on_stand_in.h"

#include "ui/dm.h"

// Stand-in until the script dialogs land.
bool play_dialog_on(int index, Body* speaker, int first, int last, int, int portrait, int background,
                    int mono) {
    DM* dm = DM::instance();
    Dialog* dialog = dm ? dm->get_dialog(index) : nullptr;
    if (!dialog || !speaker) return false;
    if (dialog->has_passed(last)) return true;
    if (dialog->m_play_state == 0) dialog->play_on(speaker, first, last, portrait, background, mono != 0);
    return false;
}
