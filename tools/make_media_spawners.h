// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the art of the enemy
// pilots' machines and the wheeled machines. The hull of every machine kind with its three overlays
// (a rim light, a glow and a ring that the hull's state shows) and the glare of the armoured kinds; the
// decorative parts the layouts carry (wheels of wood and steel, trapeze frames, crossbars, pots, the
// vorgal frames and necks); the cannons and their glare; the claw hand and finger; the hot-pot barrel;
// the crossroad's two choice pictures per set and its title plate.
#pragma once

// A spoked wheel lit from the top left: a rim, `spokes` spokes and a hub; wood shows its grain.
Shape wheel_art(uint32_t rim, uint32_t hub, int spokes, bool wooden, int seed) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 1) return Rgba{};
        const float a = std::atan2(v, u);
        const float light = 1.0f + 0.25f * (-u * 0.5f - v * 0.7f);
        auto material = [&](uint32_t c) {
            return wooden ? lit(c, light * (0.8f + 0.35f * fbm(u * 4, v * 4, seed))) : lit(c, light);
        };
        Rgba c{};
        if (d > 0.72f)
            c = material(rim);
        else if (d < 0.28f)
            c = lit(hub, light * (d < 0.12f ? 0.6f : 1.0f));
        else {
            const float k = std::fabs(std::sin(a * float(spokes) * 0.5f));
            if (k < 0.22f) c = material(rim);
        }
        if (c.a == 0) return c;
        c = mix(c, rgb(0x181410), smooth(0.9f, 1.0f, d)); // the outline
        return with_alpha(c, smooth(1.0f, 0.95f, d));
    };
}

// A frame of bars: a trapeze (top bar and two slanted legs) or a crossbar, in wood or steel.
Shape frame_art(uint32_t color, bool wooden, float thick, bool trapeze, int seed) {
    return [=](float u, float v, int) {
        auto bar_at = [&](float dist, float along) {
            if (dist > thick) return Rgba{};
            const Rgba m = wooden ? wood(color, along, dist / thick, seed) : metal(color, dist / thick);
            return mix(m, rgb(0x181410), smooth(0.7f, 1.0f, dist / thick));
        };
        Rgba c = bar_at(std::fabs(v + 0.8f), u);
        if (trapeze) {
            // Legs from the top corners to the lower middle.
            for (float side : {-1.0f, 1.0f}) {
                const float t = (v + 0.8f) / 1.7f;
                if (t < 0 || t > 1) continue;
                const float x = side * (0.85f - 0.5f * t);
                const Rgba leg = bar_at(std::fabs(u - x), v);
                if (leg.a > 0) c = leg;
            }
            const Rgba low = bar_at(std::fabs(v - 0.85f), u * 0.5f);
            if (low.a > 0 && std::fabs(u) < 0.4f) c = low;
        } else {
            const Rgba cross = bar_at(std::fabs(u - v * 0.9f), v);
            if (cross.a > 0) c = cross;
            const Rgba low = bar_at(std::fabs(v - 0.8f), u);
            if (low.a > 0) c = low;
        }
        return c;
    };
}

// A rounded barrel seen from the side: staves, two hoops; `hot` adds a glowing lid.
Shape barrel_art(uint32_t color, uint32_t hoop, bool hot) {
    return [=](float u, float v, int) {
        const float w = 0.85f + 0.12f * (1 - v * v);
        if (std::fabs(u) > w || std::fabs(v) > 0.95f) return Rgba{};
        Rgba c = wood(color, u * 3, v, 91);
        const float stave = std::fabs(std::sin(u * 9));
        c = mix(c, rgb(0x301808), smooth(0.12f, 0.0f, stave) * 0.5f);
        if (std::fabs(std::fabs(v) - 0.55f) < 0.09f) c = metal(hoop, (std::fabs(v) - 0.55f) / 0.09f);
        if (hot && v < -0.8f) c = lit(0xFF7020, 1.2f);
        c = mix(c, rgb(0x181410), smooth(0.85f, 1.0f, std::max(std::fabs(u) / w, std::fabs(v) / 0.95f)));
        return c;
    };
}

// A claw hand: a block with a knuckle ring where the finger joins.
Shape claw_hand_art(uint32_t color) {
    return [=](float u, float v, int) {
        if (std::fabs(u) > 0.9f || std::fabs(v) > 0.8f) return Rgba{};
        Rgba c = metal(color, v);
        if (std::hypot(u - 0.5f, v) < 0.3f) c = lit(0x383838, 1.0f);
        return mix(c, rgb(0x181410), smooth(0.75f, 0.9f, std::max(std::fabs(u), std::fabs(v))));
    };
}

// A neck or frame plate of the vorgals: a rounded slab with a dark slit and rivets.
Shape vorgal_plate(uint32_t color, int seed) {
    return [=](float u, float v, int f) {
        const float e = std::pow(std::pow(std::fabs(u), 4.0f) + std::pow(std::fabs(v), 4.0f), 0.25f);
        if (e > 1) return Rgba{};
        Rgba c = slab(color, 0x202018, seed, 1, 0.3f)(u, v, f);
        if (std::fabs(v) < 0.08f && std::fabs(u) < 0.6f) c = rgb(0x181410);
        if (std::fabs(std::fabs(u) - 0.75f) < 0.07f && std::fabs(std::fabs(v) - 0.6f) < 0.1f)
            c = lit(0xD0D0C0, 1);
        return with_alpha(c, smooth(1.0f, 0.93f, e));
    };
}

// A choice picture of the crossroad: a framed landscape with a road leading off, lit by its colour.
Shape crossroad_art(uint32_t sky, uint32_t ground, int seed, bool right) {
    return [=](float u, float v, int) {
        Rgba c = v < 0.1f * std::sin(u * 3 + float(seed)) ? mix(rgb(sky), rgb(0xFFFFFF), (-v) * 0.4f)
                                                          : wood(ground, u, v, seed);
        const float road = std::fabs(u - (right ? 1 : -1) * (0.2f + 0.5f * (0.9f - v))) - 0.25f * (v + 0.2f);
        if (v > 0.1f && road < 0) c = lit(0xC8B080, 1.0f - 0.2f * v);
        const float e = std::max(std::fabs(u), std::fabs(v));
        return mix(c, rgb(0x6A4A20), smooth(0.86f, 0.9f, e));
    };
}

std::vector<Item> spawners_items() {
    std::vector<Item> v;
    auto add = [&](const std::string& name, int w, int h, Shape s) {
        v.push_back({name, w, h, std::move(s), 1});
    };
    auto anim = [&](const std::string& name, int w, int h, Shape s, int frames, float fps) {
        v.push_back({name, w, h, std::move(s), 1, frames, fps});
    };
    // The hull animations of the machine kinds (the grunt's also has a shared sprite of the same name), each
    // with its overlays.
    struct Kind {
        const char* name;
        uint32_t color, rim, glass;
        bool glare;
    };
    static const Kind kinds[] = {
        {"copter_scum", 0x8A6A40, 0x3A2810, 0xC0D080, false},
        {"copter_grunt", 0x6878A0, 0x283040, 0x80C0E0, true},
        {"copter_thug", 0x806850, 0x302418, 0xE0A060, false},
        {"copter_knight", 0x9098A8, 0x303840, 0xA0E0FF, true},
        {"copter_gunner", 0x707858, 0x282C18, 0xE0E080, false},
        {"copter_iron", 0x70767E, 0x24282C, 0x90B0D0, false},
        {"copter_gold", 0xD8B040, 0x6C5010, 0xFFF0B0, false},
        {"copter_vorgal_01", 0x5A7040, 0x1C2810, 0xD0F080, false},
        {"copter_vorgal_02", 0x647A48, 0x202C10, 0xE0FF90, false},
        {"copter_vorgal_04", 0x6A6A44, 0x242410, 0xF0E080, false},
    };
    for (const Kind& k : kinds) {
        const std::string n = k.name;
        anim(n, 48, 36, hull(k.color, k.rim, k.glass), 2, 12);
        if (k.glare) add(n + "_gl", 48, 36, glare_of(hull(k.color, k.rim, k.glass)));
        add(n + "_over1", 48, 36, ring_glow(k.glass, 0.62f, 0.1f));
        add(n + "_over2", 48, 36, soft_disc(0xFFE0A0, k.glass, 3.0f));
        add(n + "_over3", 48, 36, ring_glow(0xFF6020, 0.8f, 0.06f));
    }
    // Wheels: steel and wood, larger and smaller.
    add("wheel_steel_01", 40, 40, wheel_art(0x9098A8, 0x505860, 6, false, 0));
    add("wheel_steel_02", 40, 40, wheel_art(0xA8B0B8, 0x606870, 4, false, 0));
    add("wheel_steel_03", 24, 24, wheel_art(0x8890A0, 0xC0A040, 3, false, 0));
    add("wheel_steel_04", 20, 20, wheel_art(0x7880A0, 0x404850, 5, false, 0));
    add("wheel_wood_02", 40, 40, wheel_art(0x9A6A38, 0x5A3A18, 4, true, 101));
    add("wheel_wood_03", 40, 40, wheel_art(0x8A5A30, 0x4A3010, 6, true, 102));
    add("wheel_wood_04", 40, 40, wheel_art(0xA87840, 0x604020, 8, true, 103));
    add("wheel_wood_05", 20, 20, wheel_art(0xB08850, 0x403010, 3, true, 104));
    // Frames, crossbars and pots.
    add("hitrapec_01", 82, 45, frame_art(0xA07040, true, 0.12f, true, 105));
    add("hitrapec_02", 62, 44, frame_art(0x906038, true, 0.13f, true, 106));
    add("hitrapec_steel_01", 30, 22, frame_art(0x8890A0, false, 0.16f, true, 0));
    add("hitrapec_steel_02", 30, 15, frame_art(0x9098A8, false, 0.2f, true, 0));
    add("lowtrapec_02", 43, 63, frame_art(0x986838, true, 0.12f, true, 107));
    add("lowtrapec_03", 43, 63, frame_art(0x885830, true, 0.14f, true, 108));
    add("lowtrapec_steel_02", 20, 30, frame_art(0x8088A0, false, 0.18f, true, 0));
    add("lowtrapec_steel_03", 24, 18, frame_art(0x9098A8, false, 0.2f, true, 0));
    add("const_wood_2", 44, 44, frame_art(0xA07040, true, 0.12f, false, 109));
    add("const_wood_3", 83, 44, frame_art(0x906038, true, 0.12f, false, 110));
    add("const_wood_4", 80, 40, frame_art(0x805030, true, 0.12f, false, 111));
    add("pot_wood_01", 15, 24, outlined(barrel_art(0x9A6A38, 0x505050, false), 15, 24));
    // The vorgals' frames, necks, yoke and the drill of the wheeled robot.
    add("v_vorgal_01", 24, 40, vorgal_plate(0x5A6A38, 112));
    add("v_vorgal_02", 24, 40, vorgal_plate(0x64743E, 113));
    add("v_vorgal_03", 22, 32, vorgal_plate(0x6A7A44, 114));
    add("h_vorgal_01", 42, 23, vorgal_plate(0x5A6A38, 115));
    add("h_vorgal_02", 38, 24, vorgal_plate(0x728048, 116));
    add("y_vorgal_01", 26, 26, wheel_art(0x6A7A44, 0xE0C040, 3, false, 0));
    add("freeza", 38, 38, saw(0xB8C0C8, 10));
    add("can_roll", 10, 10, ball(0xB03020, 0x501008));
    add("black", 20, 20, [](float, float, int) { return rgb(0x000000); });
    // Guns: the robot's autocannon, the knight's and the gunner's cannons with their glare, the vorgal's.
    add("autocannon", 52, 28, outlined(gun(0x707880, 0x505050, 0.22f), 52, 28));
    add("cannon4", 40, 18, outlined(gun(0x9098A8, 0x604020, 0.3f), 40, 18));
    add("cannon4_gl", 40, 18, glare_of(gun(0x9098A8, 0x604020, 0.3f)));
    add("cannon5", 40, 18, outlined(gun(0x686850, 0x403020, 0.35f), 40, 18));
    add("cannon5_gl", 40, 18, glare_of(gun(0x686850, 0x403020, 0.35f)));
    add("cannon_vorgal_01", 32, 25, outlined(gun(0x6A7A44, 0x3A4020, 0.3f), 32, 25));
    // The heavy thug's shoulder cannon (the raiders of the duel ground).
    add("cannon3", 33, 30, outlined(gun(0x787060, 0x4A3020, 0.45f), 33, 30));
    add("cannon3_gl", 33, 30, glare_of(gun(0x787060, 0x4A3020, 0.45f)));
    // The light thug's shoulder cannon (the thug of AZID's dead end).
    add("cannon1", 40, 18, outlined(gun(0x807868, 0x503828, 0.35f), 40, 18));
    add("cannon1_gl", 40, 18, glare_of(gun(0x807868, 0x503828, 0.35f)));
    // The wheeled robot's claws.
    add("claw_hand", 20, 24, claw_hand_art(0x8890A0));
    add("claw", 58, 24, claw_art(0xA0A8B8));
    add("claw_gl", 58, 24, glare_of(claw_art(0xA0A8B8)));
    // The scum cart's hot-pot barrel.
    add("barrel_hotpot", 28, 38, barrel_art(0x8A5A30, 0x404040, true));
    // The crossroad: three sets of two choices and the title plate.
    static const uint32_t skies[3][2] = {{0x80B0E0, 0xE0A060}, {0x70A080, 0xA0C0E0}, {0xD0A0E0, 0x80C0F0}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 2; ++c)
            add("CROSS_" + std::to_string(c + 1) + std::to_string(k), 150, 170,
                crossroad_art(skies[k][c], c ? 0x607030 : 0x706040, 120 + 2 * k + c, c == 1));
    add("what_next", 200, 34, frame_box(0xE0C060, 0.18f));
    // The score board's icons: the kill tallies, fame, the three coins, the ratings, the rank splashes
    // and the game modes.
    add("icon_killed_human", 24, 24, face(0xE8B890, 3));
    add("icon_killed_machine", 24, 24, wheel_art(0x9098A8, 0xC04020, 6, false, 0));
    add("icon_killed_beast", 24, 24, sophit_shell(0x88983C, 0x3C4C16, 130));
    add("icon_defeated", 24, 24, star(0xD02020, 4, 6));
    add("fame", 20, 20, star(0xFFD040, 5, 5));
    add("gold", 22, 22, coin(0xE8C040, 0x8C5C10, 0, 10));
    add("silver", 22, 22, coin(0xD4D8E0, 0x687078, 0, 10));
    add("copper", 22, 22, coin(0xC87840, 0x6C3418, 0, 9));
    add("raiting_copper", 48, 48, ring_glow(0xC87840, 0.6f, 0.2f));
    add("raiting_silver", 48, 48, ring_glow(0xD4D8E0, 0.6f, 0.2f));
    add("raiting_gold", 48, 48, ring_glow(0xE8C040, 0.6f, 0.2f));
    static const char* const splashes[] = {"splash_empty",    "splash_hunter",    "splash_nuker",
                                           "splash_gaush",    "splash_bek_gaush", "splash_ash_sharif",
                                           "splash_leit",     "splash_oberleit",  "splash_noion",
                                           "splash_seneshal", "splash_immortal"};
    for (int i = 0; i < 11; ++i)
        add(splashes[i], 64, 64, i == 0 ? empty() : star(0xFFE080 - uint32_t(i) * 0x080800, 3 + i, 5));
    static const char* const modes[] = {"ico_solo", "ico_hall", "ico_duel", "ico_grim", "ico_hammerball"};
    static const uint32_t mode_colours[] = {0x60A0FF, 0xE0C060, 0xE04040, 0x808080, 0x60E060};
    for (int i = 0; i < 5; ++i) add(modes[i], 32, 32, icon(i, mode_colours[i]));
    return v;
}
