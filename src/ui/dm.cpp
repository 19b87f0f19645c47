/*
 * Keeps the game's numbered dialogs in one process-wide list, reads and writes their records, and
 * runs the queue of dialogs that are playing. DM::load empties queue and list, lets load_object
 * fill the list through the registered property, then has number_by_id rearrange it so that a
 * position in the list equals the ID less DIALOG_FIRST_ID. Lookups by index rely on that
 * arrangement. The queue only borrows its pointers, so a dying dialog removes itself from it, and
 * DM::update advances only the front entry.
 */
#include "ui/dm.h"

#include "actors/engine_services.h"
#include "core/factory.h"
#include "core/log.h"
#include "core/property.h"
#include "core/seria.h"
#include "core/stage.h"
#include "ui/replica.h"

#include <algorithm>
#include <istream>
#include <ostream>

std::vector<Dialog*> g_dialog_queue;

namespace {
const char* const RULE = "=====================================";

bool write_lf(std::ostream& out, const std::string& text) {
    out << text << '\n';
    return bool(out);
}
} // namespace

// ---- Dialog ----

Dialog::Dialog() {
    m_classname = "Dialog";
    m_code = CODE;
    ID = random_int(-2000000000, 2000000000);
}

// Erases every entry of this dialog, since it may be queued more than once. A box is released only
// if its m_dialog still points here; one that has since been given to another dialog keeps that
// link.
Dialog::~Dialog() {
    g_dialog_queue.erase(std::remove(g_dialog_queue.begin(), g_dialog_queue.end(), this),
                         g_dialog_queue.end());
    for (Link& box : m_boxes)
        if (Node* node = box.get())
            if (is_a(node, REPLICA_CODE) && static_cast<Replica*>(node)->m_dialog == this)
                static_cast<Replica*>(node)->m_dialog = nullptr;
}

// Copies only the text, ID and name. Play state, speaker, boxes and any queue entry stay as they
// were in this object.
bool Dialog::assign_from(const ISerializable& other) {
    const Dialog* o = dynamic_cast<const Dialog*>(&other);
    if (!o) return false;
    m_lines = o->m_lines;
    ID = o->ID;
    NAME = o->NAME;
    return true;
}

bool Dialog::Ser(std::ostream& out) {
    if (!out.good()) return false;
    bool ok = write_lf(out, "{") && write_lf(out, RULE) && write_lf(out, "ID=" + std::to_string(ID)) &&
              write_lf(out, "NAME=" + NAME) && write_lf(out, RULE);
    for (const std::string& line : m_lines) {
        if (!ok) break;
        ok = write_lf(out, line);
    }
    return ok && write_lf(out, "}");
}

// Fills the dialog in place, with no rollback: the old lines go first, and a failure further on
// leaves whatever had been read by then. The messages print NAME, which is still the old name
// until the NAME line is accepted.
bool Dialog::Deser(std::istream& in) {
    Log::write(2, 2, "Deser starts for object %s", NAME.c_str());
    m_lines.clear();
    if (!in.good() || !in.rdbuf()) return false;
    std::string line, value;
    auto wrong_order = [&] {
        Log::write(0, 3, "ERROR: Deser of %s failed, incorrect data order.", NAME.c_str());
        return false;
    };
    if (read_line(in, line) != LineRead::Ok || line != "{") {
        Log::write(0, 3, "Deser of %s failed, corrupted script.", NAME.c_str());
        return false;
    }
    // The result is not checked because a missing rule shows up at once: the ID line would be
    // swallowed here, the next read would give NAME, and the key test below would report the wrong
    // order.
    read_line(in, line); // the rule
    // After the split, line holds the key and value holds the text behind the sign.
    if (read_line(in, line) != LineRead::Ok || !split_key_value(line, '=', value) || line != "ID")
        return wrong_order();
    if (parse_int32(value, ID) != ValueParse::Ok) {
        Log::write(0, 3, "ERROR: Deser of %s failed, ID=%.40s is not a number.", NAME.c_str(), value.c_str());
        return false;
    }
    if (read_line(in, line) != LineRead::Ok || !split_key_value(line, '=', value) || line != "NAME")
        return wrong_order();
    NAME = value;
    read_line(in, line); // the rule
    for (;;) {
        const LineRead r = read_line(in, line);
        if (r == LineRead::TooLong) {
            Log::write(0, 3, "ERROR: Deser of %s failed, a line is too long.", NAME.c_str());
            return false;
        }
        // Besides the closing brace, any read that is not Ok ends the text here, and the lines
        // gathered so far are kept.
        if (r != LineRead::Ok || line == "}") break;
        if (line.size() > DIALOG_MOST_LINE) {
            Log::write(0, 3, "ERROR: Dialog ID=%d, line %zu is %zu bytes long; it is cut to %zu.", ID,
                       m_lines.size(), line.size(), DIALOG_MOST_LINE);
            line.resize(DIALOG_MOST_LINE);
        }
        m_lines.push_back(line);
    }
    Log::write(2, 2, "Deser successful for object %s", NAME.c_str());
    return true;
}

// ---- DM ----

std::vector<Dialog*>& DM::dialogs() {
    // Outlives any one manager: the dialogs belong to the process.
    static std::vector<Dialog*> list;
    return list;
}

DM::DM() {
    declare_class(this);
    Log::write(1, 2, "DM created successful.");
}

DM::~DM() {
    clear();
}

void DM::declare_properties() {
    m_classname = "DM";
    m_code = DM_CODE;
    // The property is given the address of the shared list, so loading through this manager fills
    // the same vector that dialogs() returns.
    add_property(new ObjectVectorProperty<Dialog>("m_dialogs", &dialogs()));
}

void DM::clear() {
    // The queue holds no dialog of its own; it must not keep pointers into the list about to go.
    g_dialog_queue.clear();
    std::vector<Dialog*>& list = dialogs();
    // Each pointer leaves the list before its dialog is deleted, so the list holds no dead pointer
    // while a destructor runs.
    while (!list.empty()) {
        Dialog* d = list.back();
        list.pop_back();
        delete d;
    }
}

bool DM::load() {
    clear();
    const bool ok = load_object(this, DIALOG_FILE);
    // What was read is numbered even when the rest could not be.
    number_by_id(DIALOG_FILE);
    if (!ok) {
        Log::write(0, 3, "ERROR: DM::load failed with file %s", DIALOG_FILE);
        return false;
    }
    Log::write(1, 2, "DM::load successful with %s.", DIALOG_FILE);
    return true;
}

void DM::number_by_id(const char* file) {
    // The scenes name their dialogs by number: a record cut out of the file or given another's ID must
    // not move every later dialog onto the wrong lines.
    std::vector<Dialog*>& list = dialogs();
    std::vector<Dialog*> numbered;
    int repeated = 0, outside = 0, first_repeated = 0, first_outside = 0;
    for (Dialog* d : list) {
        // The number is the wanted place in the list: ID 1003 gives 3, while 999 gives -1 and
        // 21000 gives 20000, both outside 0..19999.
        const long number = long(d->ID) - DIALOG_FIRST_ID;
        if (number < 0 || number >= DIALOG_NUMBERS) {
            if (outside++ == 0) first_outside = d->ID;
            // The list still holds this dead pointer until list.clear() below. That is harmless as
            // long as nothing in the loop reads an earlier entry again; the destructor does not
            // touch the list.
            delete d;
            continue;
        }
        // Grows only as far as the highest accepted number, so the range check above also bounds
        // the memory used here.
        if (size_t(number) >= numbered.size()) numbered.resize(size_t(number) + 1, nullptr);
        if (numbered[size_t(number)]) {
            if (repeated++ == 0) first_repeated = d->ID;
            delete d;
            continue;
        }
        numbered[size_t(number)] = d;
    }
    list.clear();
    if (repeated)
        Log::write(
            0, 3,
            "ERROR: %s: %d dialog records repeat an ID given before (the first ID=%d); each is left out.",
            file, repeated, first_repeated);
    if (outside)
        Log::write(
            0, 3,
            "ERROR: %s: %d dialog records have an ID outside %d..%d (the first ID=%d); each is left out.",
            file, outside, DIALOG_FIRST_ID, DIALOG_FIRST_ID + DIALOG_NUMBERS - 1, first_outside);
    constexpr int SAID_GAPS = 5;
    int gaps = 0;
    // Rebuilds the list without holes. With IDs 1000 and 1003, place 0 is taken over, places 1 and
    // 2 get new empty dialogs reported as 1001..1002, and place 3 follows. The last place is
    // always filled, because the vector was only grown to store a dialog there.
    for (size_t n = 0; n < numbered.size();) {
        if (numbered[n]) {
            list.push_back(numbered[n++]);
            continue;
        }
        const size_t from = n;
        for (; n < numbered.size() && !numbered[n]; ++n) {
            Dialog* empty = new Dialog();
            empty->ID = DIALOG_FIRST_ID + int(n);
            list.push_back(empty);
        }
        // Every run is counted but only the first five are printed: eight runs give five messages
        // and then one saying that 3 more are lacking.
        if (++gaps <= SAID_GAPS)
            Log::write(0, 3, "ERROR: %s has no dialog ID=%d..%d: those dialogs are empty.", file,
                       DIALOG_FIRST_ID + int(from), DIALOG_FIRST_ID + int(n) - 1);
    }
    if (gaps > SAID_GAPS)
        Log::write(0, 3, "ERROR: %s lacks %d more runs of dialog IDs: those dialogs are empty.", file,
                   gaps - SAID_GAPS);
}

Dialog* DM::get_dialog(int index) const {
    const std::vector<Dialog*>& list = dialogs();
    // The cast turns a negative index into a huge number, so the one comparison rejects both ends
    // of the range.
    return unsigned(index) < list.size() ? list[unsigned(index)] : nullptr;
}

void DM::get_text(std::string& out, int line, int dialog) const {
    out.clear();
    const Dialog* d = get_dialog(dialog);
    if (!d || unsigned(line) >= d->m_lines.size()) return;
    const std::string& text = d->m_lines[unsigned(line)];
    // A line of four bytes or fewer has nothing behind its prefix and leaves out empty.
    if (text.size() > 4) out = text.substr(4);
}

void DM::update() {
    if (g_dialog_queue.empty()) return;
    Dialog* front = g_dialog_queue.front();
    if (!front->update()) {
        // The update may have changed the queue; drop this dialog's entry wherever it is now.
        auto it = std::find(g_dialog_queue.begin(), g_dialog_queue.end(), front);
        if (it != g_dialog_queue.end()) g_dialog_queue.erase(it);
    }
}

Dialog* stage_dialog() {
    return dynamic_cast<Dialog*>(STAGE_DIALOG.get());
}
