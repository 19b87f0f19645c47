/*
 * Converts text both ways by passing each character through its Unicode code point. ASCII maps to
 * itself, the main Cyrillic block by a fixed offset, and the remaining bytes through one table
 * that is indexed forwards and searched backwards. Neither string conversion reports failure;
 * unconvertible input leaves a substitute character.
 */
#include "core/cp1251.h"

namespace {
// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr uint16_t k_high[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Three bytes are enough because the code points passed in come from cp1251_to_unicode and stay
// below 0x10000. For example, 0x0410 becomes 0xD0 0x90.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

uint32_t cp1251_to_unicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return k_high[byte - 0x80];
}

int unicode_to_cp1251(uint32_t cp) {
    if (cp < 0x80) return int(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return int(0xC0 + (cp - 0x0410));
    // The table holds 0xFFFD as a placeholder, so without this test the search would return 0x98
    // for it.
    if (cp == 0xFFFD) return -1;
    for (int i = 0; i < 64; ++i)
        if (k_high[i] == cp) return 0x80 + i;
    return -1;
}

std::string utf8_to_cp1251(std::string_view in) {
    std::string out;
    // Each pass consumes at least one byte and writes exactly one, so the output never outgrows
    // this.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = (unsigned char)in[i];
        uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        }
        // A stray continuation byte leaves len at 0, and a sequence cut off by the end of input
        // fails the bound before any read past it.
        bool ok = len != 0 && i + len <= in.size();
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = (unsigned char)in[i + k];
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // A broken sequence costs one byte and one '?', so the rest still converts.
            out += '?';
            // Stepping one byte rescans the rest: a lone 0xE2 0x82 gives two question marks.
            ++i;
            continue;
        }
        int b = unicode_to_cp1251(cp);
        out += b < 0 ? '?' : char(b);
        i += len;
    }
    return out;
}

std::string cp1251_to_utf8(std::string_view in) {
    std::string out;
    // Only a starting size: byte 0x88 becomes U+20AC, which takes three bytes.
    out.reserve(in.size() * 2);
    for (char c : in) append_utf8(out, cp1251_to_unicode((unsigned char)c));
    return out;
}
