// A dialog spoken by a figure of the level, at its final name.
#pragma once

class Body;

// Stand-in until the script dialogs land: plays lines first..last-1 of the dialog on the speaker; true
// once the last line has passed; false for a missing dialog or speaker.
bool play_dialog_on(int dialog, Body* speaker, int first, int last, int camera, int portrait, int background,
                    int mono);
