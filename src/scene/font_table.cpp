#include "scene/font_table.h"

#include "scene/font.h"

std::vector<Font*> CORE_FONTS;

Font* get_font(int index, float size, int blend, uint32_t color) {
    if (CORE_FONTS.empty()) return nullptr;
    if (index < 0 || size_t(index) >= CORE_FONTS.size()) index = 0;
    Font* f = CORE_FONTS[size_t(index)];
    if (!f) return nullptr;
    f->set_scale(size * 0.25f);
    f->set_blend_mode(blend);
    if (color != 0) f->set_color(color);
    return f;
}
