/*
 * Turns marked-up text into the compiled string that draw_text later walks. Button::compile_text
 * goes through the text byte by byte and lets layout_step take breaks, wrapping spaces and tags;
 * the remaining bytes are measured and appended as glyphs. All steps share the widget's TextLayout
 * and m_str: a line starts with a placeholder header, and its measurements are patched in once the
 * line ends. Only after the last header is filled can tracking_pass compare the lines and reduce
 * their stretching.
 */
#include "ui/richtext.h"

#include "core/kernel.h"
#include "core/log.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/sprite.h"
#include "ui/button.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

unsigned char byte_at(const std::string& s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// The width a glyph adds while compiling: the byte's own glyph, else "?", else nothing.
Sprite* compile_glyph(Font* font, unsigned char& c) {
    // The substitute is written back through `c`, so the compiled string holds the byte that was
    // measured; drawing skips a byte without a glyph.
    if (Sprite* g = font->glyph(c)) return g;
    c = '?';
    return font->glyph('?');
}

float glyph_width(Sprite* g) {
    return g ? g->width() : 0.0f;
}

void append_header(std::string& str, int gap) {
    // The letters only hold places until fill_header overwrites them. The gap is the exception: it
    // is final here, and fill_header leaves pos + 4 alone.
    const char header[RT_HEADER_SIZE] = {RT_ESCAPE, char(RT_LINE), 'H', 'L', 'O',
                                         'A',       char(gap),     'S', 'H', 'L'};
    str.append(header, RT_HEADER_SIZE);
}

// Fills the header whose width byte is at `pos`. The fields are clamped to what their bytes hold, so
// that a very long line cannot wrap its width or its space count round.
void fill_header(std::string& str, size_t pos, int width, int rise, int align, int spaces, int extra) {
    width = std::clamp(width, 0, 0xFFFF);
    // An extra of -6 is stored as 31994, bytes 0x7C and 0xFA; header_extra takes the bias off
    // again.
    int biased = std::clamp(extra + RT_EXTRA_BIAS, 0, 0xFFFF);
    str[pos] = char(width >> 8);
    str[pos + 1] = char(width & 0xFF);
    str[pos + 2] = char(std::clamp(rise, 0, 255));
    str[pos + 3] = char(align & 0xFF);
    str[pos + 5] = char(std::clamp(spaces, 0, 255));
    str[pos + 6] = char(biased >> 8);
    str[pos + 7] = char(biased & 0xFF);
}

int header_width(const std::string& str, size_t pos) {
    return (byte_at(str, pos) << 8) | byte_at(str, pos + 1);
}

int header_extra(const std::string& str, size_t pos) {
    return ((byte_at(str, pos + 6) << 8) | byte_at(str, pos + 7)) - RT_EXTRA_BIAS;
}

void set_header_extra(std::string& str, size_t pos, int extra) {
    int biased = std::clamp(extra + RT_EXTRA_BIAS, 0, 0xFFFF);
    str[pos + 6] = char(biased >> 8);
    str[pos + 7] = char(biased & 0xFF);
}

// How many pixels a space of an overfull line gives up: 2, but never so many that the space drops below 4
// pixels. The small fonts' spaces are 3 or 4 pixels wide: narrowed by 2 they would run the words together.
int space_narrowing(const TextLayout& L) {
    const int space = text_trunc(L.font_scale * glyph_width(L.font ? L.font->glyph(' ') : nullptr) * 0.25f);
    return std::clamp(space - 4, 0, 2);
}

// Ends the open line and opens the next; `gap` is the extra room above the new line.
void new_line(Button* w, int gap) {
    TextLayout& L = w->layout();
    int extra = 0;
    if (L.spaces > 0) {
        // A limit of 0 is tested first because the other branch divides by it. With a limit of 200
        // and a fill of 0.75, a line of 160 pixels (0.8) is justified with 40 extra pixels, while
        // one of 140 (0.7) keeps its natural width.
        const bool full = L.line_limit == 0 ? L.pen_x > 0 : float(L.pen_x) / float(L.line_limit) > L.fill;
        if (full) {
            extra = L.line_limit - L.pen_x;
            const int most = space_narrowing(L);
            if (std::ceil(float(extra) / float(L.spaces)) < float(-most)) extra = -most * L.spaces;
        }
    }
    L.widest_line = std::max(L.widest_line, L.pen_x + extra);
    // The header must be filled before the resets below, which wipe the line's spaces, pen and
    // rise.
    fill_header(w->m_str, L.header_pos, L.pen_x, L.rise, L.align, L.spaces, extra);
    L.spaces = 0;
    L.text_height += gap + L.line_height + L.rise;
    L.pen_x = L.indent;
    L.line_height = 0;
    L.rise = 0;
    append_header(w->m_str, gap);
    // The header's eight operands have just been appended, so this is the offset of the first
    // width byte. Offsets kept in `headers` stay valid because the string only grows at its end
    // during layout.
    L.header_pos = w->m_str.size() - 8;
    L.headers.push_back(L.header_pos);
}

// Lines justified to one width are stretched only as far as the widest of them needs.
void tracking_pass(Button* w) {
    TextLayout& L = w->layout();
    std::string& str = w->m_str;
    bool changed = false;
    size_t i = 0;
    while (i < L.headers.size()) {
        // Neighbouring lines with the same width plus extra form a group. Lines of 160 and 180
        // justified to 200 have extras of 40 and 20; taking off the smaller leaves 20 and 0, so
        // both end at 180. A group holding a line with no extra, or a negative one, is left alone.
        const int total = header_width(str, L.headers[i]) + header_extra(str, L.headers[i]);
        size_t end = i + 1;
        int least = header_extra(str, L.headers[i]);
        while (end < L.headers.size() &&
               header_width(str, L.headers[end]) + header_extra(str, L.headers[end]) == total) {
            least = std::min(least, header_extra(str, L.headers[end]));
            ++end;
        }
        if (least > 0) {
            for (size_t k = i; k < end; ++k) {
                const int e = header_extra(str, L.headers[k]) - least;
                if (e < 0) Log::write(0, 3, "ERROR: Tracking optimisation failed, final value under zero.");
                set_header_extra(str, L.headers[k], e);
            }
            changed = true;
        }
        i = end;
    }
    if (!changed) return;
    // The old maximum still counts the pixels just removed, so it is measured again from the
    // headers.
    L.widest_line = 0;
    for (size_t pos : L.headers)
        L.widest_line = std::max(L.widest_line, header_width(str, pos) + header_extra(str, pos));
}

} // namespace

int markup_int(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967295" gives -1,
    // with all 32 bits set.
    uint32_t v = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        v = v * 10u + uint32_t(value[i] - '0');
    if (negative) v = 0u - v;
    return int(v);
}

float markup_float(const std::string& value) {
    // strtof also accepts "inf" and "nan" and overflows to infinity; such results become 0.
    const float v = std::strtof(value.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0f;
}

float markup_clamp(float value) {
    return std::clamp(value, 0.0f, 255.0f);
}

int text_trunc(float value) {
    if (!(value == value)) return 0;
    return int(std::clamp(value, -1.0e8f, 1.0e8f));
}

int text_floor(float value) {
    // A 5.5 pixel glyph moves the pen from 0 to 5 and from -20 to -15, five pixels both times;
    // truncation would stop at -14 in the second case.
    return text_trunc(std::floor(value));
}

bool Button::compile_text(const std::string& text) {
    // An empty text leaves the earlier compiled string and sizes in place; it does not clear the
    // box.
    if (text.empty()) return true;
    m_str.clear();
    m_text_sprites.clear();
    TextLayout& L = m_layout;
    L.headers.clear();
    L.font = get_font(m_fontid, 1.0f, 2, 0);
    if (!L.font) return false;
    L.pen_x = L.line_height = L.text_height = L.widest_pen = L.widest_line = L.rise = 0;
    L.tracking = L.indent = L.spaces = 0;
    L.obj_rotation = 0;
    L.align = m_align;
    L.font_scale = m_fontscale;
    L.obj_scale = 1.0f;
    L.fill = 0.75f;
    L.line_limit = m_maxlength;
    L.content = false;
    append_header(m_str, 0);
    L.header_pos = m_str.size() - 8;
    L.headers.push_back(L.header_pos);

    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == RT_ESCAPE) continue; // would start a control code: never taken from a text
        if (!layout_step(this, text, i)) {
            unsigned char c = byte_at(text, i);
            Sprite* g = compile_glyph(L.font, c);
            // Drawing advances the pen by the same product, with the 0.25 factor, times its own
            // scale. Change one and the other must follow, or lines stop matching their measured
            // widths.
            L.pen_x = text_floor(L.font_scale * glyph_width(g) * 0.25f + float(L.tracking) + float(L.pen_x));
            if (L.line_height == 0) L.line_height = text_trunc(L.font_scale * L.font->height() * 0.25f);
            m_str.push_back(char(c));
            L.content = true;
            // Tests the byte as stored: a space without a glyph has become "?" and takes no share
            // of the justification, just as in drawing.
            if (c == ' ') ++L.spaces;
        }
        L.widest_pen = std::max(L.widest_pen, L.pen_x);
    }
    // A text of breaks alone, such as "@5@5", compiles to an empty string that draws nothing, yet
    // keeps its height of 10.
    if (!L.content) {
        m_str.clear();
        m_text_height = L.text_height;
        m_text_width = L.widest_line;
        return true;
    }
    L.widest_line = std::max(L.widest_line, L.pen_x);
    // The last line gets an extra of 0, so it is not justified. It must be filled before
    // tracking_pass, which would otherwise read placeholder letters as numbers.
    fill_header(m_str, L.header_pos, L.pen_x, L.rise, L.align, L.spaces, 0);
    L.spaces = 0;
    L.line_limit = 0;
    L.text_height += L.line_height + L.rise;
    tracking_pass(this);
    m_text_height = L.text_height;
    m_text_width = L.widest_line;
    return true;
}

bool layout_step(Button* w, const std::string& text, size_t& i) {
    TextLayout& L = w->layout();
    const char b = text[i];
    if (b == '@') {
        int gap = 0;
        // At most two digits are taken: "@123" gives a gap of 12 and then draws "3".
        if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
            gap = text[++i] - '0';
            if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
                gap = gap * 10 + (text[++i] - '0');
        }
        new_line(w, gap);
        return true;
    }
    if (b == ' ') {
        // Looks ahead to see whether the next word fits, crediting 2 pixels for each space already
        // on the line. With a limit of 200, a pen at 196 and 3 spaces, counting starts at 190: a 9
        // pixel word stays, a 10 pixel one wraps.
        int width = L.pen_x - 2 * L.spaces;
        for (size_t j = i + 1; j < text.size(); ++j) {
            const char c = text[j];
            if (c == '@' || c == ' ') break;
            if (c == '{') {
                const size_t close = text.find('}', j + 1);
                if (close != std::string::npos) {
                    // A closed tag adds no width here, as on_tag is not run during the look-ahead.
                    // An unclosed brace is measured as a glyph.
                    j = close;
                    continue;
                }
            }
            if (c == RT_ESCAPE) continue;
            unsigned char code = static_cast<unsigned char>(c);
            Sprite* g = compile_glyph(L.font, code);
            width = text_floor(L.font_scale * glyph_width(g) * 0.25f + float(L.tracking) + float(width));
            if (w->m_maxlength != 0 && width >= w->m_maxlength) {
                new_line(w, 0);
                // The space is consumed by the break: it is neither stored nor counted among the
                // line's spaces.
                return true;
            }
        }
        return false;
    }
    if (b == '{') {
        const size_t close = text.find('}', i + 1);
        if (close == std::string::npos) return false;
        const std::string inside = text.substr(i + 1, close - i - 1);
        const size_t eq = inside.find('=');
        const std::string key = eq == std::string::npos ? inside : inside.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : inside.substr(eq + 1);
        // For a refused tag `i` has not moved, so the brace is drawn and the bytes after it are
        // laid out as ordinary text.
        if (!w->on_tag(key, value)) return false;
        i = close;
        return true;
    }
    return false;
}
