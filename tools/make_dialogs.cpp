// Writes the dialog file Data/Dialogs/russian.seria from its UTF-8 source (tools/dialogs/russian.txt):
// 202 records numbered by position, texts in Windows-1251, the lines read as texts prefixed "NNN ".
// Usage: make_dialogs SOURCE OUTPUT
#include "core/cp1251.h"
#include "core/factory.h"
#include "core/log.h"
#include "ui/dm.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Header indexes run from 0 to 201, and the output holds this many records however few the source
// fills.
constexpr int RECORDS = 202;

std::string prefixed(int line, const std::string& text) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%03d ", line % 1000);
    return prefix + text;
}

bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_dialogs SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_dialogs: cannot read %s\n", argv[1]);
        return 1;
    }
    DM dm;
    std::vector<Dialog*>& list = DM::dialogs();
    // Creating every record up front lets headers come in any order; a record the source never
    // mentions is still saved, without lines.
    for (int i = 0; i < RECORDS; ++i) {
        Dialog* d = new Dialog();
        d->ID = 1000 + i; // stable, so the file is the same each time it is made
        list.push_back(d);
    }
    Dialog* current = nullptr;
    char kind = 'T';
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The stream is binary, so a CRLF source leaves its carriage return on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a truly empty line is skipped. A line of spaces goes on and becomes an empty text,
        // which still takes a position in the dialog.
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("== ", 0) == 0) {
            int index = -1;
            char k = 0;
            char name[256] = "";
            // Two matched fields are enough, so the name is optional and stays empty when absent;
            // it also ends at the first space.
            if (std::sscanf(line.c_str(), "== %d %c %255s", &index, &k, name) < 2 || index < 0 ||
                index >= RECORDS || (k != 'T' && k != 'S' && k != 'M')) {
                std::fprintf(stderr, "make_dialogs: %s:%d: a bad dialog header\n", argv[1], number);
                return 1;
            }
            current = list[index];
            if (!current->m_lines.empty()) {
                std::fprintf(stderr, "make_dialogs: %s:%d: dialog %d twice\n", argv[1], number, index);
                return 1;
            }
            current->NAME = name;
            kind = k;
            continue;
        }
        if (!current) {
            std::fprintf(stderr, "make_dialogs: %s:%d: a line before any dialog\n", argv[1], number);
            return 1;
        }
        char line_kind = kind;
        if (kind == 'M') {
            if (line.size() < 2 || line[1] != '|' || (line[0] != 'T' && line[0] != 'S')) {
                std::fprintf(stderr, "make_dialogs: %s:%d: a mixed dialog's line needs T| or S|\n", argv[1],
                             number);
                return 1;
            }
            // The tag overrides the kind for this line only: "S|abc" is stored as "abc", without a
            // number.
            line_kind = line[0];
            line.erase(0, 2);
        }
        const std::string text = utf8_to_cp1251(blank(line) ? std::string() : line);
        // A question mark that appears only after conversion marks a character that was replaced.
        if (text.find('?') != std::string::npos && line.find('?') == std::string::npos) {
            std::fprintf(stderr, "make_dialogs: %s:%d: a character Windows-1251 lacks\n", argv[1], number);
            return 1;
        }
        // Unprefixed lines count too: T, S, T in a mixed dialog gives "000 ", no prefix, "002 ".
        const int at = int(current->m_lines.size());
        current->m_lines.push_back(line_kind == 'T' ? prefixed(at, text) : text);
    }
    // Saving waits until the whole source has parsed, so a bad line leaves an existing output file
    // untouched.
    if (!save_object(&dm, argv[2])) return 1;
    std::printf("make_dialogs: %d records written to %s\n", RECORDS, argv[2]);
    return 0;
}
