// The dialog manager: the game's numbered dialog lines.
#pragma once

#include "core/singleton.h"

#include <string>

class DM : public Singleton<DM> {
  public:
    DM();
    ~DM() override;

    // Reads the dialog file; false when it cannot be read.
    bool load();
    // The text of a dialog line without its first four characters; empty out of range.
    // Stand-in until the dialog file is read: every line's text is its line number.
    void get_text(std::string& out, int line, int dialog) const;
};
