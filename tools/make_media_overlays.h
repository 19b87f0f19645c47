// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the screen furniture's
// art, at the level group of the shared page: the brown panel cloths, the carved centre and its stucco, the
// six edge strips, the upright frame side, the booth's window pictures and doors, the title card's scroll,
// rolls, crown and wreath, the black ring of the round arena, the teleport ring and the glass veils. And
// the big letters: every glyph of the large text font as a sprite "bl_" + its byte, drawn from the
// font's own page in gilt, so the letters always match the font.
#pragma once

// Brown cloth with a fine weave, lit from the top left; `light` sets the shade.
Shape brown_cloth(float light, int seed) {
    return [=](float u, float v, int) {
        const float weave = 0.06f * std::sin(u * 40) * std::sin(v * 40);
        const float n = (fbm(u * 2 + 3, v * 2 + 7, seed) - 0.5f) * 0.25f;
        const Rgba c = rgb(0x6A4024);
        const float k = light * (1 + weave + n);
        return Rgba{c.r * k, c.g * k, c.b * k, 1};
    };
}

// Gilded carving: a warm metal gradient over noise, its darker outline where alpha ends.
Rgba gilt(float u, float v, float depth, int seed) {
    const float n = fbm(u * 6 + 1, v * 6 + 2, seed);
    const float light = 0.75f + 0.35f * (-u * 0.5f - v * 0.7f) + 0.2f * (n - 0.5f) + 0.3f * depth;
    const Rgba c = rgb(0xB88A3C);
    return {c.r * light, c.g * light, c.b * light, 1};
}

// The carved centre piece: a round frame of wood and gilt around an open window.
Shape carved_centre() {
    return [](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 1 || d < 0.72f) return Rgba{0.3f, 0.2f, 0.1f, 0};
        const float ring = std::fabs(d - 0.86f) / 0.14f; // 0 in the middle of the band, 1 at its edges
        const float a = std::atan2(v, u);
        const float bead = 0.5f + 0.5f * std::cos(a * 24);
        Rgba c = mix(gilt(u, v, 1 - ring, 41), rgb(0x4A2C14), smooth(0.6f, 1.0f, ring) * 0.8f);
        c = mix(c, rgb(0xF0D090), bead * (1 - ring) * 0.25f);
        return with_alpha(c, smooth(1.0f, 0.97f, d) * smooth(0.72f, 0.75f, d));
    };
}

// Stucco curls on the left half, which the centre carries twice, the second mirrored.
Shape stucco() {
    return [](float u, float v, int) {
        float a = 0;
        for (int k = 0; k < 3; ++k) {
            const float cy = -0.6f + 0.6f * float(k), cx = -0.75f;
            const float dx = u - cx, dy = v - cy;
            const float r = std::sqrt(dx * dx + dy * dy), t = std::atan2(dy, dx);
            // A spiral: the radius grows with the angle.
            const float spiral = std::fabs(std::fmod(r * 14 - t + 40 * k_pi, 2 * k_pi) - k_pi) / k_pi;
            a = std::max(a, smooth(0.35f, 0.15f, spiral) * smooth(0.26f, 0.2f, r));
        }
        const float stem = smooth(0.06f, 0.02f, std::fabs(u + 0.88f)) * smooth(0.95f, 0.85f, std::fabs(v));
        a = std::max(a, stem);
        return with_alpha(gilt(u, v, 0.5f, 43), a);
    };
}

// An edge strip: a dark band with a repeated motif of the kind (0..5).
Shape decor_strip(int kind) {
    return [=](float u, float v, int) {
        const float x = (u + 1) * 12.83f; // 385 / 30 motifs
        const float fx = x - std::floor(x) - 0.5f;
        Rgba band = mix(rgb(0x3A2010), rgb(0x6A4020), 0.5f - 0.5f * v);
        float m = 0;
        switch (kind) {
        case 0:
            m = smooth(0.3f, 0.2f, std::sqrt(fx * fx + v * v * 0.25f));
            break; // beads
        case 1:
            m = smooth(0.12f, 0.04f, std::fabs(std::fabs(fx) * 1.6f - (v + 1) * 0.4f));
            break; // zigzag
        case 2:
            m = smooth(0.35f, 0.28f, std::fabs(fx) + std::fabs(v) * 0.35f);
            break; // lozenges
        case 3:
            m = smooth(0.1f, 0.02f, std::fabs(v - 0.5f * std::sin(x * k_pi)));
            break; // wave
        case 4:
            m = smooth(0.3f, 0.2f, std::max(std::fabs(fx), std::fabs(v) * 0.5f));
            break; // blocks
        default:
            m = smooth(0.1f, 0.03f, std::fabs(std::sin((u + v * 0.1f) * 40)));
            break; // rope
        }
        Rgba c = mix(band, gilt(u, v, m, 50 + kind), m);
        c = mix(c, rgb(0x1A0C04), smooth(0.8f, 1.0f, std::fabs(v)));
        return c;
    };
}

// The upright frame side: a gilt bar with a dark outline, lit from the left.
Shape frame_side_v() {
    return [](float u, float v, int) {
        Rgba c = gilt(u * 0.2f, v, 1 - std::fabs(u), 61);
        return mix(c, rgb(0x2A1808), smooth(0.6f, 1.0f, std::fabs(u)));
    };
}

// The picture behind the booth's window: a sky and an arena stand, tinted by the number.
Shape booth_picture(int n) {
    return [=](float u, float v, int) {
        static const uint32_t skies[] = {0x88B8E8, 0xE8A070, 0x404878, 0x90D0B0,
                                         0xD8C890, 0xB090C8, 0x70A0C0, 0xE0E0E8};
        Rgba c = mix(rgb(skies[n % 8]), rgb(0xFFFFFF), smooth(-1.0f, 0.3f, -v) * 0.3f);
        const float stand = 0.2f + 0.1f * std::sin(u * 7 + float(n));
        if (v > stand) {
            const float rows = std::sin((v - stand) * 60) * 0.5f + 0.5f;
            c = mix(rgb(0x5A3A22), rgb(0x8A6040), rows);
            const float head = hash01(int((u + 1) * 20), int((v + 1) * 30), n);
            if (head > 0.6f) c = mix(c, rgb(0xD8A880), 0.6f);
        }
        return with_alpha(c, smooth(1.0f, 0.96f, std::sqrt(u * u + v * v)));
    };
}

// The booth's doors over its window, sliding apart over the frames.
Shape booth_doors(int frames) {
    return [=](float u, float v, int f) {
        const float open = float(f) / float(frames - 1);
        const float d = std::sqrt(u * u + v * v);
        const float gap = open * 1.0f;
        if (std::fabs(u) < gap || d > 1) return Rgba{0.3f, 0.2f, 0.1f, 0};
        const float x = u > 0 ? u - gap : u + gap;
        Rgba c = mix(rgb(0x6A4424), rgb(0x3A2010), std::fabs(std::sin(x * 18)) * 0.3f);
        c = mix(c, gilt(u, v, 0.5f, 71), smooth(0.9f, 0.97f, d));
        return with_alpha(c, smooth(1.0f, 0.97f, d));
    };
}

// The scroll of the title card: parchment with darker rims.
Shape scroll_parchment() {
    return [](float u, float v, int) {
        const float n = fbm(u * 5 + 2, v * 3 + 4, 81);
        Rgba c = mix(rgb(0xE8D4A0), rgb(0xC8A868), n * 0.6f);
        c = mix(c, rgb(0x6A4820), smooth(0.7f, 1.0f, std::fabs(v)));
        return c;
    };
}

// A roll of the scroll: a wooden cylinder with knobs.
Shape scroll_roll() {
    return [](float u, float v, int) {
        const float body = smooth(0.62f, 0.55f, std::fabs(u)) * smooth(0.82f, 0.78f, std::fabs(v));
        const float knob =
            smooth(0.25f, 0.18f, std::sqrt(u * u + (std::fabs(v) - 0.88f) * (std::fabs(v) - 0.88f) * 4));
        const float light = 0.8f + 0.4f * (-u);
        const Rgba c = rgb(0x8A5A2C);
        return with_alpha(Rgba{c.r * light, c.g * light, c.b * light, 1}, std::max(body, knob));
    };
}

// The small crown over the scroll.
Shape small_crown() {
    return [](float u, float v, int) {
        const float teeth = 0.2f - 0.6f * std::fabs(std::sin((u + 1) * 1.5f * k_pi));
        const float inside = v > teeth && v < 0.75f && std::fabs(u) < 0.85f ? 1.0f : 0.0f;
        Rgba c = gilt(u, v, 0.6f, 91);
        const float gem = smooth(0.16f, 0.1f, std::sqrt(u * u + (v - 0.45f) * (v - 0.45f)));
        c = mix(c, rgb(0xC02020), gem);
        return with_alpha(c, inside);
    };
}

// The laurel wreath behind the crown: leaves along an open ring.
Shape laurel() {
    return [](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v), a = std::atan2(v, u);
        if (a < -1.2f && a > -1.94f) return Rgba{0.2f, 0.4f, 0.1f, 0}; // open at the top
        const float leaf = 0.5f + 0.5f * std::cos(a * 18);
        const float band = smooth(0.22f, 0.1f, std::fabs(d - 0.78f) - 0.08f * leaf);
        return with_alpha(mix(rgb(0x3A6A20), rgb(0x9AC050), leaf * (1 - d * 0.5f)), band);
    };
}

// The round arena's vignette: clear in the middle, black toward the corners.
Shape iris_ring() {
    return [](float u, float v, int) {
        return with_alpha(rgb(0x000000), smooth(0.55f, 0.95f, std::sqrt(u * u + v * v)));
    };
}

// The teleport ring: a bright band with runes.
Shape tele_ring_art() {
    return [](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v), a = std::atan2(v, u);
        const float band = smooth(0.1f, 0.04f, std::fabs(d - 0.85f));
        const float rune =
            smooth(0.3f, 0.1f, std::fabs(std::sin(a * 20))) * smooth(0.07f, 0.03f, std::fabs(d - 0.85f));
        return with_alpha(mix(rgb(0x80C0FF), rgb(0xFFFFFF), rune), std::max(band * 0.7f, rune));
    };
}

// A glass veil: a pale blue sheen, stronger at the rim.
Shape glass_sheen(float strength) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        const float streak = smooth(0.15f, 0.0f, std::fabs(u + v * 0.6f - 0.3f)) * 0.4f;
        return with_alpha(mix(rgb(0xB8D8F0), rgb(0xFFFFFF), streak),
                          strength * (0.4f + 0.6f * d * d) + streak);
    };
}

// The glyphs of the large text font: its page's pixels and where the font loader finds each glyph.
struct FontPage {
    int width = 0, height = 0, line = 0;
    std::vector<unsigned char> rgba;
    int x[256] = {}, y[256] = {}, w[256] = {};
};

// Reads the font description and its page, and lays the glyphs out as the font loader does: left to
// right, a new row of the line height where the next glyph would pass the page's edge. False with a line
// on stderr when either cannot be read.
bool read_font_page(const std::string& folder, const char* description, FontPage& out) {
    const std::string fnt = folder + "/" + description;
    FILE* in = std::fopen(fnt.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "make_media: cannot read %s\n", fnt.c_str());
        return false;
    }
    char texture[64] = {};
    if (std::fscanf(in, "%63s %d", texture, &out.line) != 2 || out.line <= 0) {
        std::fclose(in);
        std::fprintf(stderr, "make_media: %s has no header\n", fnt.c_str());
        return false;
    }
    std::fill(std::begin(out.w), std::end(out.w), -1);
    for (int code = 0, value = 0; code < 256 && std::fscanf(in, "%d", &value) == 1;) {
        if (value >= 0)
            out.w[code++] = value;
        else
            code -= value;
    }
    std::fclose(in);
    std::ifstream image(folder + "/" + texture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
    TextureRec page;
    std::string error;
    if (!decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, page, error)) {
        std::fprintf(stderr, "make_media: cannot read %s: %s\n", texture, error.c_str());
        return false;
    }
    out.width = page.width;
    out.height = page.height;
    out.rgba.assign(page.pixels.begin(), page.pixels.end());
    int x = 0, y = 0;
    for (int code = 0; code < 256; ++code) {
        if (out.w[code] < 0) continue;
        if (x + out.w[code] > out.width) {
            x = 0;
            y += out.line;
        }
        out.x[code] = x;
        out.y[code] = y;
        x += out.w[code];
    }
    return true;
}

// A big letter: the glyph's coverage filled with gilt, darker toward its foot.
Shape big_letter(std::shared_ptr<const FontPage> page, int code) {
    return [page, code](float u, float v, int) {
        const FontPage& p = *page;
        const int px = std::clamp(p.x[code] + int((u + 1) * 0.5f * float(p.w[code])), 0, p.width - 1);
        const int py = std::clamp(p.y[code] + int((v + 1) * 0.5f * float(p.line)), 0, p.height - 1);
        const float a = float(p.rgba[(size_t(py) * size_t(p.width) + size_t(px)) * 4 + 3]) / 255.0f;
        const Rgba c = mix(rgb(0xFFE8A0), rgb(0xB07820), (v + 1) * 0.5f);
        return with_alpha(c, a);
    };
}

// The screen furniture's art, then one big letter "bl_" + the byte for every printable glyph of the large
// text font (the quote mark cannot stand in a resource name). Empty, with a line on stderr, when the font
// in the data folder cannot be read.
std::vector<Item> overlays_items(const std::string& data) {
    auto page = std::make_shared<FontPage>();
    if (!read_font_page(data + "/Media/Fonts", "font_text4.fnt", *page)) return {};

    std::vector<Item> v;
    auto add = [&](const std::string& name, int w, int h, Shape s) {
        v.push_back({name, w, h, std::move(s), 1});
    };
    add("brown", 32, 32, brown_cloth(1.0f, 11));
    add("brown_me", 32, 32, brown_cloth(1.2f, 12));
    add("brown_li2", 32, 32, brown_cloth(1.6f, 13));
    add("brown_da", 32, 32, brown_cloth(0.6f, 14));
    add("dialog_decor", 370, 370, carved_centre());
    add("dialog_stucco", 394, 423, stucco());
    for (int k = 0; k < 6; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "decor_strip_%02d", k + 1);
        add(name, 385, 30, decor_strip(k));
    }
    add("main_side_v", 10, 93, frame_side_v());
    v.back().hot_y = 0;
    for (int n = 1; n <= 8; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "korona_back_%02d", n);
        add(name, 115, 115, booth_picture(n));
    }
    v.push_back({"korona_doors", 115, 115, booth_doors(6), 1, 6, 15, "FORWARD, NOLOOP"});
    add("kart_kolodka", 380, 54, scroll_parchment());
    add("kart_katushka", 33, 73, scroll_roll());
    add("kart_koronka", 49, 54, small_crown());
    add("kart_venok", 134, 106, laurel());
    add("black_ring", 400, 300, iris_ring());
    add("tele_ring", 256, 256, tele_ring_art());
    add("glass", 32, 32, glass_sheen(0.5f));
    add("glass_01", 64, 64, glass_sheen(0.3f));
    add("glass_02", 64, 64, glass_sheen(0.15f));
    for (int code = 32; code < 256; ++code) {
        if (page->w[code] <= 0 || code == '"' || code == 127) continue;
        add(std::string("bl_") + char(code), page->w[code], page->line, big_letter(page, code));
    }
    return v;
}
