// The game's key and text vocabulary: Windows virtual-key codes and their names, and typed text
// as Windows-1251 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The virtual-key code of an SDL scancode, or 0 when the key has none.
int vk_from_scancode(int scancode);

// The name of a virtual-key code 0..123 ("" for codes without a key and outside that range).
const char* vk_name(int vk);

// The Windows-1251 byte of a Unicode code point, or 0 when the code page has none.
int cp1251_from_codepoint(uint32_t cp);

// UTF-8 text as Windows-1251 bytes; characters without a byte become '?'.
std::string utf8_to_cp1251(std::string_view utf8);
