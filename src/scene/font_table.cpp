/*
 * Hands out the shared fonts of the table and draws text along an angle. The fonts are shared
 * objects, so a size, blend mode or colour set for one text stays on the font until something else
 * changes it; set them again before each use.
 */
#include "scene/font_table.h"

#include "core/log.h"
#include "engine/engine.h"
#include "scene/font.h"
#include "scene/resource_manager.h"
#include "scene/sprite.h"

#include <cmath>

std::vector<Font*> CORE_FONTS;

Font* get_font(int index, float size, int blend, uint32_t color) {
    if (CORE_FONTS.empty()) {
        Log::write(0, 3, "ERROR: empty CORE_FONTS set.");
        return nullptr;
    }
    if (index < 0 || size_t(index) >= CORE_FONTS.size()) index = 0;
    Font* f = CORE_FONTS[size_t(index)];
    if (!f) return nullptr;
    f->set_scale(size * 0.25f);
    f->set_blend_mode(blend);
    // Colour 0 leaves whatever colour the font had from its last user.
    if (color != 0) f->set_color(color);
    return f;
}

void add_text_fonts() {
    for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
        CORE_FONTS.push_back(g_resources ? g_resources->get_font(name) : nullptr);
}

std::string key_name(int code) {
    if (code < 0 || code > 123 || !g_engine) return "";
    const char* name = g_engine->input_get_key_name(code);
    return name ? name : "";
}

void draw_text_rotated(const char* text, Font* font, const Vec2& point, float angle, float size,
                       uint32_t color) {
    if (!font || !text) return;
    font->set_color(color);
    const float s = size * 0.25f;
    font->set_scale(s);
    const float half = font->string_width(text) * 0.5f;
    const Vec2 h(half * std::cos(angle), half * std::sin(angle));
    const float len = std::sqrt(h.x * h.x + h.y * h.y);
    // Text of no width gives a zero vector, so the direction comes from the angle instead of a
    // division by zero.
    const Vec2 step = len > 0 ? h * (1.0f / len) : Vec2(std::cos(angle), std::sin(angle));
    // A text 80 wide at angle 0 centred on (100, 50) starts at (60, 50).
    Vec2 pen = point - h;
    for (const char* p = text; *p; ++p) {
        Sprite* g = font->glyph(static_cast<unsigned char>(*p));
        if (!g) continue;
        g->render_ex(pen.x, pen.y, angle, s);
        pen = pen + step * (g->width() * s);
    }
    font->set_scale(1.0f);
}
