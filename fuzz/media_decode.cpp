// Feeds arbitrary bytes to the engine's decoders of images (PNG, JPEG, BMP, TGA) and sounds (WAV,
// Ogg Vorbis) and to the game-path check. No input may crash them, and what they accept is whole.
#include "engine/media_decode.h"
#include "platform/game_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string err;
    TextureRec t;
    if (decode_image(data, size, false, t, err)) {
        if (t.width <= 0 || t.height <= 0 || t.pixels.size() != size_t(t.width) * size_t(t.height) * 4)
            std::abort();
    }
    SoundRec s;
    if (decode_sound(data, size, s, err)) {
        if ((s.channels != 1 && s.channels != 2) || s.samples.empty() || s.length <= 0) std::abort();
    }
    std::string_view name(reinterpret_cast<const char*>(data), size);
    std::string resolved;
    bool safe = is_safe_game_path(name);
    if (resolve_game_path(name, resolved) != safe) std::abort();
    if (safe) {
        // The resolved name is relative, with no "." or ".." step and no empty step.
        if (resolved.empty() || resolved[0] == '/' || resolved.back() == '/') std::abort();
        size_t at = 0;
        while (at <= resolved.size()) {
            size_t end = resolved.find('/', at);
            if (end == std::string::npos) end = resolved.size();
            std::string_view step = std::string_view(resolved).substr(at, end - at);
            if (step.empty() || step == "." || step == ".." || step.find('\\') != std::string_view::npos)
                std::abort();
            at = end + 1;
        }
    }
    return 0;
}
