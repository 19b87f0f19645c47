// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the menus' art, on the
// shared page. The help cursors "cursor_help_0".."_4" (one per device, gold arrows), the settings slider
// "slider1_free", "_focus", "_click" with its bar "slider1_slider" (hot spot at its left end, so that the
// bar grows to the right as it is stretched), the history page button "button3_*", and the mouse status
// icons "mouse_on" and "mouse_off".
#pragma once

std::vector<Item> menus_items() {
    std::vector<Item> v;
    static const uint32_t help_colors[] = {0xFFD040, 0xFF9040, 0xC0F040, 0x40E0FF, 0xF080FF};
    for (int i = 0; i < 5; ++i) {
        v.push_back({"cursor_help_" + std::to_string(i), 32, 32, cursor_arrow(help_colors[i])});
        v.back().hot_x = v.back().hot_y = 0;
    }
    v.push_back({"slider1_free", 96, 15, button(0xC8B890, 0x8A7A58, 0x5A4A30)});
    v.push_back({"slider1_focus", 96, 15, button(0xE0D0A0, 0x9A8A60, 0xF0D020)});
    v.push_back({"slider1_click", 96, 15, button(0x8A7A58, 0xC8B890, 0xF0D020)});
    v.push_back({"slider1_slider", 96, 15, button(0xE08030, 0xA04010, 0x602008)});
    v.back().hot_x = 0;
    v.push_back({"button3_free", 68, 25, button(0x506080, 0x283040, 0xA0A8C0)});
    v.push_back({"button3_focus", 68, 25, button(0x7088B0, 0x384868, 0xF0D020)});
    v.push_back({"button3_click", 68, 25, button(0x283040, 0x506080, 0xF0D020)});
    v.push_back({"mouse_on", 16, 16, soft_disc(0xC0FFC0, 0x20A020, 1.5f)});
    v.push_back({"mouse_off", 16, 16, soft_disc(0x808080, 0x303030, 1.5f)});
    return v;
}
