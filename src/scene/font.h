// Bitmap font: one texture of glyphs in rows of equal height, described by a small text file
// that names the texture and gives the width of each of the 256 byte codes (Windows-1251).
#pragma once

#include "engine/engine.h"
#include "scene/sprite.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum : int {
    FONT_ALIGN_LEFT = 0,
    FONT_ALIGN_RIGHT = 1,
    FONT_ALIGN_CENTER = 2,
};

// The parsed description file: texture name, glyph height and a width per code (-1: no glyph).
struct FontDescription {
    std::string texture;
    int height = 0;
    int widths[256];
};

// Reads a description text; false (with `error` set) when the texture name or the height is
// missing. Codes after a value that is not a number, or past the end of the list, have no glyph.
bool parse_font_description(const char* text, size_t size, FontDescription& out,
                            std::string* error = nullptr);

// The texture path of a description file: its folder (up to the last "\", else the last "/")
// followed by the texture name.
std::string font_texture_path(const char* description_path, const std::string& texture_name);

class Font {
  public:
    explicit Font(const char* filename);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void render(float x, float y, const char* text, int align = FONT_ALIGN_LEFT);
    // The quads render() would push for the text, in its order, appended to `out` with the glyphs'
    // present colours: a text that does not change keeps them and pushes them again.
    void build_quads(float x, float y, const char* text, int align, std::vector<Engine::Quad>& out) const;
    // Formats into a 256-character buffer (at most 255 shown) and draws it left-aligned.
    void printf(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Width of the text up to its first line feed.
    float string_width(const char* text) const;

    void set_color(uint32_t color);
    void set_z(float z);
    void set_blend_mode(int mode);
    void set_scale(float scale) { m_scale = scale; }
    void set_rotation(float rotation) { m_rotation = rotation; }
    void set_tracking(float tracking) { m_tracking = tracking; }

    HTEXTURE texture() const { return m_texture; }
    float height() const { return m_height; }
    float scale() const { return m_scale; }
    float rotation() const { return m_rotation; }
    float tracking() const { return m_tracking; }
    uint32_t color() const { return m_color; }
    float z() const { return m_z; }
    int blend_mode() const { return m_blend; }
    Sprite* glyph(unsigned char code) const { return m_glyphs[code]; }

  private:
    // The glyph drawn for a code: its own, else "?", else none.
    Sprite* glyph_for(unsigned char code) const;
    float line_width(const char* text) const;
    // Calls put(glyph, x, y) for each glyph drawn, at its pen position.
    template <class Put> void walk(float x, float y, const char* text, int align, Put&& put) const;

    Engine* m_engine = nullptr;
    HTEXTURE m_texture = 0;
    Sprite* m_glyphs[256] = {};
    float m_height = 0;
    float m_scale = 1.0f;
    float m_rotation = 0;
    float m_tracking = 0;
    uint32_t m_color = 0xFFFFFFFF;
    float m_z = 0.5f;
    int m_blend = BLEND_DEFAULT;
};
