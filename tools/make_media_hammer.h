// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the hammer-ball balls.
// The large stone, the hot pot with its glowing band, the gold ball and the glitch, a green orb whose
// surface flickers in blocks from frame to frame.
#pragma once

namespace hammer_art {

// A dark iron pot, its coals glowing through a band round its middle.
Shape hotpot() {
    const Shape iron = ball(0x4A4038, 0x1C1610, 17, 0.3f);
    return [=](float u, float v, int frame) {
        Rgba c = iron(u, v, frame);
        const float band = smooth(0.22f, 0.08f, std::fabs(v - 0.1f)) * smooth(0.9f, 0.7f, std::fabs(u));
        const float flicker = 0.75f + 0.25f * fbm(u * 6 + 3, v * 6 + 1, 23);
        const Rgba ember = rgb(0xFF7A20);
        return Rgba{c.r + (ember.r - c.r) * band * flicker, c.g + (ember.g - c.g) * band * flicker,
                    c.b + (ember.b - c.b) * band * flicker, c.a};
    };
}

// The glitch: a green orb whose blocks of surface light up and die out from frame to frame.
Shape glitch(int frames) {
    const Shape orb = ball(0x2E8D30, 0x0C3010, 41, 0.3f);
    return [=](float u, float v, int frame) {
        Rgba c = orb(u, v, frame);
        const int bx = int((u + 1) * 4), by = int((v + 1) * 4);
        const float h = hash01(bx * 8 + by, frame % frames, 57);
        if (h > 0.72f) c = Rgba{c.r * 0.4f + 0.5f, c.g * 0.4f + 0.6f, c.b * 0.4f + 0.2f, c.a};
        if (h < 0.12f) c = Rgba{c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, c.a};
        return c;
    };
}

} // namespace hammer_art

std::vector<Item> hammer_items() {
    std::vector<Item> v;
    v.push_back({"ball_stone_large", 36, 36, ball(0x8C867A, 0x46423C, 29, 0.5f), 1});
    v.push_back({"ball_hotpot", 37, 37, hammer_art::hotpot(), 1});
    v.push_back({"ball_gold", 20, 20, ball(0xF2C640, 0x7A5810, 31, 0.15f), 1});
    Item glitch{"ball_glitch", 25, 25, hammer_art::glitch(4), 1};
    glitch.frames = 4;
    glitch.fps = 12;
    v.push_back(glitch);
    return v;
}
