// Decoding of the engine's media files held in memory: images (PNG, JPEG, BMP, TGA) into
// RGBA rows, sounds (WAV, Ogg Vorbis) into 16-bit samples.
#pragma once

#include "engine/engine_impl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// header_only: only the size is read (the pixels stay empty). False with the reason in err.
bool decode_image(const uint8_t* data, size_t size, bool header_only, TextureRec& out, std::string& err);

// A PNG file decoded a strip of rows at a time, from the top, for a large page of which a screen may show
// only the upper part: the rows below are decoded only when something shows them. Only files whose rows
// are RGBA bytes as stored (8-bit colour with alpha, not interlaced, no colour-space chunk) are read this
// way; decode_image gives the same bytes for them.
class PngRows {
  public:
    // Null when the file is not of that kind (or broken): decode_image then reads it whole. Takes the file.
    static std::shared_ptr<PngRows> open(std::vector<uint8_t>& file, int& width, int& height);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // The next `count` rows into `out` (count x width x 4 bytes). False with the reason in err on broken
    // data; no row is read after that.
    bool read(int count, uint8_t* out, std::string& err);

    struct State;

  private:
    PngRows() = default;
    State* m_state = nullptr;
};

// Mono or stereo 16-bit samples at the file's rate. False with the reason in err.
bool decode_sound(const uint8_t* data, size_t size, SoundRec& out, std::string& err);

// Writes RGBA rows from the top as a PNG.
bool write_png(const char* filename, int width, int height, const uint8_t* rgba);
