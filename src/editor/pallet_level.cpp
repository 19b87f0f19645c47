/*
 * Fills the level palette from two constant tables: an entry gives a sprite, a size and a family
 * number, and the family gives the values its entries have in common. For an entry the builder
 * looks up the family, creates a Body or a Bonus, shapes it, sets layer, meta and sprite name,
 * runs the family's key and value pairs through apply, sets health where the family has one, and
 * adds the result to the palette node. The order counts, because shaping clears the name and one
 * key copies it. No state is carried from one entry to the next.
 */
#include "editor/pallets.h"

#include "actors/bonus.h"
#include "physics/body.h"

#include <cstdint>

namespace {

// The fields a palette entry sets beyond its shape, density, layer, material and health.
enum class Key {
    none,
    m_action,
    m_ambient,
    m_brightness,
    m_dump,
    m_effect_type,
    m_effect_value,
    m_effect_y,
    m_explosive,
    m_explosive_timer,
    m_explosive_type,
    m_fxwidth,
    m_fxwidth_opacity,
    m_glow,
    m_glowcolor,
    m_glowcounter,
    m_itemcode,
    m_opacity,
    m_scores,
    m_sharpness,
    m_spritename_glare, // the entry's own sprite name doubles as its glare
    m_type,
    m_z,
};

// One field to set and its value. The default key is none, so slots a family leaves out do nothing
// in apply, and a field with no pair keeps what it had. A zero that is written out is different:
// family 42 stores 0 in m_effect_y, while family 39 has no such pair and leaves the field alone.
struct KeyValue {
    Key key = Key::none;
    // A double, because a colour such as 2533358005 needs more than the 24 significant bits of a
    // float, which would round it to 2533358080.
    double value = 0;
};

// Entries that share every value but their sprite and size.
struct LevelFamily {
    // Chooses the class that is created. It must be true in a row with m_action, m_itemcode or
    // m_type, since apply casts to Bonus for these; m_scores needs no Bonus, and the plain bodies
    // of families 30 and 31 carry it.
    bool bonus;
    int sides; // -1 a box
    // The two densities are neighbours of the same type, so a swap compiles but gives set_shape
    // something else: family 4 has 70 and 0, family 11 has 0 and 20. Rows that fill both use the
    // same number twice, as family 2 does with 50.
    float density;
    float density2;
    int layer;
    int meta;
    float health; // 0 keeps the constructor's
    // Six slots, all taken in families 23 and 43 to 46; a seventh pair would not compile until the
    // array grows. Pairs run from left to right, so a key given twice would end with its later
    // value.
    KeyValue other[6];
};

// One palette item. The sprite does not identify it: entries 140 and 141 both use flaget_low_01 at
// 18 by 10, but family 45 gives an m_effect_value of 2 and family 46 gives 0.25.
struct LevelEntry {
    const char* sprite;
    int width;
    int height;
    // Position of a row in LEVEL_FAMILIES, 0 to 50, not the entry number in the remark beside that
    // row: fort_log_01 is entry 53 and names family 16. A family inserted in the middle shifts the
    // later ones, so a new one is simplest to add at the end.
    int family;
};

// clang-format off
constexpr LevelFamily LEVEL_FAMILIES[] = {
    {false, 5, 0, 0, 0, 0x1, 0, {{Key::m_brightness, 100000}, {Key::m_glow, 20}, {Key::m_glowcolor, 1694497205}, {Key::m_glowcounter, 999999}}}, // 0
    {false, -1, 0, 0, 0, 0x1, 0, {{Key::m_ambient, 1}, {Key::m_opacity, 0.45}}}, // 1
    {false, 8, 50, 50, 9, 0x1, 0, {{Key::m_sharpness, 3}}}, // 2
    {false, -1, 0, 0, 256, 0x1, 0, {}}, // 3
    {false, -1, 70, 0, 1, 0x4000, 10, {{Key::m_explosive, 3000}, {Key::m_explosive_timer, 2}}}, // 4
    {false, -1, 70, 0, 1, 0x4004, 10, {{Key::m_explosive, 3000}, {Key::m_explosive_timer, 9999}, {Key::m_explosive_type, 113}}}, // 5
    {false, -1, 70, 0, 1, 0x4004, 15, {{Key::m_explosive, 10000}, {Key::m_explosive_timer, 9999}, {Key::m_explosive_type, 113}}}, // 6-7
    {false, 3, 0, 0, 0, 0x1, 0, {}}, // 8
    {false, 6, 1, 1, 3, 0x8000, 0, {}}, // 9
    {false, -1, 30, 30, 3, 0x2, 0, {{Key::m_dump, 5000}}}, // 10
    {false, -1, 0, 0, 0, 0x4, 0, {}}, // 11-12
    {false, -1, 0, 20, 3, 0x2, 0, {{Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}}}, // 13-15
    {false, -1, 0, 0, 0, 0x400, 0, {{Key::m_ambient, 1}, {Key::m_z, 1}}}, // 16-19
    {false, -1, 0, 70, 3, 0x1, 0, {{Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}}}, // 20-31, 33-44
    {false, -1, 0, 30, 3, 0x2, 0, {{Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}}}, // 32, 50-52, 54-57, 62-69, 100-102
    {false, -1, 0, 70, 3, 0x1, 0, {}}, // 45-49
    {false, -1, 0, 30, 3, 0x2, 0, {{Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}, {Key::m_sharpness, 3}}}, // 53
    {false, -1, 0, 30, 3, 0x2, 0, {{Key::m_fxwidth, 3}, {Key::m_fxwidth_opacity, 0.65}}}, // 58-61
    {false, -1, 0, 20, 3, 0x2, 0, {}}, // 70-74
    {false, -1, 0, 15, 3, 0x2, 0, {}}, // 75-78
    {false, -1, 0, 30, 3, 0x2, 0, {}}, // 79-83
    {false, -1, 0, 30, 3, 0x2, 0, {{Key::m_fxwidth, 1}, {Key::m_fxwidth_opacity, 0.5}}}, // 84-88, 93-99
    {false, -1, 0, 30, 3, 0x2, 0, {{Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.5}}}, // 89-92
    {true, -1, 0, 80, 3, 0x2, 0, {{Key::m_brightness, 200}, {Key::m_glow, 150}, {Key::m_glowcolor, 2533358005}, {Key::m_glowcounter, 999999}, {Key::m_itemcode, 1}, {Key::m_scores, 30}}}, // 103
    {false, -1, 0, 40, 3, 0x2002, 10, {}}, // 104-105
    {false, -1, 0, 30, 3, 0x2001, 10, {}}, // 106-107
    {false, -1, 0, 30, 3, 0x2002, 10, {}}, // 108-111
    {false, -1, 0, 70, 3, 0x4, 0, {}}, // 112
    {false, 6, 0, 30, 3, 0x2080, 0, {}}, // 113
    {false, -1, 0, 50, 3, 0x42002, 20, {}}, // 114-116
    {false, -1, 50, 50, 3, 0x42002, 5, {{Key::m_scores, 30}}}, // 117
    {false, -1, 50, 50, 3, 0x42002, 5, {{Key::m_scores, 50}}}, // 118
    {false, -1, 0, 50, 3, 0x2002, 10, {}}, // 119-120
    {false, -1, 0, 50, 3, 0x2002, 10, {{Key::m_fxwidth, 1}, {Key::m_fxwidth_opacity, 0.3}}}, // 121-122
    {false, -1, 0, 50, 3, 0x2004, 30, {{Key::m_fxwidth, 1}, {Key::m_fxwidth_opacity, 0.65}}}, // 123-126
    {false, -1, 0, 30, 3, 0x42002, 0, {}}, // 127
    {false, -1, 20, 20, 3, 0x20002, 20, {}}, // 128-131
    {false, -1, 50, 50, 3, 0x1, 0, {}}, // 132
    {true, -1, 0, 40, 3, 0x2, 0, {{Key::m_itemcode, 3}, {Key::m_scores, 5}}}, // 133
    {false, -1, 30, 30, 3, 0x2, 0, {{Key::m_effect_type, 4}, {Key::m_effect_value, 1}}}, // 134
    {false, -1, 80, 80, 3, 0x4, 0, {{Key::m_effect_type, 10}, {Key::m_effect_value, 1}, {Key::m_effect_y, -16}}}, // 135
    {false, -1, 0, 60, 3, 0x4, 0, {{Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}}}, // 136
    {false, -1, 0, 30, 3, 0x2, 0, {{Key::m_effect_type, 3}, {Key::m_effect_value, 1}, {Key::m_effect_y, 0}, {Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}}}, // 137
    {false, -1, 0, 30, 3, 0x4, 0, {{Key::m_effect_type, 3}, {Key::m_effect_value, 2}, {Key::m_effect_y, -17}, {Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}, {Key::m_spritename_glare, 1}}}, // 138
    {false, -1, 0, 40, 3, 0x4, 0, {{Key::m_effect_type, 3}, {Key::m_effect_value, 3}, {Key::m_effect_y, -17}, {Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}, {Key::m_spritename_glare, 1}}}, // 139
    {false, -1, 0, 40, 3, 0x4, 0, {{Key::m_effect_type, 3}, {Key::m_effect_value, 2}, {Key::m_effect_y, -5}, {Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}, {Key::m_spritename_glare, 1}}}, // 140
    {false, -1, 0, 40, 3, 0x4, 0, {{Key::m_effect_type, 3}, {Key::m_effect_value, 0.25}, {Key::m_effect_y, -4}, {Key::m_fxwidth, 2}, {Key::m_fxwidth_opacity, 0.65}, {Key::m_spritename_glare, 1}}}, // 141
    {false, -1, 0, 60, 3, 0x4, 0, {{Key::m_effect_type, 3}, {Key::m_effect_value, 2}, {Key::m_effect_y, -5}}}, // 142
    {true, -1, 0, 40, 3, 0x2, 0, {{Key::m_action, 3}, {Key::m_itemcode, 109}, {Key::m_type, 4}}}, // 143-144
    {false, -1, 0, 0, 3, 0x1, 0, {}}, // 145
    {false, -1, 0, 0, 3, 0x1, 0, {{Key::m_ambient, 1}}}, // 146
};

// The static_assert below ties the number of rows to LEVEL_PALLET_SIZE, so a new row also means
// raising 147 in pallets.h. It checks the count and nothing else: order and family numbers are
// kept right by hand.
constexpr LevelEntry LEVEL_ENTRIES[] = {
    {"", 20, 20, 0}, // 0
    {"fadeout", 126, 126, 1}, // 1
    {"ball_stone", 18, 18, 2}, // 2
    {"", 100, 50, 3}, // 3
    {"dynamite_s", 4, 13, 4}, // 4
    {"oilcan_01", 17, 25, 5}, // 5
    {"can_load_01", 37, 52, 6}, // 6
    {"can_load_02", 37, 52, 6}, // 7
    {"", 15, 15, 7}, // 8
    {"aerostat_big", 60, 60, 8}, // 9
    {"dummy_wood", 32, 52, 9}, // 10
    {"kolco_s", 15, 15, 10}, // 11
    {"kolco_l", 19, 19, 10}, // 12
    {"branch_01", 7, 60, 11}, // 13
    {"branch_02", 48, 7, 11}, // 14
    {"lader_01", 14, 70, 11}, // 15
    {"back_4", 256, 256, 12}, // 16
    {"back_1", 256, 256, 12}, // 17
    {"back_2", 265, 245, 12}, // 18
    {"back_3", 243, 312, 12}, // 19
    {"whitecolumn_01", 22, 70, 13}, // 20
    {"whitecolumn_02", 19, 70, 13}, // 21
    {"whitecolumn_03", 21, 89, 13}, // 22
    {"whitecapitel_01", 27, 26, 13}, // 23
    {"whitecapitel_02", 36, 16, 13}, // 24
    {"whitecapitel_03", 22, 19, 13}, // 25
    {"stone_benedicti_01", 22, 12, 13}, // 26
    {"large_benedicti_01", 43, 27, 13}, // 27
    {"redwall_brick1_01", 28, 13, 13}, // 28
    {"redwall_brick2_01", 28, 18, 13}, // 29
    {"stone_white_01", 22, 12, 13}, // 30
    {"steps_magicstone_01", 24, 25, 13}, // 31
    {"steps_wood_01", 24, 25, 14}, // 32
    {"stone_granit_01", 22, 12, 13}, // 33
    {"orn_01", 22, 12, 13}, // 34
    {"orn_02", 22, 12, 13}, // 35
    {"orn_03", 22, 12, 13}, // 36
    {"orn_04", 14, 12, 13}, // 37
    {"orn_05", 22, 8, 13}, // 38
    {"orn_06", 22, 10, 13}, // 39
    {"orn_07", 22, 10, 13}, // 40
    {"orn_08", 22, 10, 13}, // 41
    {"orn_09", 22, 10, 13}, // 42
    {"plita_benedicti_01", 22, 22, 13}, // 43
    {"capitelle_01", 25, 22, 13}, // 44
    {"column_01", 22, 19, 15}, // 45
    {"column_02", 24, 36, 15}, // 46
    {"column_03", 30, 15, 15}, // 47
    {"column2_base", 24, 43, 15}, // 48
    {"column2_capitel", 23, 50, 15}, // 49
    {"wood_old_01", 7, 42, 14}, // 50
    {"wood_white_01", 8, 42, 14}, // 51
    {"log_01", 9, 42, 14}, // 52
    {"fort_log_01", 11, 69, 16}, // 53
    {"balka_horiz_01", 83, 14, 14}, // 54
    {"pillon_grey_01", 15, 56, 14}, // 55
    {"pillon_white_01", 14, 64, 14}, // 56
    {"pillon_white_02", 14, 64, 14}, // 57
    {"pillon_old_01", 20, 83, 17}, // 58
    {"pillon_gold_01", 20, 83, 17}, // 59
    {"pillon_gold_02", 20, 83, 17}, // 60
    {"pillon_fenest_01", 20, 83, 17}, // 61
    {"pillon_01", 8, 42, 14}, // 62
    {"pillon_02", 8, 42, 14}, // 63
    {"pillon_03", 8, 42, 14}, // 64
    {"pillon_04", 8, 42, 14}, // 65
    {"balka_01", 42, 7, 14}, // 66
    {"balka_02", 42, 7, 14}, // 67
    {"balka_03", 42, 7, 14}, // 68
    {"balka_04", 42, 7, 14}, // 69
    {"planc_old_01", 14, 42, 18}, // 70
    {"planc_yell_01", 14, 42, 18}, // 71
    {"planc_red_01", 14, 42, 18}, // 72
    {"planc_orange_01", 14, 42, 18}, // 73
    {"planc_white_01", 14, 42, 18}, // 74
    {"skin_wall_01", 45, 43, 19}, // 75
    {"skin_wall_tiger_01", 45, 43, 19}, // 76
    {"klet_01", 20, 50, 19}, // 77
    {"roof_klet_01", 20, 35, 19}, // 78
    {"flag_mellee", 26, 34, 20}, // 79
    {"flag_beastfight", 26, 34, 20}, // 80
    {"flag_archery", 26, 34, 20}, // 81
    {"flag_hammerball", 26, 34, 20}, // 82
    {"flag_ball_out", 26, 34, 20}, // 83
    {"carpet_01", 21, 39, 21}, // 84
    {"carpet_02", 21, 39, 21}, // 85
    {"carpet_03", 21, 39, 21}, // 86
    {"carpet_04", 21, 39, 21}, // 87
    {"carpet_05", 21, 39, 21}, // 88
    {"fur_01", 30, 42, 22}, // 89
    {"fur_02", 25, 35, 22}, // 90
    {"fur_03", 30, 40, 22}, // 91
    {"fur_04", 30, 40, 22}, // 92
    {"window_01", 14, 35, 21}, // 93
    {"window_02", 14, 30, 21}, // 94
    {"window_03", 14, 25, 21}, // 95
    {"window_04", 13, 20, 21}, // 96
    {"window_05", 13, 20, 21}, // 97
    {"window_06", 14, 41, 21}, // 98
    {"window_07", 14, 41, 21}, // 99
    {"lavka_01", 23, 10, 14}, // 100
    {"chear_01", 13, 21, 14}, // 101
    {"throne_01", 25, 28, 14}, // 102
    {"chest", 20, 21, 23}, // 103
    {"barrel_01", 14, 19, 24}, // 104
    {"barrel_02", 20, 20, 24}, // 105
    {"pot_01", 11, 23, 25}, // 106
    {"pot_small_01", 11, 12, 25}, // 107
    {"pot_wood_01", 15, 24, 26}, // 108
    {"pot_wood_02", 15, 19, 26}, // 109
    {"pot_wood_03", 20, 14, 26}, // 110
    {"pot_wood_04", 19, 14, 26}, // 111
    {"hook_02", 14, 24, 27}, // 112
    {"bag_01", 12, 12, 28}, // 113
    {"box_01", 27, 20, 29}, // 114
    {"box_02", 26, 26, 29}, // 115
    {"box_03", 45, 36, 29}, // 116
    {"pacage_01", 26, 26, 30}, // 117
    {"pacage_02", 34, 28, 31}, // 118
    {"cage_01", 34, 28, 32}, // 119
    {"cage_02", 26, 26, 32}, // 120
    {"cage_03", 46, 35, 33}, // 121
    {"cage_04", 46, 35, 33}, // 122
    {"cage_05", 29, 47, 34}, // 123
    {"cage_06", 29, 47, 34}, // 124
    {"cage_07", 27, 56, 34}, // 125
    {"cage_08", 27, 56, 34}, // 126
    {"basket_01", 22, 20, 35}, // 127
    {"basket_load_01", 30, 50, 36}, // 128
    {"basket_load_02", 34, 51, 36}, // 129
    {"basket_load_03", 25, 43, 36}, // 130
    {"basket_load_04", 22, 35, 36}, // 131
    {"stone_load_01", 40, 45, 37}, // 132
    {"box", 30, 16, 38}, // 133
    {"lamp", 7, 10, 39}, // 134
    {"kinovar_01", 20, 24, 40}, // 135
    {"kotel_01", 16, 8, 41}, // 136
    {"drova_01", 20, 9, 42}, // 137
    {"flaget_01", 12, 28, 43}, // 138
    {"flaget_large_01", 16, 28, 44}, // 139
    {"flaget_low_01", 18, 10, 45}, // 140
    {"flaget_low_01", 18, 10, 46}, // 141
    {"whitelamp_01", 32, 33, 47}, // 142
    {"barrel_explo_small", 9, 13, 48}, // 143
    {"barrel_explo_shrapneel", 9, 13, 48}, // 144
    {"black", 30, 30, 49}, // 145
    {"orange", 30, 30, 50}, // 146
};
// clang-format on

static_assert(sizeof(LEVEL_ENTRIES) / sizeof(LEVEL_ENTRIES[0]) == LEVEL_PALLET_SIZE);

// Writes one pair into the body, which must already have its sprite name and must be a Bonus for
// the three keys that cast to it. The switch has no default, so a compiler that warns about enum
// switches can point out a key without a case.
void apply(Body* b, const KeyValue& kv) {
    // The whole numbers stored through f survive the narrowing: the largest is 999999, and a float
    // is exact for integers up to 16777216.
    const float f = float(kv.value);
    const int i = int(kv.value);
    switch (kv.key) {
    case Key::none:
        break;
    case Key::m_action:
        // The downcast has no run-time check. It holds because the row with this key, family 48,
        // has bonus set, so the builder created a Bonus.
        static_cast<Bonus*>(b)->m_action = i;
        break;
    case Key::m_ambient:
        b->m_ambient = f;
        break;
    case Key::m_brightness:
        b->m_brightness = f;
        break;
    case Key::m_dump:
        b->m_dump = f;
        break;
    case Key::m_effect_type:
        b->m_effect_type = i;
        break;
    case Key::m_effect_value:
        // Stored from f, since family 46 uses 0.25, which an int would cut to 0.
        b->m_effect_value = f;
        break;
    case Key::m_effect_y:
        b->m_effect_y = f;
        break;
    case Key::m_explosive:
        b->m_explosive = f;
        break;
    case Key::m_explosive_timer:
        b->m_explosive_timer = f;
        break;
    case Key::m_explosive_type:
        b->m_explosive_type = i;
        break;
    case Key::m_fxwidth:
        b->m_fxwidth = f;
        break;
    case Key::m_fxwidth_opacity:
        b->m_fxwidth_opacity = f;
        break;
    case Key::m_glow:
        b->m_glow = f;
        break;
    case Key::m_glowcolor:
        // Passes through uint32_t so that a colour above 2147483647 keeps its 32 bits in a signed
        // field: 2533358005 becomes -1761609291, the same bit pattern.
        b->m_glowcolor = int(uint32_t(kv.value));
        break;
    case Key::m_glowcounter:
        b->m_glowcounter = f;
        break;
    case Key::m_itemcode:
        static_cast<Bonus*>(b)->m_itemcode = i;
        break;
    case Key::m_opacity:
        b->m_opacity = f;
        break;
    case Key::m_scores:
        b->m_scores = i;
        break;
    case Key::m_sharpness:
        b->m_sharpness = f;
        break;
    case Key::m_spritename_glare:
        // The pair's value is not read; the 1 in the table just fills the slot. With flaget_01
        // both names end up as flaget_01, but if this ran before the builder set the name, the
        // glare would copy an empty one.
        b->m_spritename_glare = b->m_spritename;
        break;
    case Key::m_type:
        static_cast<Bonus*>(b)->m_type = i;
        break;
    case Key::m_z:
        b->m_z = f;
        break;
    }
}

} // namespace

// Adds one prototype per entry, in table order. Nothing here clears the node first, so a second
// call on the same one would add a second set.
void build_pallet_level(Node& pallet) {
    for (const LevelEntry& e : LEVEL_ENTRIES) {
        const LevelFamily& fam = LEVEL_FAMILIES[e.family];
        // Both arms meet as Body*, so the rest of the loop treats the two kinds alike and apply
        // relies on the row for the real class. Four entries become a Bonus: 103, 133, 143 and
        // 144.
        Body* b = fam.bonus ? new Bonus() : new Body();
        b->set_shape(0, 0, float(e.width), float(e.height), fam.density, fam.density2, fam.sides);
        b->m_layer = fam.layer;
        b->m_meta = fam.meta;
        // After the shape, which empties the name; the glare key copies it.
        b->m_spritename = e.sprite;
        for (const KeyValue& kv : fam.other) apply(b, kv);
        // Zero skips the call and does not mean zero health: basket_01 in family 35 keeps the
        // constructor's value, while box_01 in family 29 gets 20.
        if (fam.health > 0) b->set_max_health(fam.health);
        pallet.add(b, 0);
    }
}
