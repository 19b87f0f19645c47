// The dialog manager: the game's numbered dialog lines.
#pragma once

#include "core/singleton.h"

class DM : public Singleton<DM> {
  public:
    DM();
    ~DM() override;

    // Reads the dialog file; false when it cannot be read.
    bool load();
    // The text of a line of a dialog. Stand-in until the dialog file is read: every line is empty.
    const char* get_text(int dialog, int line);
};
