// The game's log: levelled, masked lines to "error.log" (mask 1) and "client.log" (mask 2),
// and numbered formats from "strings.txt".
#pragma once

#include "core/singleton.h"

#include <string>

class Log : public Singleton<Log> {
  public:
    Log();
    // Writes the closing lines and closes both files.
    ~Log() override;

    // Writes one stamped line when level <= DBG_LOG_DEPTH, and a format starting with "ERROR: " at any
    // depth; a format starting with "@" writes an empty line.
    static void write(int level, int mask, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Like write, with string table entry `index` (0..255) as the format. An entry refused when the
    // table was loaded writes nothing.
    static void write_string(int level, int mask, int index, ...);

    // Opens both logs, loads "strings.txt" and writes the title as the banner; false when
    // "strings.txt" is missing.
    bool init(const char* title);

    // The stamp of a millisecond clock value: "h:m:s:hh".
    static void format_stamp(unsigned millis, char* out, int size);

    // The argument kinds a format consumes, one letter each: 'i' int, 'l' 64-bit int, 'f' double,
    // 's' text, 'p' pointer. False (with the reason) for a format that must not be used: %n, a
    // positional or unknown conversion, a long double, a wide string, a cut-off "%", a written width or
    // precision above MAX_FORMAT_FIELD.
    static constexpr int MAX_FORMAT_FIELD = 1023;
    static bool format_signature(const char* format, std::string* signature, std::string* reason);
    // The arguments the callers of string table entry `index` pass, or null when no caller declares it.
    static const char* string_signature(int index);
    // Checks one string table line against its callers' arguments (see format_signature).
    static bool check_string(int index, const char* format, std::string* reason);
    // The loaded table entry, or an empty text.
    static const std::string& string_entry(int index);
};
