// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the scenes' furniture.
// The ten digit wheels of the odometer counters ("s" + a + b rolls a drum from digit a up to digit b and
// stops there) and the screen-edge arrow that points the player to the exit.
#pragma once

// A seven-segment digit of the drum, lit ivory on the dark drum; 0 outside its strokes.
float drum_digit(int d, float u, float v) {
    static const int SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const int on = SEGMENTS[d];
    const float hx = 0.45f, hy = 0.62f, t = 0.12f;
    float m = 0;
    auto seg = [&](int bit, float ax, float ay, float bx, float by) {
        if (!(on & (1 << bit))) return;
        m = std::max(m, smooth(t, t * 0.55f, segment_distance(u, v, ax, ay, bx, by)));
    };
    seg(0, -hx, -hy, hx, -hy);
    seg(1, hx, -hy, hx, 0);
    seg(2, hx, 0, hx, hy);
    seg(3, -hx, hy, hx, hy);
    seg(4, -hx, 0, -hx, hy);
    seg(5, -hx, -hy, -hx, 0);
    seg(6, -hx, 0, hx, 0);
    return m;
}

// The drum window rolling from digit a (leaving upwards) to digit b (arriving from below) over the
// frames; the last frame shows b alone, where the roll stops.
Shape digit_drum(int a, int b, int frames) {
    return [=](float u, float v, int frame) {
        const float t = frames > 1 ? float(frame) / float(frames - 1) : 1.0f;
        // The drum: dark steel, lit from the top left, curving away at the top and the bottom.
        const float curve = 1.0f - 0.55f * v * v;
        Rgba c = metal(0x30343C, 0.5f + 0.35f * (-u * 0.3f - v * 0.6f));
        c = mix(c, rgb(0x101216), 1.0f - curve);
        const float step = 2.1f;
        const float ink = std::max(drum_digit(a, u, v + t * step), drum_digit(b, u, v - (1 - t) * step));
        c = mix(c, mix(rgb(0xFFF2D0), rgb(0xC8B080), 0.5f + 0.5f * v), ink * curve);
        // The window's thin darker frame.
        const float edge = std::max(std::fabs(u), std::fabs(v));
        return mix(c, rgb(0x0C0C0E), smooth(0.86f, 0.98f, edge));
    };
}

// A gilt arrow pointing right, its glow pulsing over the frames.
Shape exit_arrow(int frames) {
    return [=](float u, float v, int frame) {
        const float pulse = 0.5f + 0.5f * std::cos(6.2831853f * float(frame) / float(frames));
        // Shaft and head as distances: the head a triangle from (0.1, +-0.9) to (0.95, 0).
        const float shaft = std::max(std::fabs(v) - 0.28f, std::max(-0.85f - u, u - 0.15f));
        const float head = std::max(std::fabs(v) * 0.95f + (u - 0.95f) * 1.06f, 0.1f - u);
        const float d = std::min(shaft, head);
        const float body = smooth(0.04f, -0.04f, d);
        const float glow = smooth(0.35f, 0.0f, d) * (0.35f + 0.4f * pulse);
        Rgba c = metal(0xE8B040, 0.55f + 0.3f * (-u * 0.2f - v * 0.7f));
        c = mix(c, rgb(0x4A2E08), smooth(-0.08f, 0.0f, d)); // the outline
        const Rgba halo = rgb(0xFFE080, glow);
        return body > 0 ? with_alpha(c, body) : halo;
    };
}

Shape cage_cell() {
    return [](float u, float v, int) {
        const float upright = std::min(std::fabs(u + 0.5f), std::fabs(u - 0.5f));
        const float bar = std::max(smooth(0.14f, 0.08f, upright), smooth(0.14f, 0.08f, std::fabs(v + 0.9f)));
        if (bar <= 0) return Rgba{0, 0, 0, 0};
        // Lit from the left: the bar's left side brighter.
        const float shade =
            0.55f + 0.45f * smooth(0.14f, 0.0f, u < 0 ? std::fabs(u + 0.5f) : std::fabs(u - 0.5f));
        const Rgba iron = rgb(0x4C4A48);
        return Rgba{iron.r * shade, iron.g * shade, iron.b * shade, bar};
    };
}

std::vector<Item> scripts_items() {
    std::vector<Item> v;
    constexpr int ROLL_FRAMES = 8;
    for (int a = 0; a <= 9; ++a) {
        const int b = (a + 1) % 10;
        Item it{"s" + std::to_string(a) + std::to_string(b),
                16,
                24,
                digit_drum(a, b, ROLL_FRAMES),
                1,
                ROLL_FRAMES,
                25};
        it.mode = "FORWARD";
        v.push_back(std::move(it));
    }
    v.push_back({"transarrow", 28, 24, exit_arrow(6), 1, 6, 10});
    // A cell of the cage that drops over the screen after the dawn duel: two iron bars upright and a
    // cross bar at the top, the rest open.
    v.push_back({"cage_cell_01", 60, 66, cage_cell(), 1});
    return v;
}
