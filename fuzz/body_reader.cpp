// Feeds arbitrary text to the reader of a body block (with its mesh and recorder) and to the recorder's
// own block. Neither may crash, and a body that reads must have a usable shape and faction afterwards.
#include "app/registration.h"
#include "core/maths.h"
#include "physics/body.h"
#include "physics/replayer.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool table = sqrt_cash_create();
    (void)table;
    std::string text(reinterpret_cast<const char*>(data), size);
    {
        Replayer r;
        std::istringstream in(text);
        r.Deser(in);
        if (r.m_count != int(r.m_times.size())) __builtin_trap();
    }
    {
        Body b;
        std::istringstream in(text);
        if (b.Deser(in)) {
            if (b.m_belongs < 0 || b.m_belongs > 7) __builtin_trap();
            if (b.m_mesh && b.m_mesh->m_size != int(b.m_mesh->m_vertices.size())) __builtin_trap();
            std::ostringstream out;
            b.Ser(out);
        }
    }
    return 0;
}
