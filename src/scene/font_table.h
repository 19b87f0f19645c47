// The game's font table and the way every text picks its font: by index, size, blend and colour.
#pragma once

#include "core/maths.h"

#include <cstdint>
#include <string>
#include <vector>

class Font;

// The fonts the video task appends at start ("font_text4", "font_text4_blur", "font_small4",
// "font_small4_blur"); an entry is null when the data set lacks that font.
extern std::vector<Font*> CORE_FONTS;

// Font `index` of CORE_FONTS (the first when out of range), scaled by size x 0.25, with the blend
// mode and, when not 0, the colour. Null when the table is empty (logged: every text of the game wants
// a font, so an empty table is a broken start) or holds no such font: the caller then draws no text.
Font* get_font(int index, float size, int blend, uint32_t color);

// Appends the four text fonts named above, from the resources (g_resources), to CORE_FONTS, as the
// game does at start.
void add_text_fonts();

// The engine's name of a key for codes up to 123; empty above (and below 0).
std::string key_name(int code);

// Draws the text centred on the point along the angle (radians), each glyph turned by it, at the size
// (the font's scale is size x 0.25 while drawing, 1.0 after) in the colour. Nothing without a font.
void draw_text_rotated(const char* text, Font* font, const Vec2& point, float angle, float size,
                       uint32_t color);
