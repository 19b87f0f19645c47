#include "engine/media_decode.h"

#include <SDL2/SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <climits>
#include <cstdlib>
#include <cstring>

bool decode_image(const uint8_t* data, size_t size, bool header_only, TextureRec& out, std::string& err) {
    if (!data || size == 0 || size > size_t(INT_MAX)) {
        err = "empty or oversized file";
        return false;
    }
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp) || w <= 0 || h <= 0) {
        const char* why = stbi_failure_reason();
        err = why ? why : "unknown image format";
        return false;
    }
    // A picture larger than any texture the game could use is a broken or hostile file.
    if (w > 16384 || h > 16384) {
        err = "image larger than 16384 pixels";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.clear();
    if (header_only) return true;
    stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
    if (!px) {
        const char* why = stbi_failure_reason();
        err = why ? why : "image could not be decoded";
        return false;
    }
    out.pixels.assign(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return true;
}

namespace {
bool decode_wav(const uint8_t* data, size_t size, SoundRec& out, std::string& err) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        err = SDL_GetError();
        return false;
    }
    int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    int r = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(channels),
                              spec.freq);
    if (r < 0) {
        err = SDL_GetError();
        SDL_FreeWAV(buf);
        return false;
    }
    std::vector<uint8_t> work(size_t(len) * size_t(cvt.len_mult) + 16);
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = int(len);
    if (r > 0 && SDL_ConvertAudio(&cvt) != 0) {
        err = SDL_GetError();
        return false;
    }
    size_t bytes = r > 0 ? size_t(cvt.len_cvt) : size_t(len);
    out.channels = channels;
    out.rate = spec.freq;
    out.samples.resize(bytes / 2);
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * 2);
    return true;
}

bool decode_ogg(const uint8_t* data, size_t size, SoundRec& out, std::string& err) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(data, int(size), &error, nullptr);
    if (!v) {
        err = "broken Ogg Vorbis stream";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    int channels = info.channels >= 2 ? 2 : 1;
    if (info.sample_rate < 1000 || info.sample_rate > 192000) {
        stb_vorbis_close(v);
        err = "Ogg Vorbis sample rate out of range";
        return false;
    }
    out.channels = channels;
    out.rate = int(info.sample_rate);
    out.samples.clear();
    short chunk[4096 * 2];
    for (;;) {
        int n = stb_vorbis_get_samples_short_interleaved(v, channels, chunk, 4096 * channels);
        if (n <= 0) break;
        out.samples.insert(out.samples.end(), chunk, chunk + size_t(n) * size_t(channels));
        // Ten minutes of sound is more than any effect or music loop needs.
        if (out.samples.size() > size_t(out.rate) * 600 * size_t(channels)) {
            stb_vorbis_close(v);
            err = "Ogg Vorbis stream longer than ten minutes";
            return false;
        }
    }
    stb_vorbis_close(v);
    if (out.samples.empty()) {
        err = "Ogg Vorbis stream without samples";
        return false;
    }
    return true;
}
} // namespace

bool decode_sound(const uint8_t* data, size_t size, SoundRec& out, std::string& err) {
    if (!data || size < 12 || size > size_t(INT_MAX)) {
        err = "empty or oversized file";
        return false;
    }
    bool ok;
    if (std::memcmp(data, "OggS", 4) == 0)
        ok = decode_ogg(data, size, out, err);
    else if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        ok = decode_wav(data, size, out, err);
    else {
        err = "neither WAV nor Ogg Vorbis";
        ok = false;
    }
    if (!ok) return false;
    if (out.samples.size() < size_t(out.channels)) {
        err = "sound without samples";
        return false;
    }
    out.length = double(out.samples.size() / size_t(out.channels)) / double(out.rate);
    return true;
}

bool write_png(const char* filename, int width, int height, const uint8_t* rgba) {
    return stbi_write_png(filename, width, height, 4, rgba, width * 4) != 0;
}
