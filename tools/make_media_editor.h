// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the level editor's art.
// The tool pointers (the select pointer "cursor_editor_0" is the devices' own), the sprites of the LEVEL
// palette at the sizes of their shapes, and every variant of the skin families that stamped copies draw
// from ("_01" up to the family's count, at the size of the family's palette entry). Names that another
// list of the page already draws are left to it.
#pragma once

namespace editor_art {

// Piece couples the name under which an item is made with its width and height. editor_items walks
// these entries before the families, and piece_art picks the art from the name alone, so renaming
// an entry can change its look as well as its key. The size also matters to the art: the ratio of
// width to height becomes the stretch of the slab textures.
struct Piece {
    const char* name;
    int w, h;
};

// The LEVEL palette's sprites, each once, at the width and height of their shapes.
const Piece PALLET_PIECES[] = {
    {"fadeout", 126, 126},
    {"ball_stone", 18, 18},
    {"dynamite_s", 4, 13},
    {"oilcan_01", 17, 25},
    {"can_load_01", 37, 52},
    {"can_load_02", 37, 52},
    {"aerostat_big", 60, 60},
    {"dummy_wood", 32, 52},
    {"kolco_s", 15, 15},
    {"kolco_l", 19, 19},
    {"branch_01", 7, 60},
    {"branch_02", 48, 7},
    {"lader_01", 14, 70},
    {"back_4", 256, 256},
    {"back_1", 256, 256},
    {"back_2", 265, 245},
    {"back_3", 243, 312},
    {"whitecolumn_01", 22, 70},
    {"whitecolumn_02", 19, 70},
    {"whitecolumn_03", 21, 89},
    {"whitecapitel_01", 27, 26},
    {"whitecapitel_02", 36, 16},
    {"whitecapitel_03", 22, 19},
    {"stone_benedicti_01", 22, 12},
    {"large_benedicti_01", 43, 27},
    {"redwall_brick1_01", 28, 13},
    {"redwall_brick2_01", 28, 18},
    {"stone_white_01", 22, 12},
    {"steps_magicstone_01", 24, 25},
    {"steps_wood_01", 24, 25},
    {"stone_granit_01", 22, 12},
    {"orn_01", 22, 12},
    {"orn_02", 22, 12},
    {"orn_03", 22, 12},
    {"orn_04", 14, 12},
    {"orn_05", 22, 8},
    {"orn_06", 22, 10},
    {"orn_07", 22, 10},
    {"orn_08", 22, 10},
    {"orn_09", 22, 10},
    {"plita_benedicti_01", 22, 22},
    {"capitelle_01", 25, 22},
    {"column_01", 22, 19},
    {"column_02", 24, 36},
    {"column_03", 30, 15},
    {"column2_base", 24, 43},
    {"column2_capitel", 23, 50},
    {"wood_old_01", 7, 42},
    {"wood_white_01", 8, 42},
    {"log_01", 9, 42},
    {"fort_log_01", 11, 69},
    {"balka_horiz_01", 83, 14},
    {"pillon_grey_01", 15, 56},
    {"pillon_white_01", 14, 64},
    {"pillon_white_02", 14, 64},
    {"pillon_old_01", 20, 83},
    {"pillon_gold_01", 20, 83},
    {"pillon_gold_02", 20, 83},
    {"pillon_fenest_01", 20, 83},
    {"pillon_01", 8, 42},
    {"pillon_02", 8, 42},
    {"pillon_03", 8, 42},
    {"pillon_04", 8, 42},
    {"balka_01", 42, 7},
    {"balka_02", 42, 7},
    {"balka_03", 42, 7},
    {"balka_04", 42, 7},
    {"planc_old_01", 14, 42},
    {"planc_yell_01", 14, 42},
    {"planc_red_01", 14, 42},
    {"planc_orange_01", 14, 42},
    {"planc_white_01", 14, 42},
    {"skin_wall_01", 45, 43},
    {"skin_wall_tiger_01", 45, 43},
    {"klet_01", 20, 50},
    {"roof_klet_01", 20, 35},
    {"flag_mellee", 26, 34},
    {"flag_beastfight", 26, 34},
    {"flag_archery", 26, 34},
    {"flag_hammerball", 26, 34},
    {"flag_ball_out", 26, 34},
    {"carpet_01", 21, 39},
    {"carpet_02", 21, 39},
    {"carpet_03", 21, 39},
    {"carpet_04", 21, 39},
    {"carpet_05", 21, 39},
    {"fur_01", 30, 42},
    {"fur_02", 25, 35},
    {"fur_03", 30, 40},
    {"fur_04", 30, 40},
    {"window_01", 14, 35},
    {"window_02", 14, 30},
    {"window_03", 14, 25},
    {"window_04", 13, 20},
    {"window_05", 13, 20},
    {"window_06", 14, 41},
    {"window_07", 14, 41},
    {"lavka_01", 23, 10},
    {"chear_01", 13, 21},
    {"throne_01", 25, 28},
    {"chest", 20, 21},
    {"barrel_01", 14, 19},
    {"barrel_02", 20, 20},
    {"pot_01", 11, 23},
    {"pot_small_01", 11, 12},
    {"pot_wood_01", 15, 24},
    {"pot_wood_02", 15, 19},
    {"pot_wood_03", 20, 14},
    {"pot_wood_04", 19, 14},
    {"hook_02", 14, 24},
    {"bag_01", 12, 12},
    {"box_01", 27, 20},
    {"box_02", 26, 26},
    {"box_03", 45, 36},
    {"pacage_01", 26, 26},
    {"pacage_02", 34, 28},
    {"cage_01", 34, 28},
    {"cage_02", 26, 26},
    {"cage_03", 46, 35},
    {"cage_04", 46, 35},
    {"cage_05", 29, 47},
    {"cage_06", 29, 47},
    {"cage_07", 27, 56},
    {"cage_08", 27, 56},
    {"basket_01", 22, 20},
    {"basket_load_01", 30, 50},
    {"basket_load_02", 34, 51},
    {"basket_load_03", 25, 43},
    {"basket_load_04", 22, 35},
    {"stone_load_01", 40, 45},
    {"box", 30, 16},
    {"lamp", 7, 10},
    {"kinovar_01", 20, 24},
    {"kotel_01", 16, 8},
    {"drova_01", 20, 9},
    {"flaget_01", 12, 28},
    {"flaget_large_01", 16, 28},
    {"flaget_low_01", 18, 10},
    {"whitelamp_01", 32, 33},
    {"barrel_explo_small", 9, 13},
    {"barrel_explo_shrapneel", 9, 13},
    {"black", 30, 30},
    {"orange", 30, 30},
};

// The skin families: base, variants, and the size of a variant where the palette has no entry.
struct Family {
    // Without the number: editor_items appends "_01", "_02" and so on, so a base must not carry a
    // suffix of its own.
    const char* base;
    // Both the count and the highest number, as numbering starts at 1: stone_benedicti with 11
    // runs from "_01" to "_11".
    int variants;
    // Read only when the palette has no "_01" entry for the base, as with flag_small, food,
    // worm_armored and worm_armored_front; for the others the palette's size replaces it.
    int w, h;
};

// Bases may begin alike, such as pot and pot_small, because the lookup compares whole names:
// "pot_01" never matches "pot_small_01".
const Family FAMILIES[] = {
    {"flag_small", 4, 12, 20},
    {"food", 4, 10, 10},
    {"bag", 4, 12, 12},
    {"pot", 3, 11, 23},
    {"pot_small", 2, 11, 12},
    {"redwall_brick1", 4, 28, 13},
    {"redwall_brick2", 4, 28, 18},
    {"stone_benedicti", 11, 22, 12},
    {"large_benedicti", 8, 43, 27},
    {"stone_white", 4, 22, 12},
    {"stone_granit", 4, 22, 12},
    {"planc_old", 6, 14, 42},
    {"fort_log", 7, 11, 69},
    {"planc_yell", 7, 14, 42},
    {"planc_red", 2, 14, 42},
    {"planc_orange", 4, 14, 42},
    {"wood_old", 7, 7, 42},
    {"wood_white", 4, 8, 42},
    {"planc_white", 4, 14, 42},
    {"log", 4, 9, 42},
    {"pillon_grey", 3, 15, 56},
    {"pillon_old", 7, 20, 83},
    {"skin_wall", 4, 45, 43},
    {"skin_wall_tiger", 2, 45, 43},
    {"klet", 4, 20, 50},
    {"roof_klet", 4, 20, 35},
    {"plita_benedicti", 7, 22, 22},
    {"worm_armored", 3, 34, 50},
    {"worm_armored_front", 4, 34, 50},
};

// True only for a match at the very beginning, so "whitecolumn_01" does not start with "column".
bool starts(const std::string& s, const char* prefix) {
    // The position 0 keeps rfind from looking any further than the first character, so a later
    // occurrence does not count.
    return s.rfind(prefix, 0) == 0;
}

// True for a match anywhere in the name, which lets one material word catch several names: "log"
// finds both "log_01" and "fort_log_01".
bool has(const std::string& s, const char* piece) {
    return s.find(piece) != std::string::npos;
}

// A number from the name, so that variants of one family differ in grain.
int seed_of(const std::string& name) {
    // The hash depends on nothing but the characters, so a piece keeps its grain from run to run
    // as long as its name stays the same.
    int h = 7;
    for (char c : name) h = h * 31 + c;
    // The mask keeps the low ten bits, which gives a seed from 200 to 1223, above the 90 to 99
    // that bosses_items uses. Names differing by one in the last digit, like "log_01" and
    // "log_02", get neighbouring seeds unless the mask wraps; distinct names may still share one.
    return 200 + (h & 0x3ff);
}

// The art of a piece, by what its name says it is made of.
Shape piece_art(const std::string& n, int w, int h) {
    const int seed = seed_of(n);
    // Width over height, held between 0.2 and 5 for very long pieces: branch_01 at 7 by 60 gives
    // about 0.12 and is raised to 0.2, branch_02 at 48 by 7 gives about 6.9 and is cut to 5. The
    // test on h avoids a division by zero.
    const float stretch = h > 0 ? std::clamp(float(w) / float(h), 0.2f, 5.0f) : 1.0f;
    if (starts(n, "back_")) return cloud(seed);
    if (n == "fadeout" || n == "black") return slab(0x101010, 0x000000, seed, 1, 0.1f);
    if (n == "orange") return slab(0xF08020, 0xA04010, seed, 1, 0.1f);
    if (starts(n, "kolco")) return ring_glow(0xA0A0A8, 0.7f, 0.1f);
    if (starts(n, "ball_stone")) return ball(0x909088, 0x505048, seed, 0.4f);
    if (starts(n, "aerostat")) return ball(0xD04030, 0x702018, seed, 0.2f);
    // Must come before the "flag" test below, since "flaget_01" also starts with "flag" and would
    // turn into cloth.
    if (starts(n, "whitelamp") || starts(n, "flaget") || starts(n, "kinovar") || starts(n, "kotel"))
        return outlined(lantern(0xFFC040), w, h);
    if (starts(n, "window")) return frame_box(0x604020, 0.25f);
    if (starts(n, "barrel")) return outlined(slab(0x8A5A30, 0x402010, seed, stretch), w, h);
    // Stands above the wood test, so "pot_wood_01" is drawn as a round pot and not as a plank.
    if (starts(n, "pot") || starts(n, "bag") || starts(n, "food"))
        return ball(starts(n, "food") ? 0xC06030 : 0xA07048, 0x503018, seed, 0.3f);
    if (starts(n, "worm_armored")) return outlined(shard(0x707868, seed), w, h);
    // Cloth and hides share one slab and differ in colour: "tiger" is asked first, so
    // "skin_wall_tiger_01" is yellowish while plain "skin_wall_01" takes the last colour, as flags
    // and carpets do.
    if (starts(n, "flag") || starts(n, "carpet") || starts(n, "fur") || starts(n, "skin_wall"))
        return slab(has(n, "tiger")    ? 0xD09030
                    : starts(n, "fur") ? 0x806040
                                       : 0xA03040,
                    0x401018, seed, stretch, 0.5f);
    if (starts(n, "cage") || starts(n, "box") || starts(n, "pacage") || starts(n, "chest"))
        return outlined(slab(0x9A6A38, 0x4A2A10, seed, stretch), w, h);
    // Mixes words found anywhere with prefixes, so "steps_wood_01" becomes wood while
    // "steps_magicstone_01" falls through to stone. The colour is again the first word found:
    // "pillon_gold_01" takes the gold tone, and "planc_old_01", with no colour word, the plain
    // brown.
    if (has(n, "wood") || has(n, "planc") || has(n, "log") || has(n, "pillon") || has(n, "balka") ||
        starts(n, "lader") || starts(n, "branch") || has(n, "klet") || starts(n, "lavka") ||
        starts(n, "chear") || starts(n, "throne") || starts(n, "drova") || starts(n, "basket") ||
        starts(n, "dummy") || starts(n, "hook"))
        return slab(has(n, "yell")     ? 0xC8A040
                    : has(n, "red")    ? 0xA04028
                    : has(n, "orange") ? 0xC87030
                    : has(n, "white")  ? 0xD8D0C0
                    : has(n, "grey")   ? 0x909088
                    : has(n, "gold")   ? 0xD0A840
                                       : 0x8A6038,
                    0x3A2410, seed, stretch);
    if (has(n, "brick")) return slab(has(n, "2") ? 0xA04030 : 0xB05038, 0x602018, seed, stretch, 0.4f);
    if (has(n, "dynamite") || has(n, "oilcan") || has(n, "can_load") || has(n, "explo"))
        return outlined(slab(0xB03020, 0x501008, seed, stretch), w, h);
    // Stone: columns, capitals, ornaments, plates, steps and the rest.
    return slab(has(n, "white")    ? 0xD8D8D0
                : has(n, "granit") ? 0x807878
                                   : 0xA8A090,
                0x585048, seed, stretch, 0.45f);
}

} // namespace editor_art

// Builds the list in three passes: pointers, palette pieces, then family variants. A name is kept
// the first time it comes, so earlier passes take precedence. Repeats are dropped only within this
// list: "black", "hook_02" and "worm_armored_front_01" are also made by bosses_items, and
// item_named is the test for such overlaps.
std::vector<Item> editor_items() {
    using namespace editor_art;
    std::vector<Item> v;
    std::vector<std::string> made;
    // Skips a name already made, which lets the family pass count from 1 without doubling the
    // "_01" pieces that the palette pass has added.
    auto add = [&](const std::string& name, int w, int h) {
        if (std::find(made.begin(), made.end(), name) != made.end()) return;
        made.push_back(name);
        v.push_back({name, w, h, piece_art(name, w, h), 1});
    };
    // The tool pointers, tip at the top left like the devices' own.
    const std::pair<const char*, uint32_t> pointers[] = {{"cursor_meshing", 0x60E0A0},
                                                         {"cursor_joining", 0xF0A040},
                                                         {"cursor_routing", 0x60A0FF},
                                                         {"cursor_gerliand", 0xE070FF},
                                                         {"cursor_master", 0xFFE040}};
    for (const auto& [name, colour] : pointers) {
        // Pointers bypass add because their art comes from cursor_arrow and not from piece_art;
        // recording the name by hand still keeps a later piece from repeating it.
        made.push_back(name);
        v.push_back({name, 32, 32, cursor_arrow(colour), 1});
        // The hot spot goes to the corner pixel because the arrow's tip is there; the item must
        // already be in the list, as back() refers to the one just pushed.
        v.back().hot_x = v.back().hot_y = 0;
    }
    for (const Piece& p : PALLET_PIECES) add(p.name, p.w, p.h);
    for (const Family& f : FAMILIES) {
        // The size of the family's palette entry, else the family's own.
        int w = f.w, h = f.h;
        // The palette spells a family's first variant as base plus "_01", so that name is the key
        // to its size: "pot" finds "pot_01" and takes 11 by 23 for all its variants.
        const std::string first = std::string(f.base) + "_01";
        for (const Piece& p : PALLET_PIECES)
            if (first == p.name) w = p.w, h = p.h;
        // With pot's three variants, "pot_01" is dropped by add as already made, and "pot_02" and
        // "pot_03" join the list; flag_small has no palette entry, so all four of its variants are
        // new.
        for (int i = 1; i <= f.variants; ++i) {
            char suffix[16];
            // Two digits with a leading zero, to match the palette's spelling; a plain "_1" would
            // slip past the check for repeats.
            std::snprintf(suffix, sizeof suffix, "_%02d", i);
            add(std::string(f.base) + suffix, w, h);
        }
    }
    return v;
}

// Whether a list of the page already holds an item of that name.
bool item_named(const std::vector<Item>& a, const std::vector<Item>& b, const std::string& name) {
    // Compares the whole name, case included, so "box" does not match "box_01". Size and art play
    // no part, and two empty lists give false.
    auto is = [&](const Item& it) { return it.name == name; };
    return std::any_of(a.begin(), a.end(), is) || std::any_of(b.begin(), b.end(), is);
}
