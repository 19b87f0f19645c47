// Decoding of the engine's media files held in memory: images (PNG, JPEG, BMP, TGA) into
// RGBA rows, sounds (WAV, Ogg Vorbis) into 16-bit samples.
#pragma once

#include "engine/engine_impl.h"

#include <cstddef>
#include <cstdint>
#include <string>

// header_only: only the size is read (the pixels stay empty). False with the reason in err.
bool decode_image(const uint8_t* data, size_t size, bool header_only, TextureRec& out, std::string& err);

// Mono or stereo 16-bit samples at the file's rate. False with the reason in err.
bool decode_sound(const uint8_t* data, size_t size, SoundRec& out, std::string& err);

// Writes RGBA rows from the top as a PNG.
bool write_png(const char* filename, int width, int height, const uint8_t* rgba);
