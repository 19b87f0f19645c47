// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the main menu's and the
// start screens' art. The splash's two logos, the end titles' logo and its glare, the title's emblem
// "rosetka", its epigraph band, caption "tho" and logos "qev" and "qem" with their glares, the arrows toward
// the slots and the options, the slot buttons "scmd_0N_*", the free slot's picture "new_game", the mode
// arrows, the eleven rank marks "prefix_*", the card's skulls and stars, the gold coins "au_00" and "au_11"
// (and every gold coin's glare), and the player's first machine "copter_hammer" and the intro's falling
// "copter_gold_01", each with its glare and three overlays. No words are drawn: the texts come from the
// dialog file.
#pragma once

namespace menu_art {

// A plaque: a rounded slab of the colour with a rim, light from the top left.
inline Shape plaque(uint32_t color, uint32_t rim, float round) {
    return [=](float u, float v, int) {
        const float du = std::max(0.0f, std::fabs(u) - (1 - round)),
                    dv = std::max(0.0f, std::fabs(v) - (1 - round));
        const float d = std::sqrt(du * du + dv * dv) / round;
        if (d > 1) return Rgba{};
        const float light = 0.85f + 0.3f * (-u * 0.4f - v * 0.6f);
        Rgba c = rgb(color);
        c = {c.r * light, c.g * light, c.b * light, 1};
        c = mix(c, rgb(rim), smooth(0.7f, 0.9f, d));
        return with_alpha(c, smooth(1.0f, 0.92f, d));
    };
}

// A plaque with a star set into it: the studio's and the title's marks.
inline Shape marked(uint32_t color, uint32_t rim, uint32_t mark, int points) {
    const Shape base = plaque(color, rim, 0.3f), sign = star(mark, points, 0.6f);
    return [=](float u, float v, int f) {
        const Rgba b = base(u, v, f);
        const Rgba s = sign(u * 1.6f, v * 1.6f, f);
        return b.a > 0 ? mix(b, with_alpha(s, 1), s.a) : b;
    };
}

// A band of ornament: a thin rule with beads, for the epigraph and the caption.
inline Shape ornament(uint32_t color) {
    return [=](float u, float v, int) {
        const float bead = std::fabs(std::sin(u * k_pi * 6));
        const float a = smooth(0.25f, 0.1f, std::fabs(v)) + smooth(0.6f, 0.3f, std::fabs(v)) * bead * 0.8f;
        return with_alpha(mix(rgb(color), rgb(0xFFFFFF), 0.3f * (1 - std::fabs(v))),
                          std::min(1.0f, a) * smooth(1.0f, 0.9f, std::fabs(u)));
    };
}

} // namespace menu_art

std::vector<Item> menu_items() {
    using namespace menu_art;
    std::vector<Item> v;
    auto add = [&](const std::string& name, int w, int h, Shape s) {
        v.push_back({name, w, h, std::move(s)});
    };
    auto anim = [&](const std::string& name, int w, int h, Shape s, int frames, float fps) {
        v.push_back({name, w, h, std::move(s), 1, frames, fps});
    };
    // The splash and the title.
    add("logo_studio", 400, 200, marked(0x30343C, 0x101218, 0xE0B040, 6));
    add("logo_partner", 280, 317, marked(0x5A3020, 0x201008, 0xF0E0C0, 5));
    // The end titles' logo, a long gold plaque with the star, and the same plaque under its white
    // glare, the gleaming form the titles draw.
    add("logo_title", 400, 70, marked(0xB08830, 0x3A2408, 0xFFF0B0, 8));
    add("logo_title_gl", 400, 70, [](float u, float v, int f) {
        const Shape logo = marked(0xB08830, 0x3A2408, 0xFFF0B0, 8);
        const Rgba base = logo(u, v, f), sheen = glare_of(logo)(u, v, f);
        return with_alpha(mix(base, with_alpha(sheen, 1), sheen.a * 0.5f), base.a);
    });
    add("rosetka", 58, 53, star(0xE0B040, 8, 0.5f));
    add("epigraph", 250, 44, ornament(0xD8C8A0));
    add("epigraph_eng", 250, 44, ornament(0xD8C8A0));
    const struct {
        const char* name;
        int w, h;
        Shape shape;
    } title[] = {{"tho", 213, 26, ornament(0xF0D080)},
                 {"qev", 446, 57, plaque(0xB08030, 0x402808, 0.45f)},
                 {"qem", 195, 166, marked(0x803020, 0x301008, 0xF0C040, 7)}};
    for (const auto& t : title) {
        add(t.name, t.w, t.h, t.shape);
        add(std::string(t.name) + "_gl", t.w, t.h, glare_of(t.shape));
    }
    add("logo_play_arrow", 114, 22, arrow(0xF0D020));
    add("logo_optio_arrow", 114, 22, [](float u, float v, int f) { return arrow(0xA0C8F0)(-u, v, f); });
    // The slot buttons: continue (green), clear (red), new game (gold).
    const uint32_t slot_colors[3] = {0x50A050, 0xB04038, 0xD0A030};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "scmd_0" + std::to_string(i + 1);
        const uint32_t c = slot_colors[i];
        add(n + "_free", 36, 33, button(c, 0x202020, 0x806040));
        add(n + "_focus", 36, 33, button(c | 0x303030, 0x303030, 0xF0D020));
    }
    add("new_game", 123, 70, plaque(0x403828, 0x181410, 0.4f));
    add("new_game_eng", 123, 70, plaque(0x403828, 0x181410, 0.4f));
    add("arrow_01_free", 20, 20, arrow(0xC0B080));
    add("arrow_01_focus", 20, 20, arrow(0xF0D020));
    // The rank marks, growing from an empty ring to a gold star.
    const char* const ranks[] = {"empty",     "hunter",          "nuker",     "gaush",
                                 "obergaush", "gaush_gaiadjava", "leitenant", "oberleitenant",
                                 "noyon",     "seneshal",        "immortal"};
    for (int r = 0; r < 11; ++r)
        add(std::string("prefix_") + ranks[r], 16, 16,
            r == 0 ? ring_glow(0x808080, 0.6f, 0.1f)
                   : star(r < 6 ? 0xB0B8C8 : 0xE0B040, 3 + r / 2, 0.4f + 0.1f * float(r % 3)));
    for (int i = 1; i <= 9; ++i)
        add("small_skull_0" + std::to_string(i), 12, 12, skull(0xE8E0C8 - uint32_t(i) * 0x040404));
    for (int i = 1; i <= 7; ++i)
        add("large_skull_0" + std::to_string(i), 18, 18, skull(0xF0E8D0 - uint32_t(i) * 0x060504));
    for (int i = 1; i <= 5; ++i) add("large_star_0" + std::to_string(i), 18, 18, star(0xF0C040, 4 + i, 0.5f));
    // The gold coins the purse lacked, and every gold coin's glare.
    add("au_00", 24, 24, coin(0xE8C040, 0x8C5C10, 0, 10));
    add("au_11", 24, 24, coin(0xF0D060, 0x8C5C10, 5, 10));
    for (int i = 0; i <= 11; ++i) {
        char name[12];
        std::snprintf(name, sizeof name, "au_%02d_gl", i);
        add(name, 24, 24, glare_of(coin(0xE8C040, 0x8C5C10, i % 10, 10)));
    }
    // The machines: the player's first hull and the intro's gold one.
    const struct {
        const char* name;
        uint32_t color, rim, glass;
    } hulls[] = {{"copter_hammer", 0x7A6A50, 0x2C2418, 0xA0D0E0},
                 {"copter_gold_01", 0xE0B840, 0x705410, 0xFFF4C0}};
    for (const auto& k : hulls) {
        const std::string n = k.name;
        anim(n, 48, 36, hull(k.color, k.rim, k.glass), 2, 12);
        add(n, 48, 36, hull(k.color, k.rim, k.glass));
        add(n + "_gl", 48, 36, glare_of(hull(k.color, k.rim, k.glass)));
        add(n + "_over1", 48, 36, ring_glow(k.glass, 0.62f, 0.1f));
        add(n + "_over2", 48, 36, soft_disc(0xFFE0A0, k.glass, 3.0f));
        add(n + "_over3", 48, 36, ring_glow(0xFF6020, 0.8f, 0.06f));
    }
    return v;
}
