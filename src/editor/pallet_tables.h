// The sprite-drawn entries of the BUILDS and ROCKS palettes with the sizes of their shapes. The media
// tool draws each sprite at that size, so a table of its own keeps the palettes and the art in step.
#pragma once

// One item of the BUILDS palette, read by build_pallet_builds: the size goes into the shape, the
// family brings the values several items share, and the animation or else the sprite gives the
// look. Row position is palette position, and the 137 rows match BUILDS_PALLET_SIZE in pallets.h,
// so the two change together. The constexpr tables in this header have internal linkage, so
// several source files can include it without duplicate definitions at link time.
struct BuildsEntry {
    // Null in the one row that has an animation, number 67, so code that walks the table must test
    // it before using it as a string. The builder looks at animation first and then leaves this
    // unread.
    const char* sprite;
    // The size before any scale from the family: roundot_circ is shaped at 100 by 100, and family
    // 4 then sets both scales to 2 on the body without touching these numbers.
    int width;
    int height;
    // Row of BUILDS_FAMILIES in pallet_builds.cpp, 0 to 32. That table is private to its source
    // file, so nothing in this header ties the number to it, and whoever reorders the families
    // there must renumber here. The stucco rows 68 to 72 share 24, for instance, and so get the
    // same densities, layer and meta.
    int family;
    // The default lets a row stop after four values and still hold null, which the builder takes
    // as the sign to use the sprite. Row 67 gives s90 instead, so m_animationname is set and
    // m_spritename stays as set_shape left it.
    const char* animation = nullptr; // in place of a sprite
};

// clang-format off
constexpr BuildsEntry BUILDS_ENTRIES[] = {
    {"visit_lable", 619, 619, 0}, // 0
    {"visit_lable_02", 333, 331, 0}, // 1
    {"hall_shadow", 554, 392, 1}, // 2
    {"opora", 85, 87, 2}, // 3
    {"roundot", 150, 150, 2}, // 4
    {"roundot_shadow", 143, 67, 3}, // 5
    {"roundot_circ", 100, 100, 4}, // 6
    {"back_aria_01", 320, 256, 5}, // 7
    {"back_aria_02", 243, 352, 5}, // 8
    {"back_aria_03", 237, 313, 5}, // 9
    {"hole_01", 108, 101, 5}, // 10
    {"offside_01", 100, 55, 6}, // 11
    {"offside_02", 100, 34, 6}, // 12
    {"prolet_metall_01", 84, 45, 7}, // 13
    {"prolet_metall_02", 84, 45, 7}, // 14
    {"prolet_metall_03", 84, 45, 7}, // 15
    {"low_side_02", 430, 106, 8}, // 16
    {"cabin_m", 43, 49, 9}, // 17
    {"rem_rotor_01", 47, 64, 9}, // 18
    {"rem_rotor_02", 22, 40, 9}, // 19
    {"rem_rotor_03", 22, 40, 10}, // 20
    {"rem_rotor_04", 22, 40, 10}, // 21
    {"freeza", 80, 80, 11}, // 22
    {"energy_ball", 74, 74, 12}, // 23
    {"brown", 32, 32, 13}, // 24
    {"black", 30, 30, 13}, // 25
    {"orange", 30, 30, 13}, // 26
    {"profile", 360, 386, 13}, // 27
    {"decor_strip_01", 385, 30, 13}, // 28
    {"decor_strip_02", 385, 30, 13}, // 29
    {"decor_strip_03", 200, 50, 13}, // 30
    {"decor_strip_04", 190, 20, 13}, // 31
    {"decor_strip_05", 8, 370, 13}, // 32
    {"arc_stone_01", 156, 181, 14}, // 33
    {"stone_wall_diag_01", 197, 191, 14}, // 34
    {"blackwall_01", 251, 114, 14}, // 35
    {"blackwall_02", 251, 56, 14}, // 36
    {"blackwall_03", 365, 206, 14}, // 37
    {"blackwall_04", 365, 118, 14}, // 38
    {"colonada_01", 68, 253, 15}, // 39
    {"back_wood_bright", 126, 81, 16}, // 40
    {"pillon_bright", 20, 90, 17}, // 41
    {"helpwall_01", 273, 362, 18}, // 42
    {"helpwall_02", 133, 370, 18}, // 43
    {"helpwall_03", 179, 119, 18}, // 44
    {"whitewall_01", 130, 369, 19}, // 45
    {"whitewall_02", 145, 389, 19}, // 46
    {"whitewall_03", 145, 389, 19}, // 47
    {"whitewall_04", 108, 142, 19}, // 48
    {"whitewall_05", 111, 149, 19}, // 49
    {"whitewall_06", 111, 149, 19}, // 50
    {"redwall_01", 120, 292, 20}, // 51
    {"redwall_02", 120, 244, 20}, // 52
    {"redwall_03", 120, 181, 20}, // 53
    {"redwall_04", 120, 42, 20}, // 54
    {"redwall_05", 120, 32, 20}, // 55
    {"redwall_06", 120, 68, 20}, // 56
    {"redwall_07", 120, 62, 20}, // 57
    {"redwall_08", 261, 186, 20}, // 58
    {"pipe_U", 76, 45, 21}, // 59
    {"pipe_J_01", 57, 52, 21}, // 60
    {"pipe_J_02", 57, 52, 21}, // 61
    {"pipe_I", 26, 63, 21}, // 62
    {"pipe_X", 63, 63, 21}, // 63
    {"pipe_can_01", 41, 70, 21}, // 64
    {"logo_optio", 136, 25, 22}, // 65
    {"logo_mode", 125, 21, 22}, // 66
    {nullptr, 24, 32, 23, "s90"}, // 67: drawn from an animation
    {"stucco_wall_full", 126, 285, 24}, // 68
    {"stucco_wall_01", 126, 128, 24}, // 69
    {"stucco_wall_02", 126, 104, 24}, // 70
    {"stucco_arc_01", 126, 152, 24}, // 71
    {"stucco_arc_01_back", 126, 75, 24}, // 72
    {"slavecage_01", 81, 67, 25}, // 73
    {"slavecage_02", 80, 103, 25}, // 74
    {"prolet_wood_1", 83, 77, 26}, // 75
    {"prolet_wood_2", 83, 74, 26}, // 76
    {"front_wood_01", 85, 95, 26}, // 77
    {"karkas_wood_01", 85, 67, 26}, // 78
    {"karkas_wood_02", 99, 61, 26}, // 79
    {"wall_wood_1", 82, 42, 27}, // 80
    {"wall_wood_2", 82, 42, 27}, // 81
    {"wall_wood_3", 82, 42, 27}, // 82
    {"wall_wood_4", 82, 42, 27}, // 83
    {"wall_wood_5", 82, 42, 27}, // 84
    {"wall_wood_6", 82, 42, 27}, // 85
    {"wall_wood_7", 82, 42, 27}, // 86
    {"wall_wood_8", 82, 42, 27}, // 87
    {"wall_wood_9", 82, 42, 27}, // 88
    {"wall_wood_10", 82, 42, 27}, // 89
    {"wall_wood_11", 82, 42, 27}, // 90
    {"wall_wood_12", 82, 42, 27}, // 91
    {"wall_wood_13", 89, 42, 27}, // 92
    {"wall_wood_14", 89, 42, 27}, // 93
    {"wall_wood_15", 82, 42, 27}, // 94
    {"const_wood_1", 83, 44, 28}, // 95
    {"const_wood_2", 44, 44, 28}, // 96
    {"const_wood_3", 82, 44, 28}, // 97
    {"const_wood_4", 83, 56, 28}, // 98
    {"const_wood_5", 84, 29, 28}, // 99
    {"const_wood_6", 42, 29, 28}, // 100
    {"const_wood_7", 84, 30, 28}, // 101
    {"const_wood_8", 94, 20, 28}, // 102
    {"const_wood_9", 90, 32, 28}, // 103
    {"drapirovka_1", 40, 40, 29}, // 104
    {"drapirovka_2", 40, 28, 29}, // 105
    {"drapirovka_3", 40, 28, 29}, // 106
    {"drapirovka_4", 48, 72, 29}, // 107
    {"parapet_01", 127, 21, 29}, // 108
    {"back_wall_01", 126, 82, 30}, // 109
    {"back_wall_02", 126, 82, 30}, // 110
    {"back_wall_03", 126, 82, 30}, // 111
    {"back_wall_04", 126, 82, 30}, // 112
    {"back_wall_05", 126, 164, 30}, // 113
    {"back_wall_06", 178, 101, 30}, // 114
    {"back_wall_07", 89, 101, 30}, // 115
    {"wall_stone_01", 98, 76, 31}, // 116
    {"wall_stone_02", 98, 76, 31}, // 117
    {"wall_stone_03", 98, 118, 31}, // 118
    {"wall_stone_03_01", 98, 118, 31}, // 119
    {"wall_stone_04", 98, 76, 31}, // 120
    {"wall_stone_05", 98, 76, 31}, // 121
    {"wall_stone_05_01", 98, 76, 31}, // 122
    {"wall_stone_06", 98, 86, 31}, // 123
    {"wall_stone_07", 98, 76, 31}, // 124
    {"wall_stone_08", 98, 347, 31}, // 125
    {"wall_stone_09", 98, 193, 31}, // 126
    {"wall_stone_10", 98, 271, 31}, // 127
    {"wall_stone_11", 98, 237, 31}, // 128
    {"wall_stone_12", 98, 86, 31}, // 129
    {"wall_stone_13", 98, 323, 31}, // 130
    {"wall_stone_14", 98, 176, 31}, // 131
    {"row_stone_01", 263, 65, 32}, // 132
    {"row_stone_02", 264, 38, 32}, // 133
    {"row_stone_03", 88, 34, 32}, // 134
    {"row_stone_04", 220, 54, 32}, // 135
    {"row_stone_05", 69, 216, 32}, // 136
};
// clang-format on

struct SpriteRock {
    // Set in every row below, unlike BuildsEntry::sprite. Similar names are separate pictures:
    // sand2_1 is 510 by 154, sand_1 is 40 by 28.
    const char* sprite;
    int width;
    int height;
    // Given per rock, as these rows have no family number: the nine large pieces use 0 and the
    // eight small sand pieces use 3.
    int layer;
};

// These 17 rows and the 45 names in ROCK_FILES make up the 62 of ROCKS_PALLET_SIZE, with rock1 at
// index 17 as the first one from a file. A row added here moves the file rocks one place on and
// calls for a larger count in pallets.h.
constexpr SpriteRock SPRITE_ROCKS[] = {
    {"greyrock_01", 146, 261, 0}, {"greyrock_02", 170, 256, 0}, {"greyrock_03", 158, 273, 0},
    {"greyrock_04", 161, 240, 0}, {"greyrock_05", 167, 239, 0}, {"greyrock_06", 160, 234, 0},
    {"sand2_1", 510, 154, 0},     {"sand2_2", 510, 162, 0},     {"sand2_3", 510, 161, 0},
    {"sand_1", 40, 28, 3},        {"sand_2", 40, 28, 3},        {"sand_3", 40, 28, 3},
    {"sand_4", 40, 28, 3},        {"sand_5", 40, 28, 3},        {"sand_6", 40, 28, 3},
    {"sand_7", 40, 28, 3},        {"sand_8", 40, 28, 3},
};
