// Feeds arbitrary text to the profile reader: the player's save with its records and tables. Reading
// must never crash; a profile that was read writes a text that reads back to the same text.
#include "core/profile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Profile profile;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    if (!profile.Deser(in)) return 0;
    std::ostringstream first(std::ios::binary);
    profile.Ser(first);
    Profile again;
    std::istringstream back(first.str(), std::ios::binary);
    if (!again.Deser(back)) __builtin_trap();
    std::ostringstream second(std::ios::binary);
    again.Ser(second);
    if (first.str() != second.str()) __builtin_trap();
    return 0;
}
