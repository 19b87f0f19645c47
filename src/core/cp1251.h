// Text conversion between UTF-8 (source literals, the host's text) and Windows-1251 bytes
// (every text the game keeps and draws at run time).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 to Windows-1251; a character the code page lacks, or a broken sequence, becomes '?'.
// (The engine layer converts typed text with the same function; it lives in engine/input_keys.cpp.)
std::string utf8_to_cp1251(std::string_view utf8);

// Windows-1251 to UTF-8; the one unassigned byte (0x98) becomes U+FFFD.
std::string cp1251_to_utf8(std::string_view cp1251);

// The Unicode code point of one Windows-1251 byte (0xFFFD for the unassigned 0x98).
uint32_t cp1251_to_unicode(unsigned char byte);

// The Windows-1251 byte of a code point, or -1 when the code page lacks it.
int unicode_to_cp1251(uint32_t code_point);
