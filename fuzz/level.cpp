// Feeds arbitrary text to the level reader: SG with its tree of nodes, drawables and their physics
// states. Reading, relinking and loading must never crash; the text an accepted level writes, when it
// reads back, writes the same text again.
#include "app/registration.h"
#include "core/log.h"
#include "scene/sg.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SG* sg = new SG();
    sg_reset_level_defaults();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    if (!sg->Deser(in)) return 0;
    sg->load();
    std::ostringstream first(std::ios::binary);
    sg->Ser(first);
    std::istringstream again(first.str(), std::ios::binary);
    if (!sg->Deser(again)) return 0;
    std::ostringstream second(std::ios::binary);
    sg->Ser(second);
    if (first.str() != second.str()) __builtin_trap();
    return 0;
}
