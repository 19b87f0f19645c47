// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the HUD's art, at the
// level group of the shared page: the digit sprites and the day captions' emblems, the fame meter's glass
// bodies with their red liquid (distortion meshes of 10 x 50), the gauge decor, the clock's rings, hands and
// gem, the boss's health bar and the bazaar's counter icon.
#pragma once

// A seven-segment digit in gilt on a dark outline.
Shape digit(int d) {
    // Segments a b c d e f g, lit per digit.
    static const int SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    return [=](float u, float v, int) {
        const int on = SEGMENTS[d];
        const float hx = 0.55f, hy = 0.8f, t = 0.13f;
        float m = 0;
        auto seg = [&](int bit, float ax, float ay, float bx, float by) {
            if (!(on & (1 << bit))) return;
            const float dist = segment_distance(u, v, ax, ay, bx, by);
            m = std::max(m, smooth(t, t * 0.6f, dist));
        };
        seg(0, -hx, -hy, hx, -hy);
        seg(1, hx, -hy, hx, 0);
        seg(2, hx, 0, hx, hy);
        seg(3, -hx, hy, hx, hy);
        seg(4, -hx, 0, -hx, hy);
        seg(5, -hx, -hy, -hx, 0);
        seg(6, -hx, 0, hx, 0);
        const Rgba c = mix(rgb(0xFFE8A0), rgb(0xC08A30), 0.5f + 0.5f * v);
        return with_alpha(c, m);
    };
}

// A skull: a round head, two dark eyes and a jaw.
inline Shape skull(uint32_t bone) {
    return [=](float u, float v, int) {
        const float head = std::sqrt(u * u + (v + 0.15f) * (v + 0.15f) * 1.2f);
        const float jaw = std::max(std::fabs(u) - 0.4f, std::fabs(v - 0.55f) - 0.25f);
        if (head > 0.8f && jaw > 0) return Rgba{};
        const float eye = std::min(std::hypot(u - 0.3f, v + 0.1f), std::hypot(u + 0.3f, v + 0.1f));
        Rgba c = mix(rgb(bone), rgb(0x807060), std::max(0.0f, u * 0.3f + v * 0.4f));
        c = mix(c, rgb(0x201810), smooth(0.2f, 0.14f, eye));
        return with_alpha(c, 1);
    };
}

// A glass gauge body: a round flask with a dark rim; `tint` colours the glass.
Shape meter_glass(uint32_t tint) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 1) return Rgba{0, 0, 0, 0};
        const float rim = smooth(0.82f, 0.9f, d);
        const float shine =
            smooth(0.35f, 0.0f, std::sqrt((u + 0.35f) * (u + 0.35f) + (v + 0.45f) * (v + 0.45f)));
        Rgba c = mix(rgb(tint, 0.25f), rgb(0x3A2A1A), rim);
        c = mix(c, rgb(0xFFFFFF), shine * 0.5f);
        return with_alpha(c, std::max(0.25f + 0.5f * shine, rim) * smooth(1.0f, 0.97f, d));
    };
}

// The liquid the meter's mesh bends: red, darker toward the bottom, round like the flask.
Shape meter_liquid(uint32_t colour) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        const Rgba c = mix(rgb(colour), rgb(0x400808), 0.5f + 0.5f * v);
        return with_alpha(c, smooth(0.8f, 0.75f, d) * 0.9f);
    };
}

// A bronze band with rivets under the gauges.
Shape gauge_decor() {
    return [](float u, float v, int) {
        const float edge = std::max(std::fabs(u), std::fabs(v) * 0.3f);
        const float rivet = smooth(0.08f, 0.05f, std::fabs(std::fmod(u * 5 + 10.5f, 1.0f) - 0.5f)) *
                            smooth(0.35f, 0.25f, std::fabs(v));
        Rgba c = mix(rgb(0x8A5A28), rgb(0x3A2410), 0.5f + 0.5f * v);
        c = mix(c, rgb(0xF0D090), rivet * 0.7f);
        return with_alpha(c, smooth(1.0f, 0.95f, edge) * smooth(1.0f, 0.8f, std::fabs(v)));
    };
}

// A dial ring with ticks every `ticks`-th of a turn.
Shape dial_ring(uint32_t colour, int ticks, float inner) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        const float tick =
            smooth(0.85f, 0.95f, std::cos(a * float(ticks))) * smooth(inner + 0.05f, inner + 0.1f, d);
        const float band = smooth(inner, inner + 0.03f, d) * smooth(1.0f, 0.97f, d);
        Rgba c = mix(rgb(colour), rgb(0xFFF0C0), tick);
        return with_alpha(c, band * (0.55f + 0.45f * tick));
    };
}

// A clock hand pointing right from its pivot at the left.
Shape clock_hand(uint32_t colour, float width) {
    return [=](float u, float v, int) {
        const float along = (u + 1) / 2;
        const float half = width * (1 - 0.8f * along);
        const float m = smooth(half, half * 0.7f, std::fabs(v)) * smooth(1.0f, 0.95f, u);
        const float pivot = smooth(0.3f, 0.25f, std::sqrt((u + 0.8f) * (u + 0.8f) + v * v * 0.3f));
        return with_alpha(mix(rgb(colour), rgb(0x201008), 0.3f * std::fabs(v)), std::max(m, pivot));
    };
}

// A bar of the boss's health bar: its frame, its empty channel or its fill.
Shape hp_bar(uint32_t colour, float light) {
    return [=](float u, float v, int) {
        const float edge = std::max(std::fabs(u), std::fabs(v));
        const Rgba c = lit(colour, light * (1.1f - 0.4f * v));
        return with_alpha(c, smooth(1.0f, 0.9f, edge));
    };
}

Shape hp_frame() {
    return [](float u, float v, int) {
        // The channel's opening sits left of the centre (-57 of 174).
        const float ox = (u + 0.655f) / 0.66f, oy = v / 0.22f;
        const float open = std::max(std::fabs(ox), std::fabs(oy));
        const float outer = std::max(std::fabs(u), std::fabs(v) * 0.8f);
        const float a = smooth(1.0f, 0.95f, outer) * smooth(0.95f, 1.05f, open);
        return with_alpha(gilt(u, v, 0.5f, 47), a);
    };
}

// The names of the HUD's distortion meshes (10 columns, 50 rows).
bool hud_mesh(const std::string& name) {
    return name == "monometer_solo_red" || name == "monometer_grim_red";
}

std::vector<Item> hud_items() {
    std::vector<Item> v;
    auto add = [&](const std::string& name, int w, int h, Shape s) {
        v.push_back({name, w, h, std::move(s), 1});
    };
    for (int d = 0; d <= 9; ++d) add("ziber_" + std::to_string(d), 20, 28, digit(d));
    // The emblems that close the hunt's and the arena's day captions, after the day's digits.
    add("ziber_grim", 20, 28, skull(0xE8DCC0));
    add("ziber_arena", 20, 28, small_crown());
    add("monometer_solo", 129, 135, meter_glass(0xC0E0FF));
    add("monometer_grim", 129, 135, meter_glass(0x90FF90));
    add("monometer_decor", 280, 40, gauge_decor());
    add("ring_min", 158, 158, dial_ring(0xB88A3C, 12, 0.8f));
    add("ring_sec", 255, 255, dial_ring(0x8A6A3C, 60, 0.86f));
    add("clock_arrow2", 112, 40, clock_hand(0xD0B060, 0.35f));
    add("clock_arrow3", 112, 40, clock_hand(0xE0E0E0, 0.25f));
    add("clock_gem", 15, 11, gem(0xFF4925));
    add("extrahpbar_decor", 174, 96, hp_frame());
    add("extrahpbar_back", 115, 21, hp_bar(0x301010, 1.0f));
    add("extrahpbar_patron", 115, 21, hp_bar(0xD02020, 1.2f));
    add("pic_melka_sprite", 32, 32, coin(0xE0B040, 0x8A6020, 0, 1));
    // The meshes last: the script names them as distortions.
    add("monometer_solo_red", 112, 110, meter_liquid(0xD01818));
    add("monometer_grim_red", 112, 110, meter_liquid(0x20B020));
    return v;
}

void write_items(FILE* f, const char* texture, const std::vector<Item>& items);

// The HUD's sprites, then its meshes.
void write_hud_items(FILE* f, const std::vector<Item>& items) {
    std::vector<Item> sprites;
    for (const Item& it : items)
        if (!hud_mesh(it.name)) sprites.push_back(it);
    write_items(f, "shared", sprites);
    for (const Item& it : items)
        if (hud_mesh(it.name))
            std::fprintf(f,
                         "Distortion \"%s\" { texture = \"shared\" rect = %d, %d, %d, %d mesh = 10, 50 "
                         "resgroup = 1 }\n",
                         it.name.c_str(), it.x, it.y, it.w, it.h);
}
