/*
 * Turns a text description and its texture into one sprite per byte code and lays out text with
 * them. The constructor parses the widths and cuts the glyphs; render and build_quads then share
 * walk, so both place a text alike. Colour, depth and blend mode are written into the glyph
 * sprites when set, while scale, rotation and tracking are read at drawing time. A font that
 * failed to load has no glyphs: it draws nothing and measures 0.
 */
#include "scene/font.h"

#include "core/log.h"
#include "scene/draw_context.h"
#include "scene/resource_path.h"
#include "scene/sprite_quad.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next whitespace-separated token of [p, end), or false at the end.
bool next_token(const char*& p, const char* end, std::string& out) {
    while (p < end && is_space(*p)) ++p;
    if (p >= end) return false;
    const char* start = p;
    while (p < end && !is_space(*p)) ++p;
    // Copying gives parse_int a terminated string, which strtoll needs; the description text
    // itself is bounded by its size and need not end in a zero.
    out.assign(start, size_t(p - start));
    return true;
}

// A whole token as a decimal integer, clamped to the int range.
bool parse_int(const std::string& token, long long& out) {
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(token.c_str(), &end, 10);
    // Rejects a token with anything after the digits, such as "12px".
    if (end == token.c_str() || *end) return false;
    if (v > INT_MAX) v = INT_MAX;
    // Stopping at -INT_MAX rather than INT_MIN keeps the negated value, used as a skip count,
    // within int.
    if (v < -(long long)INT_MAX) v = -(long long)INT_MAX;
    out = v;
    return true;
}
} // namespace

bool parse_font_description(const char* text, size_t size, FontDescription& out, std::string* error) {
    for (int& w : out.widths) w = -1;
    out.texture.clear();
    out.height = 0;
    const char* p = text;
    const char* end = text + size;
    std::string token;
    if (!next_token(p, end, out.texture)) {
        if (error) *error = "no texture name";
        return false;
    }
    long long value = 0;
    if (!next_token(p, end, token) || !parse_int(token, value) || value < 0) {
        if (error) *error = "no glyph height";
        return false;
    }
    out.height = int(value);

    // A value of 0 or more is the width of the current code; a negative one skips that many codes.
    // "8 -30 5" gives code 0 a width of 8, leaves codes 1 to 30 without a glyph and gives code 31
    // a width of 5.
    int code = 0;
    while (code < 256) {
        if (!next_token(p, end, token)) break; // the codes left have no glyph
        if (!parse_int(token, value)) {
            // A bad width ends the list but not the parse: the result is still true with the error
            // set, so the constructor logs it and keeps the glyphs read so far.
            if (error) *error = "'" + token + "' is not a width, at code " + std::to_string(code);
            break;
        }
        if (value >= 0) {
            out.widths[code] = int(value);
            ++code;
        } else {
            long long skip = -value;
            // Comparing before adding keeps the code from passing 256: at code 250 a value of -10
            // ends the list.
            code = skip >= 256 - code ? 256 : code + int(skip);
        }
    }
    return true;
}

std::string font_texture_path(const char* description_path, const std::string& texture_name) {
    std::string desc = description_path ? description_path : "";
    // A backslash wins even when a slash comes later: "a\b/c.txt" with "t.png" gives "a\t.png".
    size_t cut = desc.rfind('\\');
    if (cut == std::string::npos) cut = desc.rfind('/');
    if (cut == std::string::npos) return texture_name;
    return desc.substr(0, cut + 1) + texture_name;
}

Font::Font(const char* filename) {
    m_engine = engine_create(ENGINE_VERSION);
    if (!m_engine || !filename) return;

    std::string path;
    if (!resource_game_path(filename, path)) return;
    uint32_t size = 0;
    void* data = m_engine->resource_load(path.c_str(), &size);
    if (!data) return;

    FontDescription desc;
    std::string error;
    bool ok = parse_font_description(static_cast<const char*>(data), size, desc, &error);
    // The parsed description owns copies of what it needs, so the raw data can go before the
    // result is checked.
    m_engine->resource_free(data);
    if (!ok) {
        Log::write(0, 3, "ERROR: Font::Font failed, %s in '%s'.", error.c_str(), filename);
        return;
    }
    if (!error.empty()) Log::write(0, 3, "ERROR: Font::Font, %s in '%s'.", error.c_str(), filename);

    std::string texture_path;
    if (!resource_game_path(font_texture_path(filename, desc.texture).c_str(), texture_path)) return;
    m_texture = m_engine->texture_load(texture_path.c_str(), 0);
    if (!m_texture) return;

    m_height = float(desc.height);
    float tex_w = float(m_engine->texture_get_width(m_texture));
    float x = 0, y = 0;
    for (int code = 0; code < 256; ++code) {
        int w = desc.widths[code];
        if (w < 0) continue;
        // Glyphs are packed left to right in code order and wrap when the next would cross the
        // right edge: at x = 250 in a texture 256 wide, a glyph 10 wide starts the next row. Codes
        // without a glyph take no room, so the widths must follow the picture exactly.
        if (x + float(w) > tex_w) {
            x = 0;
            y += m_height;
        }
        m_glyphs[code] = new Sprite(m_texture, x, y, float(w), m_height);
        x += float(w);
    }
}

Font::~Font() {
    for (Sprite*& g : m_glyphs) {
        delete g;
        g = nullptr;
    }
    // The texture is freed through the engine, so the engine reference is released last.
    if (m_texture && m_engine) m_engine->texture_free(m_texture);
    if (m_engine) m_engine->release();
}

Sprite* Font::glyph_for(unsigned char code) const {
    if (m_glyphs[code]) return m_glyphs[code];
    return m_glyphs[(unsigned char)'?'];
}

float Font::line_width(const char* text) const {
    float w = 0;
    // Tracking is counted after the last glyph too, which shifts right-aligned and centred text by
    // that much.
    for (const char* p = text; *p && *p != '\n'; ++p)
        if (Sprite* g = glyph_for((unsigned char)*p)) w += g->width() + m_tracking;
    return w * m_scale;
}

float Font::string_width(const char* text) const {
    return text ? line_width(text) : 0.0f;
}

// Each line is aligned by its own width. Rotation turns the single glyphs but not the path of the
// pen, which runs level. A glyph 10 wide with tracking 2 at scale 0.5 moves the pen by 6.
template <class Put> void Font::walk(float x, float y, const char* text, int align, Put&& put) const {
    if (!text) return;
    auto line_start = [&](const char* line) {
        if (align == FONT_ALIGN_RIGHT) return x - line_width(line);
        if (align == FONT_ALIGN_CENTER) return x - line_width(line) * 0.5f;
        return x;
    };
    float pen = line_start(text);
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            y += m_height * m_scale;
            pen = line_start(p + 1);
            continue;
        }
        Sprite* g = glyph_for((unsigned char)*p);
        if (!g) continue;
        put(g, pen, y);
        pen += (g->width() + m_tracking) * m_scale;
    }
}

void Font::render(float x, float y, const char* text, int align) {
    if (!DrawScope::draws()) return;
    walk(x, y, text, align,
         [&](Sprite* g, float pen, float line_y) { g->render_ex(pen, line_y, m_rotation, m_scale, 0.0f); });
}

void Font::build_quads(float x, float y, const char* text, int align, std::vector<Engine::Quad>& out) const {
    walk(x, y, text, align, [&](Sprite* g, float pen, float line_y) {
        // The sprite's quad is copied whole first to carry over its texture, colours and blend
        // mode, then the copy is placed.
        out.push_back(g->quad());
        place_sprite_quad(out.back(), *g, pen, line_y, m_rotation, m_scale, 0.0f);
    });
}

void Font::printf(float x, float y, const char* format, ...) {
    if (!format || !DrawScope::draws()) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    render(x, y, buffer, FONT_ALIGN_LEFT);
}

void Font::set_color(uint32_t color) {
    m_color = color;
    for (Sprite* g : m_glyphs)
        if (g) g->set_color(color, -1);
}

void Font::set_z(float z) {
    m_z = z;
    for (Sprite* g : m_glyphs)
        if (g) g->set_z(z, -1);
}

void Font::set_blend_mode(int mode) {
    m_blend = mode;
    for (Sprite* g : m_glyphs)
        if (g) g->set_blend_mode(mode);
}
