// Small media files written by the engine tests into a temporary folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/temp_game_dir.h"

#include <stb_image_write.h>

#include <jpeglib.h> // after <cstdio>: it needs FILE

namespace test_media {

using test_support::TempGameDir;

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// 16-bit PCM WAV of interleaved samples.
inline bool write_wav(const std::string& file, int rate, int channels, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    uint32_t data = uint32_t(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, uint32_t(channels));
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate * channels * 2));
    put16(b, uint32_t(channels * 2));
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, data);
    for (int16_t s : samples) put16(b, uint16_t(s));
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

// A constant mono tone: `seconds` long at `rate`, every sample `value`.
inline std::vector<int16_t> constant(int rate, double seconds, int16_t value) {
    return std::vector<int16_t>(size_t(rate * seconds), value);
}

// An RGBA picture of one colour (0xAARRGGBB).
inline bool write_png(const std::string& file, int w, int h, uint32_t argb) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(argb >> 16);
        px[i + 1] = uint8_t(argb >> 8);
        px[i + 2] = uint8_t(argb);
        px[i + 3] = uint8_t(argb >> 24);
    }
    return stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

// A large RGBA picture of noise (so that it stays large when compressed) with solid squares of `block`
// pixels: colour `colours[i]` (0xAARRGGBB) at the top left corner `corners[i]`.
inline std::vector<uint8_t> noise_picture(int w, int h, const std::vector<std::pair<int, int>>& corners,
                                          const std::vector<uint32_t>& colours, int block) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    uint32_t state = 12345;
    for (uint8_t& b : px) {
        state = state * 1664525u + 1013904223u;
        b = uint8_t(state >> 24);
    }
    for (size_t i = 0; i < corners.size(); ++i)
        for (int y = corners[i].second; y < corners[i].second + block; ++y)
            for (int x = corners[i].first; x < corners[i].first + block; ++x) {
                uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                const uint32_t c = colours[i];
                p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = uint8_t(c >> 24);
            }
    return px;
}

// RGBA rows as a JPEG of the given quality (libjpeg's own writer: stb's shifts signed numbers).
inline int write_jpg(const char* file, int w, int h, const void* rgba, int quality) {
    FILE* f = std::fopen(file, "wb");
    if (!f) return 0;
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const uint8_t* rows = static_cast<const uint8_t*>(rgba);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rows + size_t(info.next_scanline) * size_t(w) * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(f) == 0;
}

inline bool write_bytes(const std::string& file, const std::string& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace test_media
