// Feeds arbitrary text to the resource script parser as the game's "media.script" would be read,
// then makes every declared entry ready. Neither may crash, whatever the text; file names that
// leave the game folder are refused before anything is opened.
#include "engine/engine_backend.h"
#include "scene/resource_manager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessEngineScope* engine = new HeadlessEngineScope(1);
    (void)engine;
    ResourceManager rm;
    rm.parse_resource_text("fuzz.script", reinterpret_cast<const char*>(data), size);
    rm.forget_scripts(); // as after the manager's construction
    rm.precache(0);
    for (int kind = RES_RESOURCE; kind < RES_KINDS; ++kind)
        for (ResourceEntry* e = rm.first(kind); e; e = e->next) e->get(rm);
    return 0;
}
