// The game's log: levelled, masked lines to "error.log" (mask 1) and "client.log" (mask 2),
// and numbered formats from "strings.txt".
#pragma once

class Log {
  public:
    Log();
    ~Log();

    // Writes one stamped line when level <= DBG_LOG_DEPTH; a format starting with "@" writes an empty line.
    static void write(int level, int mask, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Like write, with string table entry `index` (0..255) as the format.
    static void write_string(int level, int mask, int index, ...);

    // Opens both logs, loads "strings.txt" and writes the banner; false when "strings.txt" is missing.
    bool init();

    // The stamp of a millisecond clock value: "h:m:s:hh".
    static void format_stamp(unsigned millis, char* out, int size);
};

extern Log* g_log;
