// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the default machine kind
// "hammer", the hull of every character record that names no kind of its own (the champion, the burned
// town's pilot and survivor), with its glare and three overlays.
#pragma once

std::vector<Item> intro3_items() {
    std::vector<Item> v;
    auto add = [&](const std::string& name, int w, int h, Shape s) {
        v.push_back({name, w, h, std::move(s)});
    };
    const Shape body = hull(0x6A5A48, 0x241C14, 0xC8D8E0);
    v.push_back({"hammer", 48, 36, body, 1, 2, 12});
    add("hammer_gl", 48, 36, glare_of(body));
    add("hammer_over1", 48, 36, ring_glow(0xC8D8E0, 0.62f, 0.1f));
    add("hammer_over2", 48, 36, soft_disc(0xFFE0A0, 0xC8D8E0, 3.0f));
    add("hammer_over3", 48, 36, ring_glow(0xFF6020, 0.8f, 0.06f));
    return v;
}
