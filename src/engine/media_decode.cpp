#include "engine/media_decode.h"

#include <SDL2/SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

uint32_t big_endian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// PNG chunks that the reader mishandles are left out of a copy: a data chunk of length 0 carries
// nothing, but the reader adds its offset to a buffer it has not made yet when such a chunk comes first
// (a last chunk cut short can be read as one, so it goes too); and a chunk claiming more bytes than the
// file still holds makes the reader reserve that much, up to gigabytes, before it finds the end, so the
// file is cut before it, which leaves a broken file broken without the waste. False when nothing is
// left out.
bool without_bad_png_chunks(const uint8_t* data, size_t size, std::vector<uint8_t>& copy) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, signature, 8) != 0) return false;
    bool dropped = false;
    size_t at = 8;
    copy.assign(data, data + 8);
    while (at + 12 <= size) {
        uint32_t len = big_endian32(data + at);
        if (len > size - at - 12) {
            dropped = true;
            at = size;
            break;
        }
        if (len == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0)
            dropped = true;
        else
            copy.insert(copy.end(), data + at, data + at + 12 + len);
        at += 12 + size_t(len);
    }
    return dropped || at < size;
}

} // namespace

bool decode_image(const uint8_t* data, size_t size, bool header_only, TextureRec& out, std::string& err) {
    if (!data || size == 0 || size > size_t(INT_MAX)) {
        err = "empty or oversized file";
        return false;
    }
    std::vector<uint8_t> filtered;
    if (without_bad_png_chunks(data, size, filtered)) {
        data = filtered.data();
        size = filtered.size();
    }
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp) || w <= 0 || h <= 0) {
        const char* why = stbi_failure_reason();
        err = why ? why : "unknown image format";
        return false;
    }
    // A picture larger than any texture the game could use is a broken or hostile file.
    if (w > 8192 || h > 8192 || int64_t(w) * h > 16 * 1024 * 1024) {
        err = "image larger than 16 million pixels or 8192 on a side";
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
// A chunk that claims more bytes than the file holds is cut to what is there, so the reader
// never reserves memory for data that does not exist.
std::vector<uint8_t> clamp_riff_chunks(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    size_t at = 12;
    while (at + 8 <= size) {
        uint32_t len = uint32_t(copy[at + 4]) | uint32_t(copy[at + 5]) << 8 | uint32_t(copy[at + 6]) << 16 |
                       uint32_t(copy[at + 7]) << 24;
        size_t room = size - at - 8;
        if (len > room) {
            len = uint32_t(room);
            for (int i = 0; i < 4; ++i) copy[at + 4 + size_t(i)] = uint8_t(len >> (8 * i));
        }
        at += 8 + size_t(len) + (len & 1);
    }
    return copy;
}

bool decode_wav(const uint8_t* data, size_t size, SoundRec& out, std::string& err) {
    std::vector<uint8_t> file = clamp_riff_chunks(data, size);
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), int(file.size()));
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
    if (len > 0) std::memcpy(work.data(), buf, len); // an empty data chunk may come with no buffer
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
    if (!out.samples.empty()) std::memcpy(out.samples.data(), work.data(), out.samples.size() * 2);
    return true;
}

// The Ogg file held in memory, read through libvorbisfile's callbacks.
struct MemoryFile {
    const uint8_t* data;
    size_t size, pos;
};

size_t mem_read(void* ptr, size_t size, size_t nmemb, void* src) {
    auto* m = static_cast<MemoryFile*>(src);
    if (size == 0) return 0;
    size_t n = std::min(nmemb, (m->size - m->pos) / size);
    std::memcpy(ptr, m->data + m->pos, n * size);
    m->pos += n * size;
    return n;
}

int mem_seek(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryFile*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(m->pos)
                                            : ogg_int64_t(m->size);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(m->size)) return -1;
    m->pos = size_t(to);
    return 0;
}

long mem_tell(void* src) {
    return long(static_cast<MemoryFile*>(src)->pos);
}

bool decode_ogg(const uint8_t* data, size_t size, SoundRec& out, std::string& err) {
    MemoryFile file{data, size, 0};
    ov_callbacks callbacks{mem_read, mem_seek, nullptr, mem_tell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        err = "broken Ogg Vorbis stream";
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 192000) {
        ov_clear(&vf);
        err = "Ogg Vorbis stream with a bad channel count or sample rate";
        return false;
    }
    int in_channels = info->channels;
    out.channels = in_channels >= 2 ? 2 : 1;
    out.rate = int(info->rate);
    out.samples.clear();
    std::vector<int16_t> chunk(4096 * size_t(in_channels));
    int section = 0, first_section = -1;
    bool ok = true;
    for (;;) {
        long bytes =
            ov_read(&vf, reinterpret_cast<char*>(chunk.data()), int(chunk.size() * 2), 0, 2, 1, &section);
        if (bytes == 0) break;
        if (bytes == OV_HOLE) continue; // a gap in the data: carry on after it
        if (bytes < 0) {
            err = "broken Ogg Vorbis data";
            ok = false;
            break;
        }
        if (first_section < 0) first_section = section;
        vorbis_info* now = ov_info(&vf, section);
        if (section != first_section && (!now || now->channels != in_channels || now->rate != info->rate)) {
            err = "chained Ogg Vorbis streams of different formats";
            ok = false;
            break;
        }
        size_t frames = size_t(bytes) / 2 / size_t(in_channels);
        // Beyond stereo only the front pair is kept.
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < out.channels; ++c)
                out.samples.push_back(chunk[f * size_t(in_channels) + size_t(c)]);
        // 64 million samples (over ten minutes of stereo at 48 kHz) is more than any effect or
        // music loop needs.
        if (out.samples.size() > (size_t(1) << 26)) {
            err = "Ogg Vorbis stream too long";
            ok = false;
            break;
        }
    }
    ov_clear(&vf);
    if (ok && out.samples.empty()) {
        err = "Ogg Vorbis stream without samples";
        ok = false;
    }
    return ok;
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
