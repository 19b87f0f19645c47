// Feeds arbitrary text to the bitmap-font description reader and cuts the glyphs it describes as a
// font does; no input may crash it or leave a code with a width it did not read.
#include "scene/font.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontDescription d;
    std::string error;
    if (!parse_font_description(reinterpret_cast<const char*>(data), size, d, &error)) return 0;
    if (d.height < 0) std::abort();
    float x = 0, y = 0;
    for (int code = 0; code < 256; ++code) {
        if (d.widths[code] < -1) std::abort();
        if (d.widths[code] < 0) continue;
        if (x + float(d.widths[code]) > 512) {
            x = 0;
            y += float(d.height);
        }
        x += float(d.widths[code]);
    }
    font_texture_path("Media\\Fonts/x.fnt", d.texture);
    return 0;
}
