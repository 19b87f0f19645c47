// Part of tool_make_media (included by make_media.cpp after the editor's art): the sprites of the lamp
// prefab and of the BONUSES palette's gems, drawn like the editor's other pieces.
#pragma once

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
