// The game's font table and the way every text picks its font: by index, size, blend and colour.
#pragma once

#include <cstdint>
#include <vector>

class Font;

// The fonts the video task appends at start ("font_text4", "font_text4_blur", "font_small4",
// "font_small4_blur"); an entry is null when the data set lacks that font.
extern std::vector<Font*> CORE_FONTS;

// Font `index` of CORE_FONTS (the first when out of range), scaled by size x 0.25, with the blend
// mode and, when not 0, the colour. Null when the table is empty or holds no such font: the caller
// then draws no text.
Font* get_font(int index, float size, int blend, uint32_t color);
