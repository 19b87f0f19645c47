// Makes the game's four bitmap fonts from DejaVu (fonts-dejavu-core): every Windows-1251 glyph
// rasterised with FreeType into one PNG per font, plus its description file.
//
//   tool_make_fonts [output folder, default data/Media/Fonts] [font folder]
//
// The fonts are drawn four times larger than they are shown (the game scales them by 0.25), white
// with the coverage in alpha. Bytes 0x80 and 0x7F hold coin symbols instead of letters: a coin won
// (a full disc with a raised ring) and a coin spent (an empty ring). The "_blur" fonts have the same layout
// and widths, each glyph blurred inside its own cell, for the soft glow drawn under text.
#include "core/cp1251.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
struct FontSpec {
    const char* name;
    const char* face_file;
    int pixel_size; // em size in pixels
};

constexpr FontSpec k_fonts[] = {
    {"font_text4", "DejaVuSans-Bold.ttf", 60},
    {"font_small4", "DejaVuSans.ttf", 44},
};

constexpr int k_texture_width = 1024;

struct Atlas {
    int width = k_texture_width, height = 0;
    int line_height = 0;
    int widths[256];
    std::vector<unsigned char> alpha; // width x height coverage
};

constexpr int k_coin_won = 0x80;
constexpr int k_coin_spent = 0x7F;

// A coin symbol in a cell of w x w pixels at (x, y): antialiased by the distance to its edges.
void draw_coin(Atlas& atlas, int x, int y, int w, bool full) {
    const float r = float(w) * 0.42f, c = float(w) * 0.5f;
    for (int j = 0; j < w; ++j)
        for (int i = 0; i < w; ++i) {
            int px = x + i, py = y + j;
            if (px < 0 || py < 0 || px >= atlas.width || py >= atlas.height) continue;
            float d = std::hypot(float(i) + 0.5f - c, float(j) + 0.5f - c);
            float outer = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            float cover;
            if (full) {
                // The raised ring inside the disc shows as a thin gap.
                float gap = std::clamp(1.0f - std::fabs(d - r * 0.68f) / (r * 0.07f), 0.0f, 1.0f);
                cover = outer * (1 - 0.6f * gap);
            } else {
                cover = outer * std::clamp(d - r * 0.72f + 0.5f, 0.0f, 1.0f);
            }
            unsigned char& dst = atlas.alpha[size_t(py) * size_t(atlas.width) + size_t(px)];
            dst = std::max(dst, (unsigned char)std::lround(cover * 255));
        }
}

int next_pow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

bool render_atlas(FT_Library lib, const std::string& face_path, int pixel_size, Atlas& atlas) {
    FT_Face face;
    if (FT_New_Face(lib, face_path.c_str(), 0, &face)) {
        std::fprintf(stderr, "make_fonts: cannot open %s\n", face_path.c_str());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size));
    int ascender = int(std::ceil(face->size->metrics.ascender / 64.0));
    int descender = int(std::floor(face->size->metrics.descender / 64.0));
    atlas.line_height = ascender - descender;

    // Widths first: the advance of each code's glyph; codes below the space, DEL and the
    // unassigned 0x98 have none.
    for (int code = 0; code < 256; ++code) {
        atlas.widths[code] = -1;
        if (code < 32 || code == 127) continue;
        uint32_t cp = cp1251_to_unicode((unsigned char)code);
        if (cp == 0xFFFD) continue;
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) continue;
        atlas.widths[code] = int(std::lround(face->glyph->advance.x / 64.0));
    }
    const int coin_width = int(std::lround(pixel_size * 0.8));
    atlas.widths[k_coin_won] = atlas.widths[k_coin_spent] = coin_width;

    // The same cutting the game does: left to right, a new row when a glyph would pass the edge.
    int x = 0, y = 0;
    int pos_x[256], pos_y[256];
    for (int code = 0; code < 256; ++code) {
        int w = atlas.widths[code];
        if (w < 0) continue;
        if (x + w > atlas.width) {
            x = 0;
            y += atlas.line_height;
        }
        pos_x[code] = x;
        pos_y[code] = y;
        x += w;
    }
    atlas.height = next_pow2(y + atlas.line_height);
    atlas.alpha.assign(size_t(atlas.width) * size_t(atlas.height), 0);

    for (int code = 0; code < 256; ++code) {
        int w = atlas.widths[code];
        if (w <= 0) continue;
        if (code == k_coin_won || code == k_coin_spent) {
            draw_coin(atlas, pos_x[code], pos_y[code] + ascender - w * 7 / 8, w, code == k_coin_won);
            continue;
        }
        FT_UInt index = FT_Get_Char_Index(face, cp1251_to_unicode((unsigned char)code));
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        FT_Bitmap& bm = face->glyph->bitmap;
        int gx = pos_x[code] + face->glyph->bitmap_left;
        int gy = pos_y[code] + ascender - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                int px = gx + int(col), py = gy + int(row);
                // Kept inside the glyph's own cell, so no glyph shows a neighbour's edge.
                if (px < pos_x[code] || px >= pos_x[code] + w) continue;
                if (py < pos_y[code] || py >= pos_y[code] + atlas.line_height) continue;
                unsigned char v = bm.buffer[row * unsigned(bm.pitch) + col];
                unsigned char& dst = atlas.alpha[size_t(py) * size_t(atlas.width) + size_t(px)];
                dst = std::max(dst, v);
            }
    }
    FT_Done_Face(face);
    return true;
}

// Blurs each glyph cell on its own: three box passes each way (close to a Gaussian), alpha
// lifted so the glow stays visible when drawn under text.
Atlas blurred(const Atlas& in, int radius) {
    Atlas out = in;
    int x = 0, y = 0;
    for (int code = 0; code < 256; ++code) {
        int w = in.widths[code];
        if (w < 0) continue;
        if (x + w > in.width) {
            x = 0;
            y += in.line_height;
        }
        int h = in.line_height;
        if (w > 0) {
            std::vector<float> cell(size_t(w) * size_t(h)), tmp(cell.size());
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    cell[size_t(j * w + i)] = in.alpha[size_t(y + j) * size_t(in.width) + size_t(x + i)];
            for (int pass = 0; pass < 3; ++pass) {
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i) {
                        float sum = 0;
                        for (int k = -radius; k <= radius; ++k) {
                            int ii = i + k;
                            if (ii >= 0 && ii < w) sum += cell[size_t(j * w + ii)];
                        }
                        tmp[size_t(j * w + i)] = sum / float(2 * radius + 1);
                    }
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i) {
                        float sum = 0;
                        for (int k = -radius; k <= radius; ++k) {
                            int jj = j + k;
                            if (jj >= 0 && jj < h) sum += tmp[size_t(jj * w + i)];
                        }
                        cell[size_t(j * w + i)] = sum / float(2 * radius + 1);
                    }
            }
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    float v = std::min(255.0f, cell[size_t(j * w + i)] * 1.8f);
                    out.alpha[size_t(y + j) * size_t(in.width) + size_t(x + i)] =
                        (unsigned char)std::lround(v);
                }
        }
        x += w;
    }
    return out;
}

bool write_font(const std::string& folder, const std::string& name, const Atlas& atlas) {
    std::vector<unsigned char> rgba(atlas.alpha.size() * 4);
    for (size_t i = 0; i < atlas.alpha.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = atlas.alpha[i];
    }
    std::string png = folder + "/" + name + ".png";
    if (!stbi_write_png(png.c_str(), atlas.width, atlas.height, 4, rgba.data(), atlas.width * 4)) {
        std::fprintf(stderr, "make_fonts: cannot write %s\n", png.c_str());
        return false;
    }

    std::string desc_path = folder + "/" + name + ".fnt";
    FILE* f = std::fopen(desc_path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "make_fonts: cannot write %s\n", desc_path.c_str());
        return false;
    }
    // Texture name, glyph height, then the widths from code 0; -n skips n codes without glyph.
    std::fprintf(f, "%s.png\n%d\n", name.c_str(), atlas.line_height);
    int code = 0, on_line = 0;
    while (code < 256) {
        int w = atlas.widths[code];
        if (w < 0) {
            int n = 0;
            while (code + n < 256 && atlas.widths[code + n] < 0) ++n;
            std::fprintf(f, "%d", -n);
            code += n;
        } else {
            std::fprintf(f, "%d", w);
            ++code;
        }
        std::fputc(++on_line % 16 == 0 || code == 256 ? '\n' : ' ', f);
    }
    std::fclose(f);
    std::printf("%s: %dx%d, glyph height %d\n", name.c_str(), atlas.width, atlas.height, atlas.line_height);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "data/Media/Fonts";
    std::string faces = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu";
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return 1;
    bool ok = true;
    for (const FontSpec& spec : k_fonts) {
        Atlas atlas;
        if (!render_atlas(lib, faces + "/" + spec.face_file, spec.pixel_size, atlas)) {
            ok = false;
            continue;
        }
        ok = write_font(out, spec.name, atlas) && ok;
        ok = write_font(out, std::string(spec.name) + "_blur", blurred(atlas, spec.pixel_size / 16)) && ok;
    }
    FT_Done_FreeType(lib);
    return ok ? 0 : 1;
}
