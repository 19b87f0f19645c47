// Reads a PNG the game wrote (a screenshot) into RGBA rows, through the game's own image decoder.
#pragma once

#include "engine/media_decode.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

inline bool read_png(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TextureRec image;
    std::string err;
    if (!decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, image, err))
        return false;
    width = image.width;
    height = image.height;
    rgba.assign(image.pixels.begin(), image.pixels.end());
    return true;
}

} // namespace test_support
