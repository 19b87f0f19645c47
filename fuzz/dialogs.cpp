// Feeds arbitrary text to the dialog file reader: the dialog manager's object with its dialog records.
// Reading must never crash, the dialogs are numbered by their IDs, and every line of what was read is
// safe to look up through the text table.
#include "core/class_codes.h"
#include "core/factory.h"
#include "ui/dm.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        register_class<Dialog>(DIALOG_CODE);
        return true;
    }();
    (void)registered;
    static DM* dm = new DM();
    dm->clear();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    dm->Deser(in);
    // Numbered by ID: dialog n is the record with ID 1000 + n, whatever the file held, and no line is
    // longer than the cap.
    DM::number_by_id("fuzz");
    if (dm->dialog_count() > DIALOG_NUMBERS) __builtin_trap();
    for (int d = 0; d < dm->dialog_count(); ++d) {
        const Dialog* dialog = dm->get_dialog(d);
        if (!dialog || dialog->ID != DIALOG_FIRST_ID + d) __builtin_trap();
        for (const std::string& line : dialog->m_lines)
            if (line.size() > DIALOG_MOST_LINE) __builtin_trap();
    }
    std::string text;
    for (int d = -1; d <= dm->dialog_count(); ++d) {
        const Dialog* dialog = dm->get_dialog(d);
        const int lines = dialog ? int(dialog->m_lines.size()) : 1;
        for (int l = -1; l <= lines; ++l) dm->get_text(text, l, d);
    }
    // The dialogs live in a process-wide list whose storage goes before the leak check at exit: nothing
    // read may outlive the input.
    dm->clear();
    return 0;
}
