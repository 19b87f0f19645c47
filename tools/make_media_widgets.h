// Part of tool_make_media (included by make_media.cpp after its drawing helpers): the art of the text
// boxes, on the shared page. The portrait sheets ("face", "face2", "face3": 67 x 67 cells; "face4":
// 157 x 153 cells, a bust), four frames per portrait whose upper parts differ in the eyes and lower parts in
// the mouth, laid left to right and row by row as on a 512-pixel sheet; the portrait backgrounds (the
// animation "back", one frame each) and the portrait frame "face_back", drawn white so the box tints it;
// the box backgrounds "dialog" and "dialog_brown" (distortion meshes of 4 x 4 whose 16-pixel border
// shows at 8 pixels); the OK and Cancel buttons; the frame pieces "main_corner" and "main_side".
#pragma once

// A cell of a portrait sheet: its portrait (from 0) and frame (0..3) and the point in it, -1..1 across.
struct PortraitSheet {
    const char* name;
    int cell_w, cell_h;
    int portraits;
    int seed;
    bool bust;
};

constexpr int k_sheet_width = 512;

int sheet_columns(const PortraitSheet& s) {
    return k_sheet_width / s.cell_w;
}

int sheet_rows(const PortraitSheet& s) {
    const int cells = s.portraits * 4;
    return (cells + sheet_columns(s) - 1) / sheet_columns(s);
}

// Shaded skin lit from the top left, for a point in an ellipse of radii rx, ry about (cx, cy).
float lit(float x, float y, float cx, float cy, float rx, float ry) {
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    return 0.85f + 0.28f * (-nx * 0.6f - ny * 0.75f);
}

float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return std::sqrt(dx * dx + dy * dy);
}

Rgba scaled(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// One face in face coordinates (about -1..1, y down): eyes open, half shut, shut or looking aside by the
// frame, and the mouth shut, open, wide or smiling by the frame.
Rgba face_at(float x, float y, int portrait, int frame, int seed, bool bust) {
    const float h0 = hash01(portrait, 1, seed), h1 = hash01(portrait, 2, seed),
                h2 = hash01(portrait, 3, seed);
    static const uint32_t skins[] = {0xE8B890, 0xD09868, 0xB07848, 0xF0C8A8, 0x8C5A38, 0xC8A080};
    static const uint32_t hairs[] = {0x2A1A10, 0x5A3A20, 0x907050, 0x181818, 0xB0A090, 0x803020};
    static const uint32_t cloths[] = {0x7A2818, 0x284878, 0x4A6A28, 0x6A4A88, 0x907020, 0x505860};
    const Rgba skin = rgb(skins[portrait % 6]);
    const Rgba hair = rgb(hairs[int(h0 * 6) % 6]);
    const Rgba cloth = rgb(cloths[int(h1 * 6) % 6]);
    const int hat = int(h2 * 4); // 0 hair, 1 helmet, 2 hood, 3 cap
    const bool beard = hash01(portrait, 4, seed) > 0.5f;
    const Rgba outline = rgb(0x201008);

    Rgba c{};
    // Shoulders and neck.
    const float shoulder_top = bust ? 0.95f : 0.72f;
    if (y > shoulder_top - 0.25f * (1 - std::fabs(x))) {
        const float d = std::fabs(x);
        if (d < 1.0f) {
            Rgba cl = scaled(hat == 1 ? rgb(0x8890A0) : cloth, 0.75f + 0.3f * (-x * 0.4f));
            if (hat == 1 && std::fmod(std::fabs(x) * 6 + y * 2, 1.0f) < 0.12f) cl = scaled(cl, 0.7f);
            c = over(cl, c);
        }
    }
    if (std::fabs(x) < 0.22f && y > 0.45f && y < shoulder_top + 0.1f)
        c = over(scaled(skin, 0.78f - x * 0.5f), c);
    // Head.
    const float head = ellipse(x, y, 0, 0.02f, 0.55f, 0.68f);
    if (head < 1.04f) {
        Rgba s = scaled(skin, lit(x, y, 0, 0.02f, 0.55f, 0.68f));
        if (head > 0.96f) s = outline;
        c = over(s, c);
    }
    // Ears.
    for (float side : {-1.0f, 1.0f}) {
        const float e = ellipse(x, y, side * 0.55f, 0.02f, 0.08f, 0.14f);
        if (e < 1 && head > 0.9f) c = over(e > 0.8f ? outline : scaled(skin, 0.8f), c);
    }
    // Beard under the mouth.
    if (beard && head < 0.98f && y > 0.2f) {
        const float edge = ellipse(x, y, 0, 0.38f, 0.2f, 0.09f);
        if (edge > 1.0f) c = over(scaled(hair, 0.9f + 0.2f * fbm(x * 8, y * 8, seed)), c);
    }
    // Hair or headgear over the top of the head.
    const float top = -0.3f + 0.06f * std::cos(x * 4);
    if (y < top && head < 1.12f) {
        Rgba hc;
        if (hat == 1) {
            hc = scaled(rgb(0xA8B0C0), lit(x, y, -0.2f, -0.5f, 0.7f, 0.5f));
            if (std::fabs(x) < 0.05f) hc = scaled(hc, 1.25f);
        } else if (hat == 2) {
            hc = scaled(cloth, 0.8f + 0.25f * fbm(x * 5 + 3, y * 9, seed + 7));
        } else if (hat == 3) {
            hc = scaled(cloth, lit(x, y, 0, -0.6f, 0.6f, 0.4f));
        } else {
            hc = scaled(hair, 0.8f + 0.35f * fbm(x * 10, y * 3, seed + 3));
        }
        if (head > 1.06f || y > top - 0.03f) hc = scaled(hc, 0.55f);
        c = over(hc, c);
    }
    if (head > 1.04f) return c;
    // Eyebrows.
    for (float side : {-1.0f, 1.0f}) {
        const float bx = x - side * 0.22f, by = y + 0.27f + bx * side * 0.15f * (h1 - 0.5f);
        if (std::fabs(bx) < 0.13f && std::fabs(by) < 0.03f) c = over(hair, c);
    }
    // Eyes.
    const float open = frame == 1 ? 0.45f : frame == 2 ? 0.0f : 1.0f;
    const float look = frame == 3 ? 0.05f : 0.0f;
    for (float side : {-1.0f, 1.0f}) {
        const float ex = side * 0.22f, ey = -0.12f;
        if (open == 0) {
            if (std::fabs(x - ex) < 0.11f && std::fabs(y - ey) < 0.018f) c = over(outline, c);
            continue;
        }
        const float e = ellipse(x, y, ex, ey, 0.11f, 0.07f * open);
        if (e < 1) {
            Rgba w = rgb(0xF4F0E8);
            if (ellipse(x, y, ex + look, ey, 0.05f, 0.05f) < 1) w = rgb(0x2A1808);
            if (ellipse(x, y, ex + look - 0.015f, ey - 0.015f, 0.015f, 0.015f) < 1) w = rgb(0xFFFFFF);
            if (e > 0.8f) w = outline;
            c = over(w, c);
        }
    }
    // Nose.
    if (ellipse(x, y, 0.02f, 0.12f, 0.06f, 0.12f) < 1) c = over(scaled(skin, x > 0.02f ? 0.72f : 0.95f), c);
    // Mouth.
    const float mx = x, my = y - 0.38f;
    Rgba lips = rgb(0x702018);
    switch (frame) {
    case 0:
        if (std::fabs(mx) < 0.16f && std::fabs(my) < 0.022f) c = over(lips, c);
        break;
    case 1:
        if (ellipse(mx, my, 0, 0, 0.12f, 0.05f) < 1)
            c = over(ellipse(mx, my, 0, 0, 0.12f, 0.05f) > 0.7f ? lips : rgb(0x300808), c);
        break;
    case 2:
        if (ellipse(mx, my, 0, 0.01f, 0.13f, 0.1f) < 1) {
            Rgba m = rgb(0x300808);
            if (my < -0.06f) m = rgb(0xF0F0E0);
            if (ellipse(mx, my, 0, 0.01f, 0.13f, 0.1f) > 0.82f) m = lips;
            c = over(m, c);
        }
        break;
    default: {
        const float arc = my - (mx * mx) * 2.2f + 0.02f;
        if (std::fabs(mx) < 0.17f && std::fabs(arc) < 0.025f) c = over(lips, c);
        break;
    }
    }
    return c;
}

Shape portrait_sheet(const PortraitSheet& s) {
    const int columns = sheet_columns(s);
    const float w = float(columns * s.cell_w), h = float(sheet_rows(s) * s.cell_h);
    return [=](float u, float v, int) {
        const float px = (u + 1) * 0.5f * w, py = (v + 1) * 0.5f * h;
        const int col = std::min(columns - 1, int(px) / s.cell_w), row = int(py) / s.cell_h;
        const int cell = row * columns + col;
        if (cell >= s.portraits * 4) return Rgba{};
        // -1..1 across the cell, a little margin kept clear.
        float x = ((px - float(col * s.cell_w)) / float(s.cell_w)) * 2 - 1;
        float y = ((py - float(row * s.cell_h)) / float(s.cell_h)) * 2 - 1;
        if (s.bust) {
            x = x / 0.7f;
            y = (y + 0.38f) / 0.7f;
        } else {
            x /= 0.95f;
            y /= 0.95f;
        }
        return face_at(x, y, cell / 4, cell % 4, s.seed, s.bust);
    };
}

// The backgrounds behind a portrait, one per frame: sky, dusk, stone, fire, forest, night, sand, blood.
Shape portrait_backs() {
    static const uint32_t tops[8] = {0x6090D0, 0xD08050, 0x807870, 0xE0A030,
                                     0x4A7A3A, 0x182848, 0xD8C080, 0x902020};
    static const uint32_t bottoms[8] = {0xC0D8F0, 0x603050, 0x484038, 0x702010,
                                        0x203818, 0x080C18, 0x907040, 0x401010};
    return [=](float u, float v, int f) {
        const float r = std::max(std::fabs(u), std::fabs(v));
        Rgba c = mix(rgb(tops[f & 7]), rgb(bottoms[f & 7]), (v + 1) * 0.5f);
        const float n = fbm(u * 3 + float(f) * 5, v * 3, 400 + f);
        c = scaled(c, 0.85f + 0.3f * n);
        return with_alpha(c, smooth(1.0f, 0.92f, r));
    };
}

// The frame about a portrait: a white rounded ring with a lit bevel, tinted by the box colour.
Shape portrait_frame() {
    return [](float u, float v, int) {
        const float r = std::pow(std::pow(std::fabs(u), 6.0f) + std::pow(std::fabs(v), 6.0f), 1.0f / 6.0f);
        if (r > 1.0f || r < 0.82f) return Rgba{};
        const float bevel = 0.8f + 0.35f * (-u - v) * 0.5f;
        Rgba c = scaled(rgb(0xFFFFFF), std::clamp(bevel, 0.5f, 1.0f));
        if (r > 0.97f || r < 0.84f) c = scaled(c, 0.5f);
        return c;
    };
}

// A box background: a rounded panel whose outer band (an eighth of each side) is its border.
Shape panel(uint32_t fill, uint32_t border, int seed) {
    return [=](float u, float v, int) {
        const float ax = std::fabs(u), ay = std::fabs(v);
        const float corner = 0.34f;
        const float qx = std::max(0.0f, ax - (1 - corner)), qy = std::max(0.0f, ay - (1 - corner));
        const float d = std::sqrt(qx * qx + qy * qy) / corner; // 1 at the rounded edge
        const float e = std::max(std::max(ax, ay), (1 - corner) + d * corner);
        if (d > 1.0f) return Rgba{};
        Rgba c = scaled(rgb(fill), 0.92f + 0.12f * fbm(u * 4 + 11, v * 4 + 11, seed));
        const float band = smooth(0.62f, 0.7f, e);
        Rgba b = scaled(rgb(border), 0.9f + 0.3f * (-u - v) * 0.25f);
        c = mix(c, b, band);
        if (d > 0.86f || e > 0.96f) c = scaled(rgb(border), 0.45f);
        return with_alpha(c, smooth(1.0f, 0.9f, d));
    };
}

// A round button with a mark: a check for OK, a cross for Cancel; hovered is lighter, pressed darker.
Shape round_button(uint32_t color, bool check, float light) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 1) return Rgba{};
        Rgba c = scaled(rgb(color), (0.75f + 0.35f * (-u * 0.5f - v * 0.7f)) * light);
        if (d > 0.86f) c = scaled(rgb(0x302010), light);
        // Distance from the point to a stroke from (ax, ay) to (bx, by).
        auto stroke = [&](float ax, float ay, float bx, float by) {
            const float dx = bx - ax, dy = by - ay;
            const float t = std::clamp(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(u - ax - t * dx, v - ay - t * dy);
        };
        const bool mark =
            check
                ? std::min(stroke(-0.45f, 0.0f, -0.12f, 0.35f), stroke(-0.12f, 0.35f, 0.45f, -0.38f)) < 0.12f
                : std::min(stroke(-0.38f, -0.38f, 0.38f, 0.38f), stroke(-0.38f, 0.38f, 0.38f, -0.38f)) <
                      0.12f;
        if (mark) c = rgb(0xF8F0D8);
        return c;
    };
}

// The frame of a box: a gilded strip along an edge and a corner stud.
Shape frame_side() {
    return [](float, float v, int) {
        const float a = std::fabs(v);
        if (a > 1) return Rgba{};
        Rgba c = scaled(rgb(0xC89838), 1.1f - 0.5f * (v + 1) * 0.5f);
        if (a > 0.7f) c = rgb(0x402808);
        return c;
    };
}

Shape frame_corner() {
    return [](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 1) return Rgba{};
        Rgba c = scaled(rgb(0xE0B050), 0.75f + 0.4f * (-u - v) * 0.5f);
        if (d > 0.8f) c = rgb(0x402808);
        return c;
    };
}

const std::vector<PortraitSheet>& portrait_sheets() {
    static const std::vector<PortraitSheet> sheets = {
        {"face", 67, 67, 10, 500, false},
        {"face2", 67, 67, 12, 600, false},
        {"face3", 67, 67, 12, 700, false},
        {"face4", 157, 153, 1, 800, true},
    };
    return sheets;
}

// The box backgrounds drawn as distortion meshes of 4 x 4.
const std::vector<const char*>& panel_meshes() {
    static const std::vector<const char*> names = {"dialog", "dialog_brown"};
    return names;
}

std::vector<Item> widget_items() {
    std::vector<Item> v;
    for (const PortraitSheet& s : portrait_sheets()) {
        v.push_back({s.name, sheet_columns(s) * s.cell_w, sheet_rows(s) * s.cell_h, portrait_sheet(s)});
        v.back().hot_x = v.back().hot_y = 0;
    }
    v.push_back({"back", 72, 72, portrait_backs(), 3, 8, 1});
    v.push_back({"face_back", 84, 84, portrait_frame()});
    v.push_back({"dialog", 48, 48, panel(0xF0DEB4, 0x6A3A18, 31)});
    v.push_back({"dialog_brown", 48, 48, panel(0x7A4E2C, 0x2E1808, 37)});
    const struct {
        const char* name;
        uint32_t color;
        bool check;
        float light;
    } buttons[] = {{"ok_free", 0x3C8030, true, 1.0f},       {"ok_focus", 0x3C8030, true, 1.3f},
                   {"ok_click", 0x3C8030, true, 0.7f},      {"cancel_free", 0xA03020, false, 1.0f},
                   {"cancel_focus", 0xA03020, false, 1.3f}, {"cancel_click", 0xA03020, false, 0.7f}};
    for (const auto& b : buttons) v.push_back({b.name, 25, 25, round_button(b.color, b.check, b.light)});
    v.push_back({"main_side", 32, 6, frame_side()});
    v.back().hot_x = 0;
    v.push_back({"main_corner", 12, 12, frame_corner()});
    return v;
}
