// Drawing of a compiled rich text: one pass over the control string, glyph by glyph.
#include "ui/richtext.h"

#include "core/kernel.h"
#include "engine/engine.h"
#include "scene/draw_context.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/sprite.h"
#include "scene/sprite_quad.h"
#include "ui/button.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>

namespace {

// Text colour of a box: a dark brown, with the widget's alpha.
constexpr uint32_t TEXT_RGB = 0x6D2509;

unsigned char byte_at(const std::string& s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}

uint32_t widget_alpha(const Button* w) {
    return uint32_t(text_trunc(std::clamp(w->m_opacity * 255.0f, 0.0f, 255.0f)));
}

struct Rgba {
    float r, g, b, a;
};

Rgba to_rgba(uint32_t c) {
    return {float((c >> 16) & 255) / 255.0f, float((c >> 8) & 255) / 255.0f, float(c & 255) / 255.0f,
            float(c >> 24) / 255.0f};
}

uint32_t to_argb(Rgba c) {
    auto ch = [](float v) { return uint32_t(text_trunc(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// The colour of the widget's sprite at the drawing point: its four corner colours blended by where the
// point lies in the text block.
Rgba ambient_blend(Button* w, const Sprite* sprite, float px, float py) {
    const TextLayout& L = w->layout();
    const float u =
        w->m_text_width != 0 ? (px - L.origin.x + float(w->m_text_width) * 0.5f) / float(w->m_text_width) : 0;
    const float v = w->m_text_height != 0 ? (py - L.origin.y) / float(w->m_text_height) : 0;
    const Rgba c0 = to_rgba(sprite->color(0)), c1 = to_rgba(sprite->color(1)), c2 = to_rgba(sprite->color(2)),
               c3 = to_rgba(sprite->color(3));
    const float k0 = (1 - u) * (1 - v), k1 = u * (1 - v), k2 = u * v, k3 = (1 - u) * v;
    return {c0.r * k0 + c1.r * k1 + c2.r * k2 + c3.r * k3, c0.g * k0 + c1.g * k1 + c2.g * k2 + c3.g * k3,
            c0.b * k0 + c1.b * k1 + c2.b * k2 + c3.b * k3, c0.a * k0 + c1.a * k1 + c2.a * k2 + c3.a * k3};
}

bool tinted(const Button* w) {
    return w->m_ambient < 1.0f && w->m_sprite;
}

// Line header: width, rise, alignment, gap, spaces and justification of the line that follows.
void apply_header(Button* w, const std::string& str, size_t at) {
    TextLayout& L = w->layout();
    int width = (byte_at(str, at) << 8) | byte_at(str, at + 1);
    const int rise = byte_at(str, at + 2);
    const int align = byte_at(str, at + 3);
    const int gap = byte_at(str, at + 4);
    const int spaces = byte_at(str, at + 5);
    int extra = ((byte_at(str, at + 6) << 8) | byte_at(str, at + 7)) - RT_EXTRA_BIAS;
    L.per_space = 0;
    if (spaces > 0) {
        // Pixels handed out per space, truncated: 10 over 3 spaces gives 3, 3 and 3, the last pixel kept.
        L.per_space = extra / spaces;
        if (L.per_space < -2) {
            extra = -2 * spaces;
            L.per_space = -2;
        }
        width += extra;
    }
    L.remaining = extra;
    L.align = align;
    const int wd = text_trunc(float(width) * L.scale);
    if (align == 0)
        L.pen_x = text_trunc(float(L.indent) - float(w->m_text_width) * 0.5f);
    else if (align == 1)
        L.pen_x = text_trunc(float(w->m_text_width) * 0.5f - float(wd));
    else if (align == 2)
        L.pen_x = text_trunc(float(-wd) * 0.5f);
    L.line_top += L.pending + gap + rise;
    L.pending = 0;
}

// Draws an inline sprite at its place (the animation already stepped).
void render_inline(Button* w, Sprite* sprite, float x, float y, float rotation, float scale) {
    const float hy = sprite->hotspot_y();
    sprite->set_color((widget_alpha(w) << 24) + 0xFFFFFF);
    const float hot_x = sprite->hotspot_x();
    sprite->set_hotspot(float(text_trunc(sprite->width() * 0.5f)), hy);
    if (tinted(w)) sprite->set_color(to_argb(ambient_blend(w, w->m_sprite, x, y)));
    sprite->render_ex(x, y, rotation, scale);
    sprite->set_hotspot(hot_x, hy);
}

Sprite* inline_sprite(Button* w, size_t index) {
    return index < w->m_text_sprites.size() ? w->m_text_sprites[index] : nullptr;
}

void draw_inline(Button* w, size_t index, bool animation, bool advance) {
    TextLayout& L = w->layout();
    Sprite* sprite = inline_sprite(w, index);
    if (!sprite) return;
    if (animation && advance) static_cast<Animation*>(sprite)->update(g_real_dt);
    const float h = sprite->height(), wd = sprite->width(), hy = sprite->hotspot_y();
    const float fh = L.font ? L.font->height() : 0.0f;
    const int a = text_trunc(L.font_scale * fh * 0.125f);
    const int b = text_trunc((h - hy) * L.obj_scale * L.scale + float(a));
    const int width = text_trunc(L.obj_scale * wd);
    const float x = float(text_trunc(float(width) * 0.5f + float(L.pen_x) + L.origin.x));
    const float y = float(text_trunc(float(L.line_top + a) + L.origin.y));
    render_inline(w, sprite, x, y, L.obj_rotation, L.obj_scale * L.scale);
    if (L.run) {
        GlyphRun::Item item;
        item.sprite = int(index);
        item.animation = animation;
        item.x = x;
        item.y = y;
        item.rotation = L.obj_rotation;
        item.scale = L.obj_scale * L.scale;
        L.run->items.push_back(item);
    }
    L.pending = std::max(L.pending, b);
    L.pen_x += width + (animation ? 0 : L.tracking);
}

void note_font(GlyphRun* run, Font* font) {
    if (!run || !font) return;
    for (const GlyphRun::FontState& f : run->fonts_after)
        if (f.font == font) return;
    run->fonts_after.push_back(GlyphRun::FontState{font, 0, 0, 0});
}

} // namespace

int operand_count(int code) {
    switch (code) {
    case RT_LINE:
        return 8;
    case RT_TRACK:
    case RT_OBJ_SCALE:
    case RT_OBJ_ROTATE:
    case RT_FONT:
    case RT_SCALE:
    case RT_BLEND:
    case RT_FILL:
        return 1;
    case RT_SPRITE:
    case RT_ANIMATION:
        return 2;
    case RT_COLOR:
        return 4;
    default:
        return 0;
    }
}

bool render_code(Button* w, const std::string& str, size_t& i, bool advance) {
    TextLayout& L = w->layout();
    if (str[i] != RT_ESCAPE || !L.font) return false;
    if (i + 1 >= str.size()) {
        i = str.size() - 1;
        return true;
    }
    const int code = byte_at(str, i + 1);
    const size_t at = i + 2;
    const int n = operand_count(code);
    if (at + size_t(n) > str.size()) { // operands past the end: the string ends here
        i = str.size() - 1;
        return true;
    }
    switch (code) {
    case RT_LINE:
        apply_header(w, str, at);
        break;
    case RT_INDENT:
        L.indent += 10;
        break;
    case RT_UNINDENT:
        L.indent = 0;
        break;
    case RT_TRACK:
        L.tracking = int(byte_at(str, at)) - 100;
        break;
    case RT_OBJ_SCALE:
        L.obj_scale = float(byte_at(str, at)) * 0.01f;
        break;
    case RT_OBJ_ROTATE:
        L.obj_rotation = float(byte_at(str, at)) * 0.01f;
        break;
    case RT_SPRITE:
    case RT_ANIMATION:
        draw_inline(w, size_t(byte_at(str, at)) * 256 + byte_at(str, at + 1), code == RT_ANIMATION, advance);
        break;
    case RT_FONT: {
        const int index = int(byte_at(str, at)) + (L.scale != 1.0f ? 1 : 0);
        Font* old = L.font;
        if (Font* f = get_font(index, old->scale() * 4.0f, old->blend_mode(), old->color())) L.font = f;
        note_font(L.run, L.font);
        L.pending = std::max(L.pending, text_trunc(L.font_scale * L.font->height() * L.scale * 0.25f));
        break;
    }
    case RT_SCALE:
        L.font_scale = float(byte_at(str, at)) * 0.1f;
        L.pending = std::max(L.pending, text_trunc(L.font_scale * L.font->height() * L.scale * 0.25f));
        break;
    case RT_COLOR: {
        const uint32_t alpha =
            uint32_t(text_trunc(std::clamp(float(byte_at(str, at)) * w->m_opacity, 0.0f, 255.0f)));
        L.font->set_color((alpha << 24) | (uint32_t(byte_at(str, at + 1)) << 16) |
                          (uint32_t(byte_at(str, at + 2)) << 8) | byte_at(str, at + 3));
        break;
    }
    case RT_BLEND:
        L.font->set_blend_mode(byte_at(str, at) != 0 ? 0 : 2);
        break;
    case RT_FILL:
        L.fill = float(byte_at(str, at)) * 0.01f;
        break;
    default:
        break;
    }
    i = at + size_t(n) - 1;
    return true;
}

namespace {

// A widget keeps at most this many glyph quads and inline places over all its runs: past it the older
// runs go (a text drawn at a new size or opacity every frame builds every frame, as it would anyway).
constexpr size_t MOST_KEPT_ITEMS = size_t(1) << 17;
// And at most this many runs, the oldest going first: a text that moves every frame (a bubble beside a
// moving speaker) would otherwise keep thousands of runs, each looked through on every frame.
constexpr size_t MOST_KEPT_RUNS = 16;

uint64_t g_glyph_builds = 0;

bool run_matches(const GlyphRun& run, const Button* w, const Vec2& origin, float s, Font* font) {
    return run.origin.x == origin.x && run.origin.y == origin.y && run.scale == s &&
           run.opacity == w->m_opacity && run.font == font && run.font_id == w->m_fontid &&
           run.font_scale == w->m_fontscale && run.font_blend == w->m_fontblend && run.align == w->m_align &&
           run.text_width == w->m_text_width;
}

// Pushes a run built before: the glyphs' quads as they were, the inline sprites at their places, and the
// fonts left as the drawing left them.
void push_run(Button* w, const GlyphRun& run, bool advance) {
    // A run nobody sees pushes no glyph; its inline animations still advance.
    const bool seen = DrawScope::draws();
    for (const GlyphRun::Item& item : run.items) {
        if (item.sprite < 0) {
            if (seen) g_engine->gfx_render_quad(&item.quad);
            continue;
        }
        Sprite* sprite = inline_sprite(w, size_t(item.sprite));
        if (!sprite) continue;
        if (item.animation && advance) static_cast<Animation*>(sprite)->update(g_real_dt);
        render_inline(w, sprite, item.x, item.y, item.rotation, item.scale);
    }
    for (const GlyphRun::FontState& f : run.fonts_after) {
        if (f.font->scale() != f.scale) f.font->set_scale(f.scale);
        if (f.font->blend_mode() != f.blend) f.font->set_blend_mode(f.blend);
        if (f.font->color() != f.color) f.font->set_color(f.color);
    }
}

// One pass over the control string from the header on; with L.run set, each glyph's quad and each inline
// place is kept there as well as drawn.
void walk_text(Button* w, const Vec2& origin, float s, bool advance) {
    const std::string& str = w->m_str;
    TextLayout& L = w->layout();
    L.origin = origin;
    L.pen_x = L.line_top = L.pending = L.tracking = L.indent = 0;
    L.obj_rotation = 0;
    L.per_space = L.remaining = 0;
    L.align = w->m_align;
    L.font_scale = w->m_fontscale;
    L.obj_scale = 1.0f;
    L.fill = 0.75f;
    L.scale = s;
    apply_header(w, str, 2);
    const bool tint = tinted(w);
    for (size_t i = RT_HEADER_SIZE; i < str.size(); ++i) {
        if (render_code(w, str, i, advance)) continue;
        const unsigned char c = byte_at(str, i);
        Sprite* g = L.font->glyph(c);
        if (!g) continue;
        const float fh = L.font->height();
        int gx = text_trunc(float(L.pen_x) + origin.x);
        int gy = text_trunc(float(L.line_top) + origin.y);
        if (s > 1.0f) gy = text_trunc((1.0f - s) * fh * L.font_scale * 0.125f + float(gy));
        uint32_t own = 0;
        if (tint) {
            own = g->color(0);
            const Rgba mine = to_rgba(own);
            const Rgba blend = ambient_blend(w, w->m_sprite, float(gx), float(gy));
            g->set_color(to_argb({blend.r * mine.r, blend.g * mine.g, blend.b * mine.b, blend.a}));
        }
        if (L.run) {
            GlyphRun::Item item;
            item.quad = g->quad();
            place_sprite_quad(item.quad, *g, float(gx), float(gy), 0.0f, s * L.font_scale * 0.25f);
            L.run->items.push_back(item);
            if (DrawScope::draws()) g_engine->gfx_render_quad(&L.run->items.back().quad);
        } else {
            g->render_ex(float(gx), float(gy), 0.0f, s * L.font_scale * 0.25f);
        }
        if (tint) g->set_color(own);
        L.pen_x = text_floor(s * g->width() * L.font_scale * 0.25f + float(L.tracking) + float(L.pen_x));
        if (L.pending == 0) L.pending = text_trunc(s * fh * L.font_scale * 0.25f);
        if (c == ' ' && L.remaining != 0) {
            if (std::abs(L.remaining) > std::abs(L.per_space)) {
                L.pen_x += L.per_space;
                L.remaining -= L.per_space;
            } else {
                L.pen_x += L.remaining;
                L.remaining = 0;
            }
        }
    }
}

} // namespace

uint64_t text_glyph_builds() {
    return g_glyph_builds;
}

void count_text_glyph_build() {
    ++g_glyph_builds;
}

void draw_text(Button* w, const Vec2& origin, float s, bool advance) {
    const std::string& str = w->m_str;
    if (str.size() < RT_HEADER_SIZE || str[0] != RT_ESCAPE || str[1] != char(RT_LINE)) return;
    const uint32_t alpha = widget_alpha(w);
    // Scaled copies take the next font of the list (a saved font number at the end of the range has none).
    const int index = w->m_fontid < INT_MAX && s != 1.0f ? w->m_fontid + 1 : w->m_fontid;
    TextLayout& L = w->layout();
    L.run = nullptr;
    L.font = get_font(index, w->m_fontscale, w->m_fontblend, (alpha << 24) + TEXT_RGB);
    if (!L.font) return;
    // A text tinted by its sprite takes its colours from the sprite each frame: it is not kept. Nor is
    // a text in a frame nobody sees: the walk alone runs its inline animations on and leaves the fonts
    // as a drawing would, and keeping its glyphs would be work for nothing.
    if (tinted(w) || !g_engine || !DrawScope::draws()) {
        walk_text(w, origin, s, advance);
        return;
    }
    GlyphCache& cache = w->glyph_cache();
    if (cache.str != str) {
        cache.runs.clear();
        cache.str = str;
    }
    for (const GlyphRun& run : cache.runs)
        if (run_matches(run, w, origin, s, L.font)) {
            push_run(w, run, advance);
            return;
        }
    size_t kept = 0;
    for (const GlyphRun& run : cache.runs) kept += run.items.size();
    if (kept + str.size() > MOST_KEPT_ITEMS) cache.runs.clear();
    if (cache.runs.size() >= MOST_KEPT_RUNS) {
        // The oldest run goes, and its room is the new run's: a text built at a new place on every
        // frame then builds into room it has, without a fresh block of memory per frame.
        std::rotate(cache.runs.begin(), cache.runs.begin() + 1, cache.runs.end());
        GlyphRun& oldest = cache.runs.back();
        std::vector<GlyphRun::Item> items = std::move(oldest.items);
        std::vector<GlyphRun::FontState> fonts = std::move(oldest.fonts_after);
        items.clear();
        fonts.clear();
        oldest = GlyphRun{};
        oldest.items = std::move(items);
        oldest.fonts_after = std::move(fonts);
    } else {
        cache.runs.emplace_back();
    }
    GlyphRun& run = cache.runs.back();
    run.origin = origin;
    run.scale = s;
    run.opacity = w->m_opacity;
    run.font = L.font;
    run.font_id = w->m_fontid;
    run.font_scale = w->m_fontscale;
    run.font_blend = w->m_fontblend;
    run.align = w->m_align;
    run.text_width = w->m_text_width;
    run.items.reserve(str.size());
    note_font(&run, L.font);
    count_text_glyph_build();
    L.run = &run;
    walk_text(w, origin, s, advance);
    L.run = nullptr;
    for (GlyphRun::FontState& f : run.fonts_after) {
        f.scale = f.font->scale();
        f.blend = f.font->blend_mode();
        f.color = f.font->color();
    }
}
