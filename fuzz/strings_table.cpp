// Fuzzes the check of "strings.txt" lines: a line the check accepts for an entry must expand safely
// with the arguments that entry's callers pass.
#include "core/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int index = 9 + data[0] % 8; // 9..15 are declared, 16 is not
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    if (line.find('\0') != std::string::npos) return 0;
    std::string reason;
    if (!Log::check_string(index, line.c_str(), &reason)) return 0;
    // An entry no caller declares is only checked; nothing expands it with known arguments.
    if (!Log::string_signature(index)) return 0;
    char out[1024];
    const char* f = line.c_str();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    switch (index) {
    case 9:
        std::snprintf(out, sizeof out, f, "PreTask");
        break;
    case 10:
        std::snprintf(out, sizeof out, f, "PreTask", "_");
        break;
    case 11:
        std::snprintf(out, sizeof out, f, "Orvandel FALL", 0.25, 40);
        break;
    case 12:
        std::snprintf(out, sizeof out, f, "PhysicTask", 0.001, 0.5);
        break;
    case 15:
        std::snprintf(out, sizeof out, f, 0, 40, 0);
        break;
    default: // 13 and 14: no arguments are passed
        std::snprintf(out, sizeof out, f);
        break;
    }
#pragma GCC diagnostic pop
    return 0;
}
