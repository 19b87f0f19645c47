// Part of tool_make_media (included by make_media.cpp after the HUD's art): the player's panel and the
// shop: the ring, dial, scale, needle, pin, frame, the odometer wheels' roll animations z90 .. z89, the
// action labels with their swap animation, the last blow's bar, the hotkey plate; the shop's chest,
// shopkeeper, sign and frame.
#pragma once

// A brass instrument ring with a dark inside and rivets.
Shape panel_ring() {
    return [](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        const float rivet = smooth(0.9f, 0.97f, std::cos(a * 12)) * smooth(0.08f, 0.0f, std::fabs(d - 0.9f));
        Rgba c = mix(gilt(u, v, 0.6f, 61), rgb(0x2A1A0C), smooth(0.82f, 0.78f, d));
        c = mix(c, rgb(0xFFF0C0), rivet);
        return with_alpha(c, smooth(1.0f, 0.97f, d) * smooth(0.55f, 0.6f, d));
    };
}

// The pressure dial: a pale face with a red sector toward the low end and ticks.
Shape panel_dial() {
    return [](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        const float tick =
            smooth(0.9f, 0.97f, std::cos(a * 20)) * smooth(0.7f, 0.75f, d) * (v < 0.1f ? 1.f : 0.f);
        Rgba c = mix(rgb(0xF0E6C8), rgb(0xB8A880), d);
        if (v < 0.1f && u < -0.2f) c = mix(c, rgb(0xC02018), 0.6f * smooth(0.6f, 0.7f, d));
        c = mix(c, rgb(0x201810), tick);
        c = mix(c, rgb(0x5A3A18), smooth(0.9f, 0.96f, d));
        return with_alpha(c, smooth(1.0f, 0.97f, d));
    };
}

// The curved scale behind the dial.
Shape panel_scale() {
    return [](float u, float v, int) {
        const float d = std::sqrt(u * u + (v + 0.8f) * (v + 0.8f));
        const float band = smooth(1.0f, 1.05f, d) * smooth(1.6f, 1.55f, d);
        const float a = std::atan2(v + 0.8f, u);
        const float tick = smooth(0.8f, 0.95f, std::cos(a * 30));
        return with_alpha(mix(rgb(0x8A6A3C), rgb(0xFFF0C0), tick), band * 0.9f);
    };
}

// A thin needle pointing right.
Shape panel_needle() {
    return [](float u, float v, int) {
        const float w = 0.6f * (1 - 0.5f * (u + 1));
        const float a = smooth(w, w * 0.6f, std::fabs(v));
        return with_alpha(mix(rgb(0x101010), rgb(0xC02018), smooth(0.0f, 0.8f, u)), a);
    };
}

Shape panel_pin(bool on) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        Rgba c = on ? mix(rgb(0xFFE060), rgb(0xFF3010), d) : mix(rgb(0x806040), rgb(0x302010), d);
        return with_alpha(c, smooth(1.0f, 0.85f, d));
    };
}

// The yellow frame's twin over the top of the ring.
Shape panel_frame() {
    return [](float u, float v, int) {
        const float edge = std::max(std::fabs(u), std::fabs(v));
        const float a = smooth(1.0f, 0.92f, edge) * smooth(0.7f, 0.78f, edge);
        return with_alpha(gilt(u, v, 0.4f, 63), a);
    };
}

// A wheel rolling from digit `from` to digit `to` over the frames: the digits slide up.
Shape wheel_roll(int from, int to, int frames) {
    const Shape a = digit(from), b = digit(to);
    return [=](float u, float v, int frame) {
        const float t = float(frame) / float(frames - 1);
        const float shift = 2.2f * t;
        Rgba c = rgb(0x1A120A);
        const Rgba da = a(u * 1.4f, (v + shift) * 1.2f, 0);
        const Rgba db = b(u * 1.4f, (v + shift - 2.2f) * 1.2f, 0);
        c = over(da, c);
        c = over(db, c);
        return with_alpha(c, smooth(1.0f, 0.9f, std::fabs(u)));
    };
}

// A label plaque; `stripes` marks the action so each reads apart.
Shape label_plaque(uint32_t colour, int stripes) {
    return [=](float u, float v, int) {
        const float d = std::max(std::fabs(u), std::fabs(v) * 1.8f);
        Rgba c = mix(rgb(colour), rgb(0x2A1A0C), smooth(0.8f, 1.0f, d));
        for (int i = 0; i < stripes; ++i) {
            const float x = -0.5f + float(i) / float(std::max(stripes - 1, 1));
            const float s = smooth(0.07f, 0.03f, std::fabs(u - (stripes == 1 ? 0.0f : x))) *
                            smooth(0.3f, 0.2f, std::fabs(v));
            c = mix(c, rgb(0xFFF0C0), s);
        }
        return with_alpha(c, smooth(1.0f, 0.95f, d));
    };
}

// The plaque's turn as the label changes.
Shape label_swap(int frames) {
    return [=](float u, float v, int frame) {
        const float squeeze = std::max(0.05f, std::fabs(std::cos(float(frame) / float(frames) * 3.14159f)));
        const float x = u / squeeze;
        const float d = std::max(std::fabs(x), std::fabs(v) * 1.8f);
        return with_alpha(mix(rgb(0xB89050), rgb(0x2A1A0C), smooth(0.8f, 1.0f, d)), smooth(1.0f, 0.95f, d));
    };
}

// The shop's chest: a wooden box with iron bands and a gold lock.
Shape chest() {
    return [](float u, float v, int) {
        const float body = std::max(std::fabs(u), std::fabs(v + 0.1f) * 1.3f);
        Rgba c = mix(rgb(0x7A4A20), rgb(0x3A2010), 0.5f + 0.5f * v);
        const float band =
            smooth(0.08f, 0.04f, std::fabs(std::fabs(u) - 0.6f)) + smooth(0.06f, 0.03f, std::fabs(v + 0.15f));
        c = mix(c, rgb(0x505058), std::min(1.0f, band));
        const float lock = smooth(0.14f, 0.1f, std::sqrt(u * u + (v - 0.05f) * (v - 0.05f)));
        c = mix(c, rgb(0xF0C040), lock);
        return with_alpha(c, smooth(0.95f, 0.9f, body));
    };
}

// The shopkeeper: a round face under a hat.
Shape shopkeeper() {
    return [](float u, float v, int) {
        const float head = std::sqrt(u * u + (v - 0.1f) * (v - 0.1f));
        const float hat = std::max(std::fabs(u) * 0.8f, std::fabs(v + 0.55f) * 3);
        Rgba c = {0, 0, 0, 0};
        if (head < 0.55f) {
            c = mix(rgb(0xE0B090), rgb(0x9A6040), head / 0.55f);
            const float eyes =
                smooth(0.07f, 0.04f,
                       std::sqrt((std::fabs(u) - 0.2f) * (std::fabs(u) - 0.2f) + (v - 0.0f) * (v - 0.0f)));
            c = mix(c, rgb(0x201008), eyes);
            const float beard = smooth(0.2f, 0.4f, v) * smooth(0.55f, 0.45f, head);
            c = mix(c, rgb(0x503020), beard);
        }
        if (hat < 1) c = mix(rgb(0x802020), rgb(0x401010), std::fabs(v + 0.55f) * 3);
        const float a = head < 0.55f || hat < 1 ? 1.0f : 0.0f;
        return with_alpha(c, a);
    };
}

// A sign board with a gilt edge.
Shape sign_board() {
    return [](float u, float v, int) {
        const float d = std::max(std::fabs(u), std::fabs(v));
        Rgba c = mix(rgb(0x5A3418), rgb(0x2A180A), 0.5f + 0.5f * v);
        c = mix(c, gilt(u, v, 0.5f, 67), smooth(0.85f, 0.9f, d));
        for (int i = 0; i < 7; ++i) {
            const float x = -0.7f + 0.23f * float(i);
            c = mix(c, rgb(0xF0D080),
                    smooth(0.05f, 0.02f, std::fabs(u - x)) * smooth(0.4f, 0.3f, std::fabs(v)));
        }
        return with_alpha(c, smooth(1.0f, 0.96f, d));
    };
}

// The carved frame around the shop's window.
Shape baget() {
    return [](float u, float v, int) {
        const float d = std::max(std::fabs(u), std::fabs(v));
        return with_alpha(gilt(u, v, 0.5f, 71), smooth(0.93f, 0.96f, d) * smooth(1.0f, 0.99f, d));
    };
}

std::vector<Item> panel_items() {
    std::vector<Item> v;
    auto add = [&](const std::string& name, int w, int h, Shape s) {
        v.push_back({name, w, h, std::move(s), 1});
    };
    add("barometer_ring", 226, 226, panel_ring());
    add("barometer", 145, 145, panel_dial());
    add("scala", 126, 66, panel_scale());
    add("barometer_arrow", 42, 8, panel_needle());
    add("barometer_pin_off", 12, 12, panel_pin(false));
    add("barometer_pin_on", 12, 12, panel_pin(true));
    add("barometer_ramka", 50, 45, panel_frame());
    // The wheels: each animation rolls one digit on and stops.
    const char* wheels[10] = {"z90", "z01", "z12", "z23", "z34", "z45", "z56", "z67", "z78", "z89"};
    for (int d = 0; d < 10; ++d)
        v.push_back({wheels[d], 10, 18, wheel_roll((d + 9) % 10, d, 6), 1, 6, 25, "FORWARD, NOLOOP"});
    const struct {
        const char* name;
        uint32_t colour;
        int stripes;
    } labels[] = {{"lable_empty", 0x6A5030, 0},  {"lable_use", 0x40A040, 1},
                  {"lable_charge", 0xC0A020, 2}, {"lable_insert", 0x4060C0, 3},
                  {"lable_fire", 0xC03020, 4},   {"lable_split", 0x808080, 5},
                  {"lable_buy", 0xD0B040, 6},    {"lable_activate", 0x20A0A0, 7},
                  {"lable_ghost", 0xA0A0E0, 8},  {"lable_insert_into", 0x6040C0, 2}};
    for (const auto& l : labels) add(l.name, 45, 45, label_plaque(l.colour, l.stripes));
    v.push_back({"lable_swap", 45, 45, label_swap(6), 1, 6, 25, "FORWARD, NOLOOP"});
    add("bar_back", 146, 14, hp_bar(0x301010, 1.0f));
    Item front{"bar_front", 131, 3, hp_bar(0xE0C040, 1.2f), 1};
    front.hot_x = 0;
    v.push_back(front);
    Item red{"bar_front_red", 131, 3, hp_bar(0xD02020, 1.2f), 1};
    red.hot_x = 0;
    v.push_back(red);
    add("hotkey", 158, 26, label_plaque(0x5A3418, 0));
    // The shop.
    add("larec", 64, 64, chest());
    add("gambler2", 157, 155, shopkeeper());
    add("trade_company", 265, 38, sign_board());
    add("decor_baget", 450, 349, baget());
    return v;
}
