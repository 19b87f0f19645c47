// Feeds arbitrary text to the profile reader: the player's save with its records and tables. Reading
// must never crash; a profile that was read writes a text that reads back to the same text, with every
// value readable.
#include "core/profile.h"
#include "core/seria.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Profile profile;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    {
        SeriaSource source("Saves/profile_01.seria");
        if (!profile.Deser(in)) return 0;
    }
    std::ostringstream first(std::ios::binary);
    profile.Ser(first);
    // The profile written holds no value that cannot be read back (a bool is "true" or "false").
    Profile again;
    std::istringstream back(first.str(), std::ios::binary);
    SeriaSource source("Saves/profile_02.seria");
    if (!again.Deser(back) || source.passed_over() != 0) __builtin_trap();
    std::ostringstream second(std::ios::binary);
    again.Ser(second);
    if (first.str() != second.str()) __builtin_trap();
    return 0;
}
