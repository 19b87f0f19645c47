// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the bosses' art at the
// sizes of their bodies (the malefik, the vorgal robot, the polyp, the machine boss, the worm bosses and
// what their seat carries), the plates of the clockwork level's gear rims and wheels, and the question
// sign that floats over a speaker.
#pragma once

// A riveted metal plate along x whose outer (right) end is cut into teeth, for the gear rims.
Shape rim_plate(uint32_t color, uint32_t edge, int teeth) {
    return [=](float u, float v, int) {
        const float tooth = 0.5f + 0.5f * std::cos(v * k_pi * float(teeth));
        const float end = 0.82f + 0.16f * tooth;
        if (u > end || std::fabs(v) > 0.92f) return Rgba{};
        Rgba c = metal(color, 0.5f - v * 0.4f + u * 0.1f);
        c = mix(c, rgb(edge), smooth(0.7f, 0.92f, std::fabs(v)));
        if (std::fabs(u + 0.7f) < 0.05f && std::fabs(std::fabs(v) - 0.5f) < 0.15f) c = lit(0xD8D8D0, 0.9f);
        return with_alpha(c, smooth(end, end - 0.04f, u) * smooth(0.92f, 0.86f, std::fabs(v)));
    };
}

// A ring sector of a wheel plate along x: from the inner radius (u = -1) to the outer (u = 1), widening
// outward as the sector does; inner / outer is the ratio of its radii.
Shape sector_plate(uint32_t color, float inner_ratio) {
    return [=](float u, float v, int) {
        const float t = (u + 1) * 0.5f;
        const float half = inner_ratio + (1 - inner_ratio) * t; // of the outer half width
        if (std::fabs(v) > half) return Rgba{};
        Rgba c = metal(color, 0.55f - v * 0.3f);
        c = mix(c, rgb(0x302820), smooth(half * 0.8f, half, std::fabs(v)));
        c = mix(c, rgb(0x302820), smooth(0.85f, 1.0f, std::fabs(u)));
        if (std::fabs(t - 0.5f) < 0.03f) c = lit(0xC8C0B0, 0.8f); // a seam
        return with_alpha(c, smooth(half, half - 0.05f, std::fabs(v)));
    };
}

// A big round eye: white ball, red iris, black pupil.
Shape eye_art() {
    return [](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 1) return Rgba{};
        Rgba c = lit(0xF0E8E0, 1.0f - 0.2f * (u + v));
        const float di = std::sqrt((u - 0.1f) * (u - 0.1f) + v * v);
        if (di < 0.5f) c = lit(0xC02010, 0.9f - di * 0.6f);
        if (di < 0.22f) c = rgb(0x100808);
        c = mix(c, rgb(0x401010), smooth(0.82f, 0.98f, d));
        return with_alpha(c, smooth(1.0f, 0.94f, d));
    };
}

// A question mark in a glowing disc, bobbing over its frames.
Shape question_sign(int frames) {
    return [=](float u, float v, int frame) {
        const float bob = 0.08f * std::sin(2 * k_pi * float(frame) / float(frames));
        v -= bob;
        const float d = std::sqrt(u * u + v * v);
        Rgba c = with_alpha(rgb(0xFFE070), 0.55f * smooth(1.0f, 0.8f, d));
        // The hook: an arc above, a stem, a dot.
        const float du = u, dv = v + 0.25f;
        const float r = std::sqrt(du * du + dv * dv);
        const bool arc = std::fabs(r - 0.32f) < 0.1f && (dv < 0.05f || du > 0);
        const bool stem = std::fabs(u) < 0.09f && v > 0.05f && v < 0.35f;
        const bool dot = std::sqrt(u * u + (v - 0.6f) * (v - 0.6f)) < 0.12f;
        if (arc || stem || dot) c = rgb(0x402008);
        return c;
    };
}

// The bazaar's sign over the guide: an arrow to the way out in a green disc, bobbing.
Shape exit_sign(int frames) {
    return [=](float u, float v, int frame) {
        v -= 0.08f * std::sin(2 * k_pi * float(frame) / float(frames));
        const float d = std::sqrt(u * u + v * v);
        Rgba c = with_alpha(rgb(0x90F070), 0.55f * smooth(1.0f, 0.8f, d));
        const bool shaft = std::fabs(v) < 0.1f && u > -0.45f && u < 0.1f;
        const bool head = u >= 0.1f && u < 0.45f && std::fabs(v) < 0.35f * (0.45f - u) / 0.35f;
        if (shaft || head) c = rgb(0x103008);
        return c;
    };
}

// The bazaar's sign over the shopkeeper: a gold coin in a warm disc, bobbing.
Shape shop_sign(int frames) {
    return [=](float u, float v, int frame) {
        v -= 0.08f * std::sin(2 * k_pi * float(frame) / float(frames));
        const float d = std::sqrt(u * u + v * v);
        Rgba c = with_alpha(rgb(0xFFC060), 0.55f * smooth(1.0f, 0.8f, d));
        if (d < 0.45f) c = lit(0xE8B030, 1.0f - 0.3f * (u + v));
        if (std::fabs(d - 0.3f) < 0.04f) c = rgb(0x805010);
        return c;
    };
}

std::vector<Item> bosses_items() {
    std::vector<Item> v;
    auto add = [&](const char* name, int w, int h, Shape s) { v.push_back({name, w, h, std::move(s), 1}); };
    // The malefik: head, cannon, leg segments and the claw with its glare; the vorgal robot's body.
    add("malefic_head", 55, 55, hull(0x5A6070, 0x202430, 0xFF4020));
    add("malefic_cannon", 71, 50, gun(0x505860, 0x303840, 0.45f));
    add("malefic_leg", 65, 10, slab(0x686E78, 0x282C34, 90, 4, 0.3f));
    add("claw", 58, 24, claw_art(0x8890A0));
    add("claw_gl", 58, 24, glare_of(claw_art(0x8890A0)));
    add("black", 40, 40, ball(0x202020, 0x080808, 91, 0.2f));
    add("v_vorgal_01", 24, 40, slab(0x6A5A40, 0x302818, 92, 1, 0.3f));
    add("freeza", 38, 38, ring_glow(0x80C0FF, 0.6f, 0.1f));
    add("wheel_steel_03", 12, 12, saw(0xB8C0C8, 8));
    add("y_vorgal_01", 26, 26, ball(0xC0A040, 0x605010, 93, 0.3f));
    add("autocannon", 52, 28, gun(0x48505A, 0x6A5A40, 0.35f));
    // The polyp: fleshy body with its wet glare.
    add("polyp_body", 56, 77, blob(0xC07890, 0x602838, 94, 0.25f));
    add("polyp_body_gl", 56, 77, glare_of(blob(0xC07890, 0x602838, 94, 0.25f)));
    // The machine boss: the eye and the multi-cannon.
    add("boss_eye", 42, 42, eye_art());
    add("can_canon_multy", 30, 40, gun(0x585048, 0x302820, 0.6f));
    // The worm bosses: wooden and armoured segments, the seat and the hook.
    add("worm_wood_front_01", 34, 47, sophit_shell(0x9A6A3A, 0x4A2A10, 95));
    add("worm_wood_back_01", 34, 47, sophit_shell(0x8A5A30, 0x402408, 96));
    add("worm_armored_front_01", 34, 47, sophit_shell(0x707880, 0x303840, 97));
    add("worm_armored_front_01_gl", 34, 47, glare_of(sophit_shell(0x707880, 0x303840, 97)));
    add("worm_unarmored_01", 34, 47, sophit_shell(0xC08878, 0x603830, 98));
    add("bot_01", 45, 11, slab(0x8A6A40, 0x3A2810, 99, 4, 0.35f));
    add("hook_02", 14, 24, claw_art(0x9098A0));
    // The gear rims' plates and the wheels' ring sectors (inner radius / outer radius).
    add("low_side_01", 422, 107, rim_plate(0x8A8070, 0x403828, 5));
    add("bottom_side_01", 422, 107, rim_plate(0x6A6258, 0x302820, 4));
    add("low_side_02", 421, 103, sector_plate(0x9A8A60, 395.0f / 816));
    add("low_side_02_1", 79, 60, sector_plate(0xA89870, 395.0f / 474));
    add("low_side_02_2", 216, 77, sector_plate(0xA08C64, 395.0f / 611));
    add("low_side_02_3", 218, 103, sector_plate(0x948058, 598.0f / 816));
    // The question sign over a speaker.
    v.push_back({"ask_sign", 32, 32, question_sign(4), 1, 4, 6});
    // The bazaar's signs: the way out over the guide, the shop over the shopkeeper.
    v.push_back({"ask_sign_exit", 32, 32, exit_sign(4), 1, 4, 6});
    v.push_back({"ask_sign_shop", 32, 32, shop_sign(4), 1, 4, 6});
    return v;
}
