// Part of tool_make_media (included by make_media.cpp after the editor's art): the sprites of the lamp
// prefab and of the BONUSES palette's gems on the shared page, and a page of their own for the BUILDS
// and ROCKS palettes and the rock and construction object files. Those are large and only the editor
// draws them: the shared page has no room for them, and a second page loads only once one is drawn.
#pragma once

#include "editor/pallet_tables.h"
#include "editor/pallets.h"
#include "palette_objects.h"

std::vector<Item> palettes_items() {
    const std::pair<const char*, std::pair<int, int>> pieces[] = {
        {"whitestoik", {40, 54}},    {"whitestoik_front", {40, 54}}, {"whitelamp_02", {22, 22}},
        {"stone_mid_red", {12, 12}}, {"stone_mid_blue", {12, 15}},   {"stone_mid_orange", {13, 13}},
    };
    std::vector<Item> v;
    for (const auto& [name, size] : pieces)
        v.push_back({name, size.first, size.second, editor_art::piece_art(name, size.first, size.second), 1});
    return v;
}

namespace palette_art {

using editor_art::has;
using editor_art::seed_of;
using editor_art::starts;

// A solid lump of stone with a ragged outline, lit from the top left.
Shape rock(uint32_t color, uint32_t edge, int seed, float ragged = 0.18f) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        const float ang = std::atan2(v, u);
        const float r = 1 - ragged + ragged * value_noise(std::cos(ang) * 2 + 3, std::sin(ang) * 2 + 3, seed);
        const float n = fbm(u * 3 + 7, v * 3 + 7, seed);
        const float light = 0.8f + 0.3f * (-u * 0.5f - v * 0.7f);
        Rgba c = rgb(color);
        const float k = light * (0.8f + 0.4f * n);
        c = {c.r * k, c.g * k, c.b * k, 1};
        c = mix(c, rgb(edge), smooth(r * 0.8f, r, d));
        return with_alpha(c, smooth(r, r * 0.96f, d));
    };
}

// Sand heaped on the ground: a flat bottom and a rounded, grainy top.
Shape heap(uint32_t color, int seed) {
    return [=](float u, float v, int) {
        const float top = 1 - 1.6f * (1 - u * u) - 0.15f * value_noise(u * 5 + 2, 1, seed);
        const float n = fbm(u * 8 + 3, v * 8 + 3, seed);
        Rgba c = rgb(color);
        const float k = 0.8f + 0.35f * n - 0.15f * (v - top);
        c = {c.r * k, c.g * k, c.b * k, 1};
        return with_alpha(c, smooth(top, top + 0.06f, v) * smooth(1.0f, 0.96f, std::fabs(u)));
    };
}

// A shadow cast on a wall: dark and soft, thinning to the rim.
Shape shadow() {
    return [](float u, float v, int) {
        const float d = std::max(std::fabs(u), std::fabs(v) * 0.7f + std::fabs(u) * 0.3f);
        return with_alpha(rgb(0x000000), 0.7f * smooth(1.0f, 0.5f, d));
    };
}

// A framed board: the sign boards and plaques.
Shape board(uint32_t field, uint32_t rim, int seed) {
    Shape base = slab(field, rim, seed, 1, 0.25f);
    return [=](float u, float v, int f) {
        const float e = std::max(std::fabs(u), std::fabs(v));
        Rgba c = base(u, v, f);
        return mix(c, rgb(rim), smooth(0.86f, 0.9f, e) * smooth(0.97f, 0.93f, e));
    };
}

// Bars across a dark opening: cages and metal spans.
Shape bars(uint32_t metal, int count) {
    return [=](float u, float v, int) {
        const float x = (u + 1) * 0.5f * float(count);
        const float bar = smooth(0.35f, 0.2f, std::fabs(x - std::floor(x) - 0.5f) - 0.15f);
        const float e = std::max(std::fabs(u), std::fabs(v));
        const float rim = smooth(0.85f, 0.9f, e);
        Rgba c = mix(rgb(metal), rgb(0x202020), 0.3f * (v + 1) * 0.5f);
        return with_alpha(c, std::max(bar, rim) * smooth(1.0f, 0.97f, e));
    };
}

// A wall of courses of blocks: stone, brick or timber.
Shape courses(uint32_t color, uint32_t mortar, int seed, float rows, float columns) {
    return [=](float u, float v, int) {
        const float y = (v + 1) * 0.5f * rows;
        const float row = std::floor(y);
        const float x = (u + 1) * 0.5f * columns + (int(row) % 2 ? 0.5f : 0.0f);
        const float gx = std::fabs(x - std::round(x)), gy = std::fabs(y - std::round(y));
        const float joint = smooth(0.06f, 0.02f, std::min(gx * 0.6f, gy));
        const float n = fbm(u * 4 + row, v * 4, seed + int(std::floor(x)) * 13);
        Rgba c = rgb(color);
        const float k = 0.75f + 0.4f * n;
        c = {c.r * k, c.g * k, c.b * k, 1};
        const float e = std::max(std::fabs(u), std::fabs(v));
        return mix(mix(c, rgb(mortar), joint), rgb(mortar), smooth(0.9f, 1.0f, e));
    };
}

uint32_t wall_colour(const std::string& n) {
    return starts(n, "red")     ? 0xA8402C
           : starts(n, "black") ? 0x383434
           : starts(n, "white") ? 0xE0DCD0
           : starts(n, "help")  ? 0x9C9080
                                : 0xB0A490;
}

// The BUILDS palette's pieces, by what their names say they are.
Shape builds(const std::string& n, int w, int h) {
    const int seed = seed_of(n);
    const float stretch = h > 0 ? std::clamp(float(w) / float(h), 0.2f, 5.0f) : 1.0f;
    if (has(n, "shadow")) return shadow();
    if (starts(n, "visit_lable")) return board(0xE8D8A8, 0x603818, seed);
    if (starts(n, "logo")) return board(0xD0A840, 0x402810, seed);
    if (starts(n, "back_aria")) return cloud(seed);
    if (starts(n, "hole")) return soft_disc(0x000000, 0x181008, 0.8f);
    if (starts(n, "roundot_circ")) return ring_glow(0xC8C0B0, 0.75f, 0.08f);
    if (starts(n, "roundot")) return ball(0xB8B0A0, 0x605850, seed, 0.3f);
    if (starts(n, "freeza")) return ring_glow(0x90E0FF, 0.6f, 0.15f);
    if (starts(n, "energy_ball")) return soft_disc(0xFFFFE0, 0xFF9020, 1.5f);
    if (n == "brown") return slab(0x6A4020, 0x3A2010, seed, 1, 0.1f);
    if (starts(n, "prolet_metall") || starts(n, "slavecage")) return bars(0x707880, 5);
    if (starts(n, "pipe")) return slab(0x788088, 0x303840, seed, stretch, 0.2f);
    if (starts(n, "rem_rotor") || starts(n, "cabin") || starts(n, "low_side") || starts(n, "offside"))
        return slab(0x8890A0, 0x384048, seed, stretch, 0.25f);
    if (starts(n, "drapirovka")) return slab(0xA02838, 0x501018, seed, 0.3f, 0.5f);
    if (starts(n, "decor_strip") || starts(n, "profile"))
        return slab(0xC8A050, 0x604010, seed, stretch, 0.3f);
    if (starts(n, "wall_wood") || starts(n, "back_wall"))
        return courses(has(n, "back") ? 0x6A4A30 : 0x8A6038, 0x2A1808, seed, float(std::max(1, h / 14)), 1);
    if (has(n, "wood")) return slab(has(n, "bright") ? 0xB08858 : 0x8A6038, 0x3A2410, seed, stretch);
    if (starts(n, "redwall") || starts(n, "blackwall") || starts(n, "whitewall") || starts(n, "helpwall") ||
        starts(n, "wall_stone") || starts(n, "row_stone") || starts(n, "stone_wall"))
        return courses(wall_colour(n), 0x403830, seed, std::max(1.0f, float(h) / 20),
                       std::max(1.0f, float(w) / 40));
    if (starts(n, "stucco") || starts(n, "colonada") || starts(n, "arc_stone") || starts(n, "opora") ||
        starts(n, "parapet") || starts(n, "pillon"))
        return slab(0xD8D0C0, 0x686058, seed, stretch, 0.3f);
    return editor_art::piece_art(n, w, h);
}

// The ROCKS palette's sprites and the rock files' own.
Shape rocks(const std::string& n) {
    const int seed = seed_of(n);
    if (starts(n, "sand2")) return heap(0xD8B878, seed);
    if (starts(n, "sand")) return rock(0xD0B070, 0x806030, seed, 0.3f);
    if (has(n, "urchin")) return star(0x606858, 12, 4);
    if (has(n, "floor") || has(n, "road_stone")) return courses(0xA8A090, 0x585048, seed, 1, 4);
    if (has(n, "column")) return slab(0xD8D8D0, 0x707068, seed, 0.3f, 0.4f);
    if (has(n, "top")) return rock(0x908880, 0x484038, seed, 0.08f);
    if (has(n, "stone")) return rock(0x989088, 0x504840, seed, 0.25f);
    return rock(0x888480, 0x403C38, seed); // greyrock, rock
}

} // namespace palette_art

// The editor's own page: BUILDS' sprites, ROCKS' sprites, then the rock files' and the planks'.
std::vector<Item> palette_page_items() {
    using namespace palette_art;
    std::vector<Item> v;
    for (const BuildsEntry& e : BUILDS_ENTRIES)
        if (e.sprite) v.push_back({e.sprite, e.width, e.height, builds(e.sprite, e.width, e.height), 1});
    for (const SpriteRock& r : SPRITE_ROCKS) v.push_back({r.sprite, r.width, r.height, rocks(r.sprite), 1});
    int index = 0;
    for (const char* name : ROCK_FILES) {
        const RockSpec s = rock_spec(name, index++);
        v.push_back({rock_sprite(name), int(s.width), int(s.height), rocks(name), 1});
    }
    for (int i = 0; i < CONSTR_PLANK_VARIANTS; ++i) {
        const uint32_t colour = i == 0 ? 0x8A6038 : i == 1 ? 0x9A7048 : 0x7A5430;
        v.push_back({constr_plank_sprite(true, i), int(CONSTR_BOARD_W), int(CONSTR_BOARD_H),
                     slab(colour, 0x3A2410, 300 + i, CONSTR_BOARD_W / CONSTR_BOARD_H), 1});
        v.push_back({constr_plank_sprite(false, i), int(CONSTR_POST_W), int(CONSTR_POST_H),
                     slab(colour, 0x3A2410, 310 + i, CONSTR_POST_W / CONSTR_POST_H), 1});
    }
    return v;
}
