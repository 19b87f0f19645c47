// Rich text: the markup of boxes, bubbles, tooltips and HUD texts, compiled once per text change into a
// control string (glyph bytes, line headers with measured widths, short style codes) that drawing walks
// in one pass.
//
// Markup: "@" breaks a line (one or two digits after it: extra gap in pixels), a space is the only place
// a line wraps, "{key=value}" is a tag the widget may consume (otherwise it is drawn as it stands), and
// "~" is never taken from a text: it starts a control code in the compiled string.
//
// Control string: "~", a code byte and its operands. Code 1, the line header that begins every line:
// width (2 bytes, high first), rise, alignment, gap, spaces, extra + 32000 (2 bytes).
#pragma once

#include "core/maths.h"
#include "engine/engine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Button;
class Font;

constexpr char RT_ESCAPE = '~';
enum : int {
    RT_LINE = 1,
    RT_INDENT = 2,
    RT_UNINDENT = 3,
    RT_TRACK = 4,
    RT_OBJ_SCALE = 6,
    RT_OBJ_ROTATE = 7,
    RT_SPRITE = 8,
    RT_ANIMATION = 9,
    RT_FONT = 10,
    RT_SCALE = 11,
    RT_COLOR = 12,
    RT_BLEND = 13,
    RT_FILL = 16,
};
// The escape, the code and eight operands.
constexpr size_t RT_HEADER_SIZE = 10;
// The header's extra is stored with this added, so that it fits two unsigned bytes.
constexpr int RT_EXTRA_BIAS = 32000;

// The layout state of one compile or one draw, reset at the start of each (widths and heights are whole
// pixels; every conversion truncates toward zero).
struct TextLayout {
    Font* font = nullptr;
    int pen_x = 0;
    int line_height = 0;
    int text_height = 0;
    int widest_pen = 0;
    int widest_line = 0;
    int rise = 0;
    int align = 0;
    int tracking = 0;
    int indent = 0;
    float font_scale = 1.0f;
    float obj_scale = 1.0f;
    float obj_rotation = 0;
    size_t header_pos = 0; // offset of the open line's width byte
    int spaces = 0;
    int line_limit = 0;
    float fill = 0.75f;
    bool content = false;
    std::vector<size_t> headers;
    // Drawing only.
    Vec2 origin;
    int line_top = 0;
    int pending = 0;
    float scale = 1.0f;
    int per_space = 0;
    int remaining = 0;
    // The run being built by this drawing, or null when nothing is kept.
    struct GlyphRun* run = nullptr;
};

// The glyphs of one drawing of a compiled text, built on the frame that first draws it that way and pushed
// as they stand on the frames after, while the control string, the fonts, the size, the opacity and the
// place are the same. Inline sprites keep their place; they are drawn afresh, so animations run on.
struct GlyphRun {
    // What the glyphs were built from.
    Vec2 origin;
    float scale = 1.0f;
    float opacity = 1.0f;
    Font* font = nullptr;
    int font_id = 0;
    float font_scale = 1.0f;
    int font_blend = 0;
    int align = 0;
    int text_width = 0;
    // A glyph's quad, or an inline sprite (sprite >= 0) with its place.
    struct Item {
        Engine::Quad quad;
        int sprite = -1;
        bool animation = false;
        float x = 0, y = 0, rotation = 0, scale = 1.0f;
    };
    std::vector<Item> items;
    // The fonts as the drawing left them (colour, blend and size codes change them), set again after
    // each push so that what is drawn next finds them as before.
    struct FontState {
        Font* font = nullptr;
        float scale = 1.0f;
        int blend = 0;
        uint32_t color = 0;
    };
    std::vector<FontState> fonts_after;
};

// The glyph runs of one widget's control string (its glare copies each have their own).
struct GlyphCache {
    std::string str;
    std::vector<GlyphRun> runs;
};

// The quads of a widget's plain one-line text, kept while the text, its font and its place stay.
struct PlainGlyphs {
    std::string text;
    Font* font = nullptr;
    float font_scale = 0, tracking = 0, rotation = 0, room = 0;
    int blend = -1;
    uint32_t color = 0;
    Vec2 at, shift;
    std::vector<Engine::Quad> quads;
};

// The operand bytes a control code reads after its code byte (0 for a code it does not know).
int operand_count(int code);

// How many times a text's glyphs have been built (a run or a plain line), over the whole program.
uint64_t text_glyph_builds();
void count_text_glyph_build();

// Handles the markup byte at `i` while compiling: a line break, a space that wraps, a consumed tag.
// True when consumed (i then stands on the last byte taken); false: draw it as a glyph.
bool layout_step(Button* widget, const std::string& text, size_t& i);

// Draws the widget's compiled string with the origin at the horizontal centre and top of the block, at
// scale s. Animations step by the frame time only when `advance_animations` is set, so that glare copies
// drawn in the same frame leave them alone. A string shorter than a line header draws nothing.
void draw_text(Button* widget, const Vec2& origin, float s, bool advance_animations = true);

// When the byte at `i` is "~", applies that control code (or draws its inline sprite), leaves `i` on its
// last byte and gives true; a code whose operands would pass the end ends the string. False for a glyph
// byte, or without a current font.
bool render_code(Button* widget, const std::string& str, size_t& i, bool advance_animations = true);

// Markup numbers: a decimal integer (leading blanks and a sign, up to the first other byte, taken
// modulo 2^32 so that colours keep all their bits) and a floating-point number; 0 when none.
int markup_int(const std::string& value);
float markup_float(const std::string& value);
// A value limited to 0..255.
float markup_clamp(float value);
// A pixel value truncated toward zero, held within +-100000000 (NaN gives 0), so that a value from a
// text or a file can never leave the range of an int.
int text_trunc(float value);
// A pen position after a glyph, rounded down, so that a line drawn from a negative left edge advances
// by the same whole pixels as it was measured from 0 and stays inside its box.
int text_floor(float value);
