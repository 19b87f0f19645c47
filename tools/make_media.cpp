// Makes the game's default sprites and "media.script": every sprite the game names is drawn from
// shapes, gradients and noise, packed into one atlas texture, and declared in the resource
// script with its group (group 3 is made ready at start-up, group 1 when a level uses it).
//
//   tool_make_media [data folder, default data]
//
// The output is the same on every run: the noise comes from a fixed hash, not a random source.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/engine_impl.h"
#include "engine/media_decode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba rgb(uint32_t argb, float alpha = 1.0f) {
    return {float((argb >> 16) & 255) / 255.0f, float((argb >> 8) & 255) / 255.0f, float(argb & 255) / 255.0f,
            alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba with_alpha(Rgba c, float a) {
    c.a = std::clamp(a, 0.0f, 1.0f);
    return c;
}

// "Over" compositing of straight-alpha colours.
Rgba over(Rgba top, Rgba bottom) {
    float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {};
    auto ch = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Value noise from an integer hash: the same numbers on every machine.
float hash01(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float value_noise(float x, float y, int seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = hash01(xi, yi, seed), b = hash01(xi + 1, yi, seed);
    float c = hash01(xi, yi + 1, seed), d = hash01(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fbm(float x, float y, int seed) {
    float sum = 0, amp = 0.5f, f = 1;
    for (int i = 0; i < 4; ++i) {
        sum += value_noise(x * f, y * f, seed + i * 17) * amp;
        f *= 2;
        amp *= 0.5f;
    }
    return sum / 0.9375f;
}

// A shape gives the colour at (u, v), both -1..1 across the sprite (y down), for frame `frame`.
using Shape = std::function<Rgba(float u, float v, int frame)>;

constexpr float k_pi = 3.14159265f;

Shape soft_disc(uint32_t inner, uint32_t outer, float power = 2.0f) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        return with_alpha(mix(rgb(inner), rgb(outer), d), std::pow(std::max(0.0f, 1 - d), power));
    };
}

Shape ring_glow(uint32_t color, float radius, float width) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        float a = std::exp(-((d - radius) * (d - radius)) / (2 * width * width));
        a += 0.3f * std::pow(std::max(0.0f, 1 - d), 3.0f);
        return with_alpha(rgb(color), a * smooth(1.0f, 0.9f, d));
    };
}

// A shaded ball with a rim, for solid round things.
Shape ball(uint32_t color, uint32_t rim, int seed = 0, float grain = 0.0f) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        float light = 0.75f + 0.35f * (-u * 0.5f - v * 0.7f) * (1 - d * 0.5f);
        float n = grain > 0 ? (fbm(u * 4 + 9, v * 4 + 9, seed) - 0.5f) * grain : 0.0f;
        Rgba c = rgb(color);
        c = {c.r * (light + n), c.g * (light + n), c.b * (light + n), 1};
        c = mix(c, rgb(rim), smooth(0.8f, 0.95f, d));
        return with_alpha(c, smooth(1.0f, 0.94f, d));
    };
}

// A rectangle of material: noise along the grain, darker edges.
Shape slab(uint32_t color, uint32_t edge, int seed, float stretch = 1.0f, float grain = 0.35f) {
    return [=](float u, float v, int) {
        float n = fbm(u * 3 * stretch + 5, v * 12 / stretch + 5, seed);
        float e = std::max(std::fabs(u), std::fabs(v));
        Rgba c = rgb(color);
        float k = 1 - grain * 0.5f + grain * n;
        c = {c.r * k, c.g * k, c.b * k, 1};
        return mix(c, rgb(edge), smooth(0.75f, 0.98f, e));
    };
}

Shape face(uint32_t color, int mood) {
    Shape base = ball(color, 0x604000);
    return [=](float u, float v, int f) {
        Rgba c = base(u, v, f);
        if (c.a <= 0) return c;
        Rgba ink = rgb(0x201008);
        // Eyes.
        for (float ex : {-0.32f, 0.32f}) {
            float dy = mood == 2 ? 0.16f : 0.1f;
            float d = std::sqrt((u - ex) * (u - ex) / 0.012f + (v + 0.25f) * (v + 0.25f) / (dy * dy));
            if (d < 1) c = mix(c, ink, smooth(1.0f, 0.8f, d));
            if (mood == 3) { // angry brows
                float by = -0.48f + (ex < 0 ? 1 : -1) * (u - ex) * 0.5f;
                if (std::fabs(v - by) < 0.05f && std::fabs(u - ex) < 0.2f) c = ink;
            }
        }
        // Mouth: smile, frown, open or flat.
        float mv = v - 0.3f;
        if (mood == 2) {
            float d = std::sqrt(u * u / 0.03f + mv * mv / 0.04f);
            if (d < 1) c = mix(c, ink, smooth(1.0f, 0.85f, d));
        } else if (std::fabs(u) < 0.45f) {
            // y grows downwards: a smile's corners are higher (smaller v) than its middle.
            float curve = mood == 0 ? -0.6f * u * u + 0.1f : mood == 1 ? 0.6f * u * u : 0.05f;
            if (std::fabs(mv - curve) < 0.06f) c = mix(c, ink, 0.9f);
        }
        return c;
    };
}

Shape arrow(uint32_t color) {
    // Points along +x; a soft outline keeps it visible on any sky.
    return [=](float u, float v, int) {
        float inside = std::max(u - 0.8f, std::max(-0.6f - u, std::fabs(v) - (0.8f - u) * 0.6f));
        if (inside < 0) return mix(rgb(color), rgb(0xFFFFFF), smooth(-0.3f, 0.0f, inside) * 0.5f);
        return with_alpha(rgb(0x000000), 0.6f * smooth(0.15f, 0.0f, inside));
    };
}

Shape vignette(uint32_t color, float from) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        return with_alpha(rgb(color), smooth(from, 1.0f, d));
    };
}

Shape star(uint32_t color, int points, float sharp) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u);
        float r = 0.35f + 0.65f * std::pow(std::fabs(std::cos(ang * float(points) * 0.5f)), sharp);
        float a = smooth(r, r * 0.5f, d) + 0.5f * std::pow(std::max(0.0f, 1 - d), 3.0f);
        return with_alpha(mix(rgb(0xFFFFFF), rgb(color), d * 1.5f), a);
    };
}

Shape cloud(int seed) {
    return [=](float u, float v, int) {
        float body = 1 - (u * u + v * v * 2.2f);
        float n = fbm(u * 2.5f + float(seed), v * 2.5f, seed);
        float a = smooth(0.0f, 0.5f, body + (n - 0.5f) * 0.9f);
        float shade = 1 - 0.25f * std::max(0.0f, v);
        Rgba c = rgb(0xFFFFFF);
        c = {c.r * shade, c.g * shade, c.b * shade * 1.02f, a * 0.9f};
        return c;
    };
}

Shape beam(uint32_t color) {
    return [=](float u, float v, int) {
        float a = std::pow(std::max(0.0f, 1 - std::fabs(u)), 2.0f) * smooth(1.0f, -0.6f, v);
        return with_alpha(rgb(color), a);
    };
}

Shape streak(uint32_t color) {
    // A taper from a bright head at the left to nothing at the right.
    return [=](float u, float v, int) {
        float t = (u + 1) * 0.5f;
        float width = 1 - t;
        float a = smooth(width, width * 0.3f, std::fabs(v)) * (1 - t * 0.8f);
        return with_alpha(mix(rgb(0xFFFFFF), rgb(color), t), a);
    };
}

Shape frame_box(uint32_t color, float thick) {
    return [=](float u, float v, int) {
        float e = std::max(std::fabs(u), std::fabs(v));
        float a = smooth(1 - thick - 0.05f, 1 - thick, e) * smooth(1.0f, 0.96f, e);
        return with_alpha(rgb(color), a);
    };
}

Shape rope() {
    return [=](float u, float v, int) {
        float twist = std::fmod((u * 64 + v * 2) + 64, 1.0f);
        float shade = 0.7f + 0.3f * std::sin(twist * 2 * k_pi);
        Rgba c = rgb(0xA07840);
        c = {c.r * shade, c.g * shade, c.b * shade, smooth(1.0f, 0.7f, std::fabs(v))};
        return c;
    };
}

Shape saw(uint32_t color, int teeth) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u);
        float tooth = std::fmod(ang / (2 * k_pi) * float(teeth) + 10, 1.0f);
        float r = 0.8f + 0.2f * (1 - tooth);
        Rgba c = rgb(color);
        float light = 0.8f + 0.3f * std::sin(ang * 3);
        c = {c.r * light, c.g * light, c.b * light, smooth(r, r - 0.04f, d)};
        if (d < 0.18f) c = mix(c, rgb(0x303030), smooth(0.18f, 0.12f, d));
        return c;
    };
}

Shape flake(uint32_t color, int seed) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u) + float(seed) * 0.3f;
        float arm = std::fabs(std::sin(ang * 3)) * d;
        float a =
            smooth(0.08f, 0.0f, arm) * smooth(1.0f, 0.7f, d) + 0.4f * std::pow(std::max(0.0f, 1 - d), 4.0f);
        return with_alpha(rgb(color), a);
    };
}

Shape frost(int seed, float strength) {
    return [=](float u, float v, int) {
        float n = fbm(u * 3 + float(seed), v * 3, seed);
        float cracks = std::fabs(std::sin((u * 7 + n * 5) * 2) * std::sin((v * 7 - n * 4) * 2));
        float edge = std::max(std::fabs(u), std::fabs(v));
        float a = (0.25f + 0.5f * n + 0.4f * smooth(0.15f, 0.0f, cracks)) * strength;
        return with_alpha(mix(rgb(0xD8F0FF), rgb(0x80C8FF), n), a * smooth(1.0f, 0.8f, edge));
    };
}

Shape leaf(uint32_t color, uint32_t vein) {
    return [=](float u, float v, int) {
        float d = u * u + v * v * 3.5f * (1 + 0.4f * u);
        Rgba c = rgb(color);
        if (std::fabs(v) < 0.04f) c = rgb(vein);
        return with_alpha(c, smooth(1.0f, 0.85f, d));
    };
}

Shape flower(uint32_t petals, uint32_t heart) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u);
        float r = 0.55f + 0.4f * std::fabs(std::cos(ang * 2.5f));
        Rgba c = d < 0.28f ? rgb(heart) : rgb(petals);
        return with_alpha(c, smooth(r, r - 0.08f, d));
    };
}

Shape button(uint32_t top, uint32_t bottom, uint32_t border) {
    return [=](float u, float v, int) {
        float rx = std::max(0.0f, std::fabs(u) - 0.9f) / 0.1f,
              ry = std::max(0.0f, std::fabs(v) - 0.6f) / 0.4f;
        float d = std::sqrt(rx * rx + ry * ry);
        Rgba c = mix(rgb(top), rgb(bottom), (v + 1) * 0.5f);
        c = mix(c, rgb(border), smooth(0.55f, 0.8f, std::max(d, std::fabs(u) > 0.96f ? 1.0f : 0.0f)));
        return with_alpha(c, smooth(1.0f, 0.9f, d));
    };
}

Shape cursor_arrow(uint32_t fill = 0xFFFFFF) {
    return [=](float u, float v, int) {
        // Tip at the top left corner.
        float x = (u + 1) * 0.5f, y = (v + 1) * 0.5f;
        bool inside = x >= 0 && y >= x * 0.9f && x + y * 0.55f < 0.95f;
        bool near = y >= x * 0.9f - 0.08f && x + y * 0.55f < 1.05f && x > -0.04f;
        if (inside) return rgb(fill);
        if (near) return rgb(0x000000);
        return Rgba{};
    };
}

// Animated: little stars circling.
Shape circling_stars(int frames) {
    return [=](float u, float v, int f) {
        Rgba c{};
        for (int i = 0; i < 3; ++i) {
            float ang = float(i) * 2 * k_pi / 3 + float(f) / float(frames) * 2 * k_pi / 3;
            float cx = 0.6f * std::cos(ang), cy = 0.25f * std::sin(ang) - 0.3f;
            float du = (u - cx) / 0.3f, dv = (v - cy) / 0.3f;
            Rgba s = star(0xFFE040, 5, 3)(du, dv, 0);
            if (std::fabs(du) > 1 || std::fabs(dv) > 1) s = {};
            c = over(s, c);
        }
        return c;
    };
}

Shape empty() {
    return [](float, float, int) { return Rgba{}; };
}

// A flying machine's hull seen from the side: a rounded belly under a glass dome, a dark rim and a row
// of rivets.
Shape hull(uint32_t color, uint32_t rim, uint32_t glass) {
    Shape metal = ball(color, rim, 71, 0.25f);
    return [=](float u, float v, int f) {
        // The belly: the lower part of an ellipse; the dome: a smaller circle above it.
        const float belly = std::sqrt(u * u + (v - 0.15f) * (v - 0.15f) / 0.55f);
        const float dome = std::sqrt((u * u) / 0.25f + (v + 0.35f) * (v + 0.35f) / 0.3f);
        Rgba c{};
        if (dome < 1) {
            Rgba g = rgb(glass);
            const float shine = std::exp(-((u + 0.15f) * (u + 0.15f) + (v + 0.6f) * (v + 0.6f)) / 0.01f);
            c = with_alpha(mix(g, rgb(0xFFFFFF), shine), smooth(1.0f, 0.92f, dome) * 0.85f);
        }
        if (belly < 1 && v > -0.35f) {
            Rgba m = metal(u * 0.9f, (v - 0.15f) * 1.3f, f);
            const bool rivet = std::fabs(v - 0.1f) < 0.06f && std::fmod(std::fabs(u) + 0.05f, 0.2f) < 0.08f;
            if (rivet) m = mix(m, rgb(0xE0E0E0), 0.7f);
            c = over(with_alpha(m, smooth(1.0f, 0.95f, belly)), c);
        }
        return c;
    };
}

// Animated: one claw finger of the gripper, bending shut over the frames.
Shape claw(uint32_t color, int frames) {
    return [=](float u, float v, int f) {
        const float bend = float(f) / float(std::max(1, frames - 1)) * 0.9f;
        // The finger runs down from the top centre and curls toward the middle as it closes.
        const float t = (v + 1) * 0.5f;
        const float centre = 0.35f * std::sin(t * bend * k_pi * 0.5f) - 0.1f;
        const float w = 0.22f * (1 - 0.6f * t);
        const float d = std::fabs(u - centre) - w;
        Rgba c = rgb(color);
        const float light = 0.8f + 0.3f * (centre - u);
        c = {c.r * light, c.g * light, c.b * light, 1};
        return with_alpha(c, smooth(0.06f, 0.0f, d) * smooth(1.0f, 0.9f, v));
    };
}

// Fire and blood drops: a soft disc with noise, tinted.
Shape blob(uint32_t inner, uint32_t outer, int seed, float rough) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v);
        float n = fbm(u * 3 + float(seed), v * 3, seed);
        float a = std::pow(std::max(0.0f, 1 - d), 1.5f) * (1 - rough + rough * n * 1.6f);
        return with_alpha(mix(rgb(inner), rgb(outer), d), a);
    };
}

Shape shard(uint32_t color, int seed) {
    // An irregular polygon of a broken piece.
    return [=](float u, float v, int) {
        float ang = std::atan2(v, u);
        float r = 0.6f + 0.35f * value_noise(ang * 1.2f + 4, 1, seed);
        float d = std::sqrt(u * u + v * v);
        Rgba c = rgb(color);
        float light = 0.8f + 0.3f * (-u - v) * 0.5f;
        c = {c.r * light, c.g * light, c.b * light, smooth(r, r - 0.06f, d)};
        return c;
    };
}

// One frame of a spinning coin: a disc squashed across by the turn, with a rim and a raised ring.
Shape coin(uint32_t color, uint32_t rim, int frame, int frames) {
    const float squash = std::max(0.12f, std::fabs(std::cos(float(frame) / float(frames) * k_pi)));
    return [=](float u, float v, int) {
        float x = u / squash;
        float d = std::sqrt(x * x + v * v);
        if (d > 1) return Rgba{};
        float light = 0.8f + 0.35f * (-x * 0.4f - v * 0.6f);
        Rgba c = rgb(color);
        c = {c.r * light, c.g * light, c.b * light, 1};
        if (std::fabs(d - 0.62f) < 0.07f) c = mix(c, rgb(0xFFFFFF), 0.35f);
        c = mix(c, rgb(rim), smooth(0.82f, 0.95f, d));
        // The edge shows as the coin turns.
        if (squash < 0.5f) c = mix(c, rgb(rim), 0.5f - squash);
        return with_alpha(c, smooth(1.0f, 0.93f, d));
    };
}

// A leather purse, tied at the neck, that the coin pit's coins fall into: a round sack below, a frilled
// mouth above the cord.
Shape pouch(uint32_t leather, uint32_t cord) {
    return [=](float u, float v, int) {
        // The sack: an ellipse over the lower two thirds; the mouth: a narrower frill at the top.
        const float sy = (v - 0.3f) / 0.68f, sx = u / 0.9f;
        const float sack = sx * sx + sy * sy;
        const bool in_mouth = v < -0.3f && v > -0.95f && std::fabs(u) < 0.25f + 0.35f * (-0.3f - v);
        if (sack > 1 && !in_mouth) return Rgba{};
        float light = 0.75f + 0.35f * (-u * 0.5f - v * 0.3f);
        Rgba c = rgb(leather);
        c = {c.r * light, c.g * light, c.b * light, 1};
        if (std::fabs(v + 0.33f) < 0.06f && std::fabs(u) < 0.45f) c = rgb(cord);
        if (sack <= 1) c = mix(c, rgb(0x2A1608), smooth(0.8f, 1.0f, sack));
        return c;
    };
}

// A cut gem seen from above: an octagon with a table, facets lit from the top left.
Shape gem(uint32_t color) {
    return [=](float u, float v, int) {
        float e = std::max(std::fabs(u) + std::fabs(v) * 0.45f, std::fabs(v) + std::fabs(u) * 0.45f);
        if (e > 0.95f) return Rgba{};
        float ang = std::atan2(v, u);
        float facet = std::floor((ang + k_pi) / (k_pi / 4));
        float light = e < 0.45f ? 1.15f : 0.65f + 0.45f * std::fabs(std::sin(facet * 1.7f + 0.4f));
        Rgba c = rgb(color);
        c = {std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), 1};
        float shine = std::exp(-((u + 0.3f) * (u + 0.3f) + (v + 0.35f) * (v + 0.35f)) / 0.02f);
        c = mix(c, rgb(0xFFFFFF), shine);
        return with_alpha(c, smooth(0.95f, 0.88f, e));
    };
}

// A small tooltip icon: a drop, a flame, a ghost, a flake or a ring.
Shape icon(int kind, uint32_t color) {
    return [=](float u, float v, int) {
        float a = 0;
        switch (kind) {
        case 0: { // drop
            float d = std::sqrt(u * u + (v - 0.3f) * (v - 0.3f));
            a = smooth(0.62f, 0.55f, d) + smooth(0.08f, 0.0f, std::fabs(u) - (0.3f - v) * 0.45f) *
                                              (v < 0.3f && v > -0.95f ? 1.0f : 0.0f);
            break;
        }
        case 1: { // flame
            float w = (1 - v) * 0.5f * (0.55f + 0.2f * std::sin(v * 7));
            a = smooth(0.06f, 0.0f, std::fabs(u) - w) * smooth(-1.0f, -0.8f, v) * smooth(1.0f, 0.85f, v);
            break;
        }
        case 2: { // ghost
            float d = std::sqrt(u * u + (v + 0.2f) * (v + 0.2f));
            float body =
                v > -0.2f && std::fabs(u) < 0.6f && v < 0.8f + 0.15f * std::sin(u * 12) ? 1.0f : 0.0f;
            a = std::max(smooth(0.62f, 0.55f, d), body);
            float eyes = std::min(std::hypot(u + 0.22f, v + 0.25f), std::hypot(u - 0.22f, v + 0.25f));
            if (eyes < 0.12f) return with_alpha(rgb(0x102010), a);
            break;
        }
        case 3: // flake
            return flake(color, 5)(u, v, 0);
        default: // ring
            return ring_glow(color, 0.6f, 0.12f)(u, v, 0);
        }
        return with_alpha(mix(rgb(0xFFFFFF), rgb(color), 0.6f + 0.4f * std::sqrt(u * u + v * v)), a);
    };
}

// A segmented shell seen from above: an oval with bands across, lit from the top left.
Shape sophit_shell(uint32_t color, uint32_t band, int seed) {
    return [=](float u, float v, int) {
        float d = std::sqrt(u * u + v * v * 1.1f);
        if (d > 1) return Rgba{};
        float light = 0.8f + 0.3f * (-u * 0.4f - v * 0.6f);
        float n = (fbm(u * 5 + 3, v * 5 + 3, seed) - 0.5f) * 0.3f;
        Rgba c = rgb(color);
        c = {c.r * (light + n), c.g * (light + n), c.b * (light + n), 1};
        float stripe = std::fabs(std::sin(u * 3 * k_pi));
        c = mix(c, rgb(band), smooth(0.25f, 0.05f, stripe) * 0.7f);
        c = mix(c, rgb(band), smooth(0.8f, 0.97f, d));
        return with_alpha(c, smooth(1.0f, 0.94f, d));
    };
}

struct Item {
    std::string name;
    int w, h;
    Shape shape;
    int group = 3;
    int frames = 1; // more than 1: an Animation, frames side by side
    float fps = 12;
    const char* mode = "LOOP";
    float hot_x = -1, hot_y = -1; // default: the centre
    const char* blend = nullptr;  // blend mode flags, or the default
    // Where packing put it.
    int x = 0, y = 0;
};

std::vector<Item> shared_items() {
    std::vector<Item> v;
    auto add = [&](const char* name, int w, int h, Shape s) { v.push_back({name, w, h, std::move(s)}); };
    // Shared sprites of the frame pipeline, the HUD and body drawing.
    add("korona", 128, 128, ring_glow(0xFFE0A0, 0.6f, 0.12f));
    add("glare", 64, 64, soft_disc(0xFFFFFF, 0xFFFFFF, 2.0f));
    add("marker_red", 32, 32, arrow(0xE02020));
    add("marker_yellow", 32, 32, arrow(0xF0D020));
    add("marker_blue", 32, 32, arrow(0x3060F0));
    add("blackout", 128, 128, vignette(0x000000, 0.3f));
    add("whiteout", 64, 64, soft_disc(0xFFFFFF, 0xFFFFFF, 0.8f));
    add("rope_01", 512, 8, rope());
    add("spark", 106, 16, streak(0xFFC060));
    v.back().hot_x = 0;
    add("blade_wheel", 64, 64, saw(0xC8D0D8, 16));
    add("monometer_glare", 64, 64, ring_glow(0xFFFFFF, 0.5f, 0.2f));
    add("yellow_frame", 64, 64, frame_box(0xF0D020, 0.12f));
    add("ice_fx", 64, 64, frost(1, 0.9f));
    add("ice_fx_gl", 64, 64, frost(2, 0.6f));
    add("ice_fx_gl2", 64, 64, frost(3, 0.4f));
    v.push_back({"shock_stars", 48, 32, circling_stars(6), 3, 6, 12});
    // The pilots' faces: a laugh that shakes, and none at all; the smile that stands for five coins.
    v.push_back({"joke2", 32, 32,
                 [](float u, float v, int f) { return face(0xFFD040, 2)(u, v + (f ? 0.08f : 0.0f), f); }, 3,
                 2, 8});
    v.push_back({"pic_empty", 4, 4, empty(), 3, 2, 1});
    add("emoticon_smile", 24, 24, face(0xFFD040, 0));
    // Sky.
    add("halo_white", 128, 128, soft_disc(0xFFFFFF, 0xFFFFFF, 2.5f));
    add("halo", 128, 128, soft_disc(0xE0E8FF, 0xA0B0FF, 2.5f));
    add("halo_yellow", 128, 128, soft_disc(0xFFF0A0, 0xFFC040, 2.5f));
    add("halo_red", 128, 128, soft_disc(0xFF9060, 0xFF3010, 2.5f));
    add("moon", 64, 64, ball(0xF0F0E8, 0xC0C0B8, 7, 0.5f));
    add("star", 16, 16, star(0xD0E0FF, 4, 6));
    for (int i = 1; i <= 7; ++i) add(("cloud" + std::to_string(i)).c_str(), 192, 96, cloud(i * 31));
    for (int i = 1; i <= 3; ++i)
        add(("victory_ray_0" + std::to_string(i)).c_str(), 32, 64,
            beam(i == 1   ? 0xFFF0C0
                 : i == 2 ? 0xFFE080
                          : 0xFFFFFF));
    // Particle sprites of the effect channels and the bodies' own effects.
    add("smoke", 32, 32, blob(0xB0B0B0, 0x707070, 11, 0.5f));
    add("smoke_cloud", 64, 64, blob(0x909090, 0x404040, 12, 0.6f));
    add("fire", 32, 32, blob(0xFFE080, 0xFF4000, 13, 0.4f));
    add("ice_breath", 32, 32, blob(0xFFFFFF, 0x80C0FF, 14, 0.4f));
    add("sparcle", 16, 16, star(0xFFD080, 4, 8));
    add("energy", 16, 16, soft_disc(0xFFFFFF, 0x40A0FF, 1.5f));
    add("firestar", 16, 16, star(0x60FF60, 4, 8));
    add("biofire", 32, 32, blob(0xC0FF80, 0x20A020, 15, 0.4f));
    add("blood", 16, 16, blob(0xC01010, 0x600000, 16, 0.3f));
    add("blast", 64, 64, blob(0xFFF0C0, 0xFF6010, 17, 0.5f));
    add("ice_sparcle", 16, 16, star(0xC0E8FF, 6, 10));
    add("snow", 16, 16, flake(0xFFFFFF, 1));
    add("ice", 32, 32, shard(0xC0E8FF, 18));
    add("shock", 32, 32, star(0x80C0FF, 5, 4));
    add("shepa", 16, 16, shard(0xC09050, 19));
    add("console", 16, 16, soft_disc(0x80FF80, 0x20C020, 1.5f));
    add("fury", 32, 32, blob(0xFF80FF, 0xA020A0, 20, 0.4f));
    add("blow", 32, 32, ring_glow(0xFFFFFF, 0.55f, 0.15f));
    add("fly", 8, 8, ball(0x202020, 0x000000));
    add("rose", 16, 16, flower(0xE02040, 0xFFD040));
    add("sophit_splash", 16, 16, blob(0xE0E040, 0x80A020, 21, 0.3f));
    add("planc", 32, 8, slab(0xB08050, 0x604020, 22, 3));
    add("sophit_part", 16, 16, shard(0x90A040, 23));
    add("sparke", 16, 16, star(0xFFF0C0, 4, 10));
    add("stone_part", 12, 12, shard(0x909090, 24));
    add("glare_ignus", 64, 64, soft_disc(0xFFFFFF, 0xFF8040, 2.0f));
    add("flare", 32, 32, soft_disc(0xFFFFFF, 0xB8C0FF, 1.6f)); // the flash of a charged body's pulse
    add("rem_shepka_1", 5, 23, slab(0xC09050, 0x705028, 25, 0.3f));
    add("rem_hermit_3", 26, 17, blob(0xD0C060, 0x806020, 26, 0.3f));
    add("z", 16, 16, blob(0xFF5030, 0xA01000, 27, 0.35f)); // the puffs of a pilot's rage
    // Menus and the cursor.
    add("button1_free", 192, 48, button(0x506080, 0x283040, 0xA0A8C0));
    add("button1_focus", 192, 48, button(0x7088B0, 0x384868, 0xF0D020));
    add("button1_click", 192, 48, button(0x283040, 0x506080, 0xF0D020));
    add("cursor_editor", 32, 32, cursor_arrow());
    v.back().hot_x = v.back().hot_y = 0;
    // One pointer per joined device, each in its own colour.
    static const uint32_t device_colors[] = {0xFFFFFF, 0xFF6060, 0x60E060, 0x60A0FF,
                                             0xFFE040, 0xE070FF, 0x60F0F0, 0xFFA040};
    static const char* const device_cursors[] = {"cursor_editor_0", "cursor_editor_1", "cursor_editor_2",
                                                 "cursor_editor_3", "cursor_editor_4", "cursor_editor_5",
                                                 "cursor_editor_6", "cursor_editor_7"};
    for (int i = 0; i < 8; ++i) {
        add(device_cursors[i], 32, 32, cursor_arrow(device_colors[i]));
        v.back().hot_x = v.back().hot_y = 0;
    }
    // Tooltip icons of the improvements, and the coins that fly to the purse, turning.
    add("ico_blood2", 16, 16, icon(0, 0xD01020));
    add("ico_fire2", 16, 16, icon(1, 0xFF7010));
    add("ico_ghost2", 16, 16, icon(2, 0x80F080));
    add("ico_frost2", 16, 16, icon(3, 0x80C0FF));
    add("ico_halo2", 16, 16, icon(4, 0xB080FF));
    for (int i = 1; i <= 10; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "au_%02d", i);
        add(name, 24, 24, coin(0xE8C040, 0x8C5C10, i - 1, 10));
        std::snprintf(name, sizeof name, "ar_%02d", i);
        add(name, 24, 24, coin(0xD4D8E0, 0x687078, i - 1, 10));
        if (i > 9) continue;
        std::snprintf(name, sizeof name, "ae_%02d", i);
        add(name, 24, 24, coin(0xC87840, 0x6C3418, i - 1, 9));
    }
    add("purse", 68, 98, pouch(0x8A5A2C, 0xD8B040));
    // The flying machine: a hull, the gripper's claw bending shut and the small pilot's face.
    add("copter_grunt", 48, 36, hull(0x6878A0, 0x283040, 0x80C0E0));
    v.push_back({"zahvat", 24, 24, claw(0x9098A8, 8), 3, 8, 12});
    v.push_back({"pic_melka", 24, 24, [](float u, float v, int f) { return face(0xFFD040, f % 4)(u, v, 0); },
                 3, 4, 4});
    add("empty", 2, 2, empty());
    return v;
}

std::vector<Item> level_items() {
    std::vector<Item> v;
    auto add = [&](const char* name, int w, int h, Shape s) { v.push_back({name, w, h, std::move(s), 1}); };
    // Debris of broken bodies, at the sizes of their shapes.
    add("rem_metall_01", 6, 30, slab(0x8890A0, 0x404850, 31, 0.3f));
    add("rem_metall_02", 28, 18, slab(0x8890A0, 0x404850, 32));
    add("rem_metall_03", 40, 18, slab(0x7880A0, 0x404850, 33));
    add("rem_metall_04", 19, 16, slab(0x9098A8, 0x404850, 34));
    add("rem_desk_1", 5, 25, slab(0xB08050, 0x604020, 35, 0.3f));
    add("rem_rotor_02", 26, 35, shard(0x707880, 36));
    add("rem_rotor_03", 26, 35, shard(0x808890, 37));
    add("rem_rotor_04", 26, 35, shard(0x606870, 38));
    add("rem_propeller_1", 3, 32, slab(0xA0A0A0, 0x505050, 39, 0.2f));
    add("rem_ring_1", 25, 25, ring_glow(0x909090, 0.7f, 0.1f));
    add("rem_ring_2", 20, 20, ring_glow(0xA0A0A0, 0.7f, 0.1f));
    add("rem_hermit_1", 25, 25, shard(0xC0B060, 40));
    add("rem_hermit_2", 17, 17, shard(0xB0A050, 41));
    add("rem_hermit_4", 40, 8, slab(0xC0B060, 0x807030, 42, 3));
    add("rem_fire_1", 5, 20, blob(0xFFC040, 0x802000, 43, 0.3f));
    add("rem_fire_2", 5, 24, blob(0xFFC040, 0x802000, 44, 0.3f));
    add("rem_fire_3", 10, 19, blob(0xFFC040, 0x802000, 45, 0.3f));
    add("food_01", 10, 10, ball(0xE04020, 0x802010));
    add("rem_shepka_2", 6, 23, slab(0xB08048, 0x705028, 46, 0.3f));
    add("rem_shepka_3", 7, 26, slab(0xA87840, 0x705028, 47, 0.3f));
    add("basket_01", 22, 20, slab(0xC8A060, 0x705028, 48, 2, 0.6f));
    add("rem_robot_01", 14, 14, shard(0x8088A0, 49));
    add("rem_robot_02", 28, 5, slab(0x8088A0, 0x404850, 50, 3));
    add("rem_robot_03", 11, 16, shard(0x7880A0, 51));
    add("rem_robot_04", 5, 5, ball(0x80A0FF, 0x4060A0));
    add("rem_robot_04_gl", 16, 16, soft_disc(0xC0D8FF, 0x4080FF));
    add("rem_robot_05", 11, 10, shard(0x8088A0, 52));
    add("rem_robot_06", 32, 17, shard(0x7078A0, 53));
    add("rem_robot_07", 15, 31, shard(0x8088A0, 54));
    add("rem_robot_08", 13, 39, slab(0x7880A0, 0x404850, 55, 0.3f));
    add("rem_robot_09", 31, 27, shard(0x8890A8, 56));
    add("oskolok_01", 13, 16, shard(0xA0B0C0, 57));
    add("wood_gross_01", 30, 30, shard(0x906838, 58));
    add("wood_gross_02", 25, 20, shard(0x987040, 59));
    add("wood_gross_03", 35, 10, slab(0x906838, 0x583818, 60, 3));
    add("wood_gross_04", 20, 20, shard(0x805830, 61));
    // The sophit's body and legs: a chitinous shell with bands, and a thin jointed limb.
    add("sophit_body_02", 67, 58, sophit_shell(0x90A040, 0x405018, 68));
    add("sophit_leg_02", 69, 14, slab(0x80902C, 0x344010, 69, 4, 0.5f));
    // Vines of the decorations.
    add("spa", 29, 9, slab(0x408030, 0x204018, 62, 3));
    add("spa_fade", 29, 9, slab(0x80B060, 0x406030, 63, 3));
    add("spa_flower", 20, 20, flower(0xF060A0, 0xFFE040));
    add("spa_flower_fade", 20, 20, flower(0xF0B0D0, 0xFFF0A0));
    add("spa_leaf", 20, 12, leaf(0x50A040, 0x306020));
    add("spa_leaf_fade", 20, 12, leaf(0xA0D080, 0x608040));
    // Projectiles.
    add("oilcan_01", 20, 28, slab(0xC03020, 0x601810, 64, 0.5f, 0.2f));
    // The fire can a vorgal copter swings on its chain.
    add("firecan", 29, 27, slab(0xD05018, 0x682808, 72, 0.5f, 0.2f));
    add("shrap", 8, 8, ball(0xFFE0A0, 0x806020));
    add("mortar_ball", 14, 14, ball(0x404040, 0x101010, 65, 0.3f));
    add("dynamite_s", 6, 14, slab(0xD03020, 0x701010, 66, 0.3f, 0.1f));
    // The glass of a broken flask.
    add("oskolok_02", 46, 19, shard(0xB0E0D0, 67));
    // Banner poles, at the sizes of their bodies.
    add("flag_pole_bone_01", 47, 5, slab(0xE0D8C0, 0x908870, 68, 4, 0.3f));
    add("flag_pole_01", 49, 5, slab(0x8A5A30, 0x4A2A10, 69, 4));
    add("flag_pole_02", 40, 5, slab(0x707880, 0x303840, 70, 4, 0.2f));
    add("flag_pole_03", 23, 5, slab(0x9A6A38, 0x4A2A10, 71, 3));
    // Gems: the icon of each colour, and the rays with their glare that a loose gem shines with.
    struct GemColour {
        const char* icon;
        const char* ray;
        const char* ray_gl;
        uint32_t color;
    };
    static const GemColour gems[] = {{"gem_ruby", "gem_red", "gem_red_gl", 0xD02040},
                                     {"gem_topaz", "gem_yellow", "gem_yellow_gl", 0xFFB020},
                                     {"gem_emerald", "gem_green", "gem_green_gl", 0x40D040},
                                     {"gem_saphyr", "gem_blue", "gem_blue_gl", 0x4080FF},
                                     {"gem_amethyst", "gem_purple", "gem_purple_gl", 0x9050E0}};
    for (const GemColour& g : gems) {
        add(g.icon, 24, 24, gem(g.color));
        add(g.ray, 40, 8, streak(g.color));
        v.back().hot_x = 0;
        add(g.ray_gl, 32, 32, soft_disc(0xFFFFFF, g.color, 1.5f));
    }
    return v;
}

// ---- walking figures ----

float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
    float abx = bx - ax, aby = by - ay;
    float len2 = abx * abx + aby * aby;
    float t = len2 > 0 ? std::clamp(((px - ax) * abx + (py - ay) * aby) / len2, 0.0f, 1.0f) : 0.0f;
    float dx = px - (ax + abx * t), dy = py - (ay + aby * t);
    return std::sqrt(dx * dx + dy * dy);
}

// The colours of a figure family.
struct FigureLook {
    uint32_t skin, cloth, trim, legs;
    float girth; // torso half width in pixels
};

// The poses of a figure's animations.
enum FigurePose {
    POSE_IDLE1,
    POSE_IDLE2,
    POSE_IDLE3,
    POSE_IDLE4,
    POSE_WALK,
    POSE_SOVER,
    POSE_STANDING,
    POSE_FLY,
    POSE_GREET,
    POSE_SHOOT
};

// A figure 16 x 32 pixels, feet at the bottom: head, torso, two arms and two legs as rounded strokes,
// posed by the animation and its frame.
Shape figure(FigureLook look, int pose, int frames) {
    return [=](float u, float v, int f) {
        const float x = u * 8, y = v * 16; // pixels from the centre
        const float t = float(f) / float(std::max(frames, 1));
        const float swing = std::sin(t * 2 * k_pi);
        float bob = 0, lean = 0;
        float hip_y = 3, head_y = -10.5f;
        float foot_l = -2.5f, foot_r = 2.5f, foot_y = 15;
        float hand_lx = -4, hand_ly = 2, hand_rx = 4, hand_ry = 2;
        bool gun = false;
        switch (pose) {
        case POSE_IDLE1:
            bob = 0.4f * swing;
            break;
        case POSE_IDLE2: // hands on the hips
            hand_lx = -5.5f, hand_ly = -1, hand_rx = 5.5f, hand_ry = -1;
            bob = 0.3f * swing;
            break;
        case POSE_IDLE3: // looks about
            lean = 0.8f * swing;
            break;
        case POSE_IDLE4: // scratches the head
            hand_rx = 2.5f, hand_ry = -12 + swing;
            break;
        case POSE_WALK:
            foot_l = 4.5f * swing, foot_r = -4.5f * swing;
            hand_lx = -3.5f * swing, hand_rx = 3.5f * swing;
            bob = 0.6f * std::fabs(swing);
            break;
        case POSE_SOVER: // crouched, hands on the knees
            hip_y = 8, head_y = -4;
            foot_l = -4, foot_r = 4;
            hand_lx = -4, hand_ly = 8, hand_rx = 4, hand_ry = 8;
            break;
        case POSE_STANDING: { // getting up from the ground
            const float k = 1 - t;
            hip_y = 3 + 8 * k, head_y = -10.5f + 10 * k;
            foot_l = -2.5f - 2 * k, foot_r = 2.5f + 2 * k;
            hand_ly = 2 + 8 * k, hand_ry = 2 + 8 * k;
            break;
        }
        case POSE_FLY: // limbs thrown about
            foot_l = -6 + swing, foot_r = 6 - swing, foot_y = 12;
            hand_lx = -7, hand_ly = -11 + 2 * swing, hand_rx = 7, hand_ry = -11 - 2 * swing;
            break;
        case POSE_GREET: // one arm up, waving
            hand_rx = 5 + 2 * swing, hand_ry = -14;
            hand_lx = -4.5f, hand_ly = -4 + swing;
            break;
        case POSE_SHOOT: { // the arm aims from straight down (frame 0) to straight up (the last)
            const float a = -k_pi / 2 + t * k_pi * float(frames) / float(std::max(frames - 1, 1));
            hand_rx = 1 + 7 * std::cos(a), hand_ry = -5 - 7 * std::sin(a);
            gun = true;
            break;
        }
        }
        head_y += bob;
        const float shoulder_y = head_y + 4.5f;
        Rgba c{};
        auto stroke = [&](float ax, float ay, float bx, float by, float r, uint32_t colour) {
            const float d = segment_distance(x, y, ax, ay, bx, by);
            const float a = smooth(r + 0.5f, r - 0.5f, d);
            if (a > 0) c = over(with_alpha(rgb(colour), a), c);
        };
        stroke(-1.5f, hip_y, foot_l, foot_y, 1.6f, look.legs);
        stroke(1.5f, hip_y, foot_r, foot_y, 1.6f, look.legs);
        stroke(-2, shoulder_y, hand_lx, hand_ly, 1.2f, look.cloth);
        stroke(lean * 0.5f, shoulder_y, lean * 0.5f, hip_y - 1, look.girth, look.cloth);
        stroke(-look.girth + 0.5f, hip_y - 1.5f, look.girth - 0.5f, hip_y - 1.5f, 0.8f, look.trim);
        stroke(2, shoulder_y, hand_rx, hand_ry, 1.2f, look.cloth);
        if (gun) {
            const float gx = hand_rx + (hand_rx - 1) * 0.35f, gy = hand_ry + (hand_ry + 5) * 0.35f;
            stroke(hand_rx, hand_ry, gx, gy, 0.9f, 0x303030);
        }
        stroke(lean, head_y, lean, head_y, 3.2f, look.skin);
        // Eyes: a figure looks to the right (its sprite is mirrored to look left).
        const float ex = lean + 1.4f, ey = head_y - 0.5f;
        if ((x - ex) * (x - ex) + (y - ey) * (y - ey) < 0.5f) c = over(rgb(0x201008), c);
        return c;
    };
}

std::vector<Item> figure_items() {
    std::vector<Item> v;
    struct Family {
        const char* prefix;
        FigureLook look;
    };
    static const Family families[] = {{"human_", {0xE0B890, 0x8A6A48, 0x503820, 0x5A4A3A, 3.2f}},
                                      {"master_", {0xD8B088, 0x5A3A8A, 0xE0C040, 0x382858, 3.6f}},
                                      {"plush_", {0xF0C8C0, 0xE080A0, 0xFFFFFF, 0xC06080, 4.0f}},
                                      {"soldier_", {0xC8A080, 0x5A6A48, 0x303030, 0x404838, 3.4f}}};
    struct Anim {
        const char* name;
        int pose, frames;
        float fps;
    };
    // The greeting plays at 10 frames a second, the speed a greeting figure varies; the shoot frames
    // are chosen by the aim and do not run.
    static const Anim anims[] = {{"idle1", POSE_IDLE1, 4, 4},       {"idle2", POSE_IDLE2, 4, 4},
                                 {"idle3", POSE_IDLE3, 4, 4},       {"idle4", POSE_IDLE4, 4, 6},
                                 {"walk", POSE_WALK, 8, 12},        {"sover", POSE_SOVER, 2, 4},
                                 {"standing", POSE_STANDING, 4, 8}, {"fly", POSE_FLY, 2, 8},
                                 {"greet", POSE_GREET, 4, 10},      {"shoot", POSE_SHOOT, 9, 0}};
    for (const Family& fam : families)
        for (const Anim& a : anims) {
            Item it{std::string(fam.prefix) + a.name,
                    16,
                    32,
                    figure(fam.look, a.pose, a.frames),
                    1,
                    a.frames,
                    a.fps};
            v.push_back(it);
        }
    return v;
}

// ---- banners ----

// A cloth of a banner or ribbon: its colours and pattern follow the words of its name.
Shape cloth(const std::string& name, int seed) {
    auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
    uint32_t base = has("red")                    ? 0xC02020
                    : has("green")                ? 0x30A040
                    : has("yell") || has("gold")  ? 0xE0B020
                    : has("dblue")                ? 0x203090
                    : has("purple")               ? 0x7030A0
                    : has("black")                ? 0x202020
                    : has("white")                ? 0xE8E8E0
                    : has("bone") || has("skull") ? 0xD8D0B0
                                                  : 0;
    if (base == 0) {
        // Other cloths take a colour of their own from the name.
        uint32_t h = 2166136261u;
        for (char ch : name) h = (h ^ uint8_t(ch)) * 16777619u;
        static const uint32_t palette[] = {0xB02828, 0x2848B0, 0x289048, 0xC08020, 0x802890, 0x208890};
        base = palette[h % 6];
    }
    const uint32_t trim = has("gold") || has("leit") || has("noion") ? 0x402000 : 0xF0D040;
    const bool ribbon = has("lenta") || has("strip") || has("gaiar2");
    const bool emblem = has("skull") || has("sophit") || has("legio") || has("melka") || has("kelete");
    return [=](float u, float v, int) {
        const float n = fbm(u * 3 + float(seed), v * 6, seed);
        Rgba c = rgb(base);
        const float shade = 0.85f + 0.3f * n;
        c = {c.r * shade, c.g * shade, c.b * shade, 1};
        if (ribbon) {
            if (std::fabs(u) > 0.6f) c = mix(c, rgb(trim), 0.8f);
        } else {
            const float e = std::max(std::fabs(u), std::fabs(v));
            if (e > 0.82f) c = mix(c, rgb(trim), 0.85f);
            if (emblem && u * u + (v + 0.2f) * (v + 0.2f) * 2 < 0.2f) c = mix(c, rgb(0xF0F0E0), 0.9f);
        }
        return c;
    };
}

// A cloth mesh: the grid of the banner that draws it and its texture on the page.
struct ClothMesh {
    const char* name;
    int columns, rows;
    int width, height;
};

const std::vector<ClothMesh>& cloth_meshes() {
    static const std::vector<ClothMesh> meshes = {
        {"flag_bone_01", 5, 5, 32, 50},        {"flag_bone_02", 5, 5, 32, 50},
        {"flag_nuker", 5, 3, 45, 38},          {"flag_gaush", 5, 3, 45, 38},
        {"flag_obergaush", 5, 3, 45, 38},      {"flag_gaiadjava", 5, 5, 45, 51},
        {"flag_leit", 5, 5, 47, 63},           {"flag_oberleit", 5, 5, 47, 63},
        {"flag_noion", 5, 5, 47, 63},          {"flag_seheshal", 5, 5, 47, 63},
        {"flag_immortal", 7, 5, 46, 64},       {"flag_gaiar2_yell", 5, 10, 28, 162},
        {"flag_skull_yell", 5, 10, 39, 92},    {"flag_skull", 5, 10, 39, 92},
        {"flag_gold", 5, 5, 38, 53},           {"flag_legio", 5, 4, 26, 38},
        {"flag_sophit_01", 5, 5, 32, 73},      {"flag_gaiar2", 5, 10, 28, 137},
        {"flag_melka_01", 5, 5, 32, 73},       {"flag_melka_02", 5, 5, 32, 73},
        {"flag_kelete_01", 5, 5, 32, 63},      {"flag_lenta_bone", 3, 10, 16, 150},
        {"flag_lenta_yellow", 3, 13, 16, 150}, {"flag_lenta_green", 3, 12, 13, 176},
        {"flag_lenta_dblue", 3, 16, 13, 203},  {"flag_lenta_red", 3, 16, 13, 203},
        {"flag_lenta_black", 3, 12, 13, 176},  {"flag_lenta_white", 3, 18, 13, 238},
        {"flag_lenta_gold", 3, 18, 13, 238},   {"flag_lenta_gaiar", 3, 20, 15, 336},
        {"flag_red_strip", 5, 3, 58, 22},      {"flag_green_strip", 5, 3, 58, 22},
        {"flag_purple_strip", 5, 3, 58, 22},   {"flag_lenta_redish", 3, 8, 15, 138}};
    return meshes;
}

// The cloth textures: long ribbons are drawn at most 96 pixels tall, since the mesh stretches its
// texture over the cloth whatever its size.
std::vector<Item> cloth_items() {
    std::vector<Item> v;
    int seed = 70;
    for (const ClothMesh& m : cloth_meshes())
        v.push_back({m.name, std::max(m.width, 12), std::min(m.height, 96), cloth(m.name, seed++), 1});
    return v;
}

// ---- equipment: weapons, their chains and sockets, plates, the bow and the baskets ----

// The light of a point on a part lit from the top left: s is the place across the part (-1 top, 1 bottom)
// or any slope the part shows.
Rgba lit(uint32_t color, float light) {
    Rgba c = rgb(color);
    return {std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), 1};
}

// A polished metal band across a part: lighter above, a bright line of highlight, darker below.
Rgba metal(uint32_t color, float s) {
    float light = 1.05f - 0.35f * s + 0.35f * std::exp(-(s + 0.45f) * (s + 0.45f) / 0.03f);
    return lit(color, light);
}

// Wood along the grain, for handles, bows, plates and baskets.
Rgba wood(uint32_t color, float u, float v, int seed) {
    float n = fbm(u * 1.5f + 3, v * 9 + 3, seed);
    float grain = 0.8f + 0.35f * n - 0.12f * v;
    return lit(color, grain);
}

// Draws the shape a pixel inside its sprite with a thin dark outline around it, as every item's art.
Shape outlined(Shape s, int w, int h, uint32_t ink = 0x181410) {
    const float ku = 1 + 2.0f / float(w), kv = 1 + 2.0f / float(h);
    const float du = 2.0f / float(w), dv = 2.0f / float(h);
    return [=](float u, float v, int f) {
        const float x = u * ku, y = v * kv;
        Rgba c = s(x, y, f);
        float near = 0;
        for (auto [ox, oy] : {std::pair{du, 0.0f}, {-du, 0.0f}, {0.0f, dv}, {0.0f, -dv}})
            near = std::max(near, std::clamp(s(x + ox, y + oy, f).a, 0.0f, 1.0f));
        return over(c, with_alpha(rgb(ink), near * 0.85f));
    };
}

// A blade along x: its hilt at the holder's side (left), the tip at the right, curved up by `curve`, its
// full width kept to `taper` of its length; the cutting edge below shines.
Shape blade(uint32_t color, uint32_t hilt, float curve, float taper) {
    return [=](float u, float v, int) {
        Rgba c{};
        // The grip and the guard.
        if (u < -0.86f && std::fabs(v) < 0.28f) c = lit(hilt, 0.7f - 0.2f * v);
        if (std::fabs(u + 0.8f) < 0.07f && std::fabs(v) < 0.9f) c = metal(hilt, v);
        const float t = (u + 0.73f) / 1.73f;
        if (t < 0 || t > 1) return c;
        const float half = t < taper ? 0.6f : 0.6f * (1 - t) / (1 - taper);
        const float centre = -curve * t * t;
        const float s = (v - centre) / std::max(half, 0.001f);
        const float a = smooth(half, half - 0.1f, std::fabs(v - centre));
        if (a <= 0) return c;
        Rgba m = metal(color, s);
        if (std::fabs(s) < 0.12f && t < 0.7f) m = lit(color, 0.7f); // the fuller
        if (s > 0.6f) m = mix(m, rgb(0xF4F8FF), 0.6f);              // the cutting edge
        return over(with_alpha(m, a), c);
    };
}

// A hammer head across the handle's end: a block, banded, on a stub of its wooden handle.
Shape hammer(uint32_t color, uint32_t handle, bool wooden, int seed) {
    return [=](float u, float v, int) {
        Rgba c{};
        if (u < 0 && std::fabs(v) < 0.16f) c = wood(handle, u, v, seed);
        const float e = std::max(std::fabs((u - 0.3f) / 0.68f), std::fabs(v) / 0.96f);
        if (e < 1) {
            Rgba m = wooden ? wood(color, v, u, seed + 1) : metal(color, v * 0.6f + u * 0.4f);
            if (std::fabs(std::fabs(v) - 0.62f) < 0.07f) m = lit(wooden ? 0x505860 : color, 0.6f); // bands
            c = over(with_alpha(m, smooth(1.0f, 0.9f, e)), c);
        }
        return c;
    };
}

// An axe blade: a fan widening away from the haft, its edge a curve at the right.
Shape axe(uint32_t color, uint32_t haft, float spread, int seed) {
    return [=](float u, float v, int) {
        Rgba c{};
        if (std::fabs(v + 0.05f) < 0.13f) c = wood(haft, u, v, seed);
        const float t = (u + 0.4f) / 1.4f;
        if (t < 0) return c;
        const float half = 0.22f + (spread - 0.22f) * std::pow(t, 0.8f);
        const float edge = 0.95f - 0.25f * v * v;
        if (std::fabs(v) < half && u < edge) {
            Rgba m = metal(color, v / std::max(half, 0.01f) * 0.5f - 0.3f * t);
            if (u > edge - 0.16f) m = mix(m, rgb(0xF4F8FF), 0.55f);
            const float a = smooth(half, half - 0.08f, std::fabs(v)) * smooth(edge, edge - 0.06f, u);
            c = over(with_alpha(m, a), c);
        }
        return c;
    };
}

// A spear head or a pole blade standing across the haft: a long diamond along y.
Shape spike(uint32_t color, uint32_t haft, int seed) {
    return [=](float u, float v, int) {
        Rgba c{};
        if (u < 0 && std::fabs(v) < 0.14f) c = wood(haft, u, v, seed);
        const float d =
            std::fabs(u) / 0.95f + std::fabs(v) / 0.98f * 0.75f + std::fabs(v) * std::fabs(u) * 0.4f;
        if (d < 1) c = over(with_alpha(metal(color, u + v * 0.3f), smooth(1.0f, 0.9f, d)), c);
        return c;
    };
}

// A gun: a barrel along x with its muzzle at the right, the body and a grip at the left.
Shape gun(uint32_t color, uint32_t stock, float barrel) {
    return [=](float u, float v, int) {
        Rgba c{};
        if (u < -0.1f && v > -0.7f && v < 0.85f && u > -0.98f) c = wood(stock, u, v, 81);
        if (u > -0.3f && std::fabs(v + 0.1f) < barrel) c = metal(color, (v + 0.1f) / barrel);
        if (u > 0.85f && std::fabs(v + 0.1f) < barrel * 1.2f) c = lit(color, 0.6f); // the muzzle ring
        if (u > 0.95f && std::fabs(v + 0.1f) < barrel * 0.4f) c = rgb(0x101010);
        return c;
    };
}

// A mace head: a ball of the colour with `spikes` points (0: smooth), stone grain when `grain`.
Shape mace(uint32_t color, uint32_t rim, int spikes, float grain, int seed) {
    Shape body = ball(color, rim, seed, grain);
    return [=](float u, float v, int f) {
        const float d = std::sqrt(u * u + v * v);
        Rgba c{};
        if (spikes > 0) {
            const float ang = std::atan2(v, u);
            const float ray = std::pow(std::fabs(std::cos(ang * float(spikes) * 0.5f)), 12.0f);
            const float r = 0.7f + 0.3f * ray;
            if (d < r) c = with_alpha(metal(0xC8C8C8, v), smooth(r, r - 0.05f, d));
        }
        const float k = spikes > 0 ? 1.0f / 0.72f : 1.0f;
        return over(body(u * k, v * k, f), c);
    };
}

// A chain link seen face on (an oval ring) or edge on (a flat bar).
Shape chain_link(uint32_t color, bool edge_on) {
    return [=](float u, float v, int) {
        if (edge_on) {
            const float a = smooth(0.4f, 0.3f, std::fabs(v)) * smooth(1.0f, 0.9f, std::fabs(u));
            return with_alpha(metal(color, v / 0.4f), a);
        }
        const float d = std::sqrt(u * u + v * v);
        const float ring = std::fabs(d - 0.68f);
        return with_alpha(metal(color, v), smooth(0.3f, 0.2f, ring));
    };
}

// A socket: a dark hexagonal hollow in a rim of metal, lit from the top left.
Shape socket_art(uint32_t rim) {
    return [=](float u, float v, int) {
        const float hex = std::max(std::fabs(u) * 0.866f + std::fabs(v) * 0.5f, std::fabs(v));
        if (hex > 0.95f) return Rgba{};
        Rgba c = metal(rim, v * 0.7f + u * 0.3f);
        if (hex < 0.6f) c = lit(0x30283A, 0.8f + 0.3f * (u + v));
        return with_alpha(c, smooth(0.95f, 0.88f, hex));
    };
}

// An armour plate: a rounded shield of wood or metal with rivets at its corners.
Shape plate(uint32_t color, bool wooden, float rust, int seed) {
    return [=](float u, float v, int) {
        const float rx = std::max(0.0f, std::fabs(u) - 0.6f) / 0.4f,
                    ry = std::max(0.0f, std::fabs(v) - 0.75f) / 0.25f;
        const float d = std::sqrt(rx * rx + ry * ry);
        if (d > 1) return Rgba{};
        Rgba c = wooden ? wood(color, v, u, seed) : metal(color, v * 0.5f + u * 0.5f);
        if (rust > 0) c = mix(c, rgb(0x8A4A20), rust * fbm(u * 3 + 7, v * 3, seed));
        if (std::fabs(std::fabs(u) - 0.55f) < 0.15f && std::fabs(std::fabs(v) - 0.75f) < 0.08f)
            c = lit(0xD0D0D0, 0.9f - 0.2f * v); // rivets
        return with_alpha(c, smooth(1.0f, 0.85f, d));
    };
}

// A bow along x: a bent stave with its string.
Shape bow_art() {
    return [=](float u, float v, int) {
        const float stave = -0.75f + 1.5f * u * u;
        Rgba c{};
        if (std::fabs(v - 0.7f) < 0.1f && std::fabs(u) < 0.93f) c = rgb(0xE8E0C8);
        if (std::fabs(v - stave) < 0.28f && std::fabs(u) < 0.98f) c = wood(0x8A5A28, u, v, 83);
        return c;
    };
}

// A bundle of wicker baskets tied together.
Shape baskets() {
    return [=](float u, float v, int) {
        Rgba c{};
        for (float cy : {-0.55f, 0.05f, 0.62f}) {
            const float e = std::max(std::fabs(u) / (0.9f - 0.1f * (v - cy)), std::fabs(v - cy) / 0.3f);
            if (e < 1) {
                const float weave =
                    std::fabs(std::sin(u * 14)) * 0.5f + std::fabs(std::sin((v - cy) * 20)) * 0.5f;
                c = with_alpha(lit(0xC8A060, 0.7f + 0.35f * weave - 0.2f * (v - cy)), smooth(1.0f, 0.9f, e));
            }
        }
        return c;
    };
}

// A bar: a handle, an arm or a connector along x, of wood or metal.
Shape bar(uint32_t color, bool wooden, float thick, int seed) {
    return [=](float u, float v, int) {
        const float a = smooth(thick, thick - 0.12f, std::fabs(v)) * smooth(1.0f, 0.92f, std::fabs(u));
        if (a <= 0) return Rgba{};
        Rgba c = wooden ? wood(color, u, v, seed) : metal(color, v / thick);
        if (!wooden && std::fabs(std::fmod(u + 1.05f, 0.5f)) < 0.06f) c = lit(color, 0.6f); // rings
        return with_alpha(c, a);
    };
}

// A claw: three curved fingers from a cuff at the left.
Shape claw_art(uint32_t color) {
    return [=](float u, float v, int) {
        Rgba c{};
        if (u < -0.5f && std::fabs(v) < 0.7f) c = metal(color, v);
        for (float off : {-0.55f, 0.0f, 0.55f}) {
            const float t = (u + 0.5f) / 1.5f;
            if (t < 0 || t > 1) continue;
            const float centre = off * (1 - t * 0.6f) + 0.25f * t * t;
            const float half = 0.2f * (1 - t);
            if (std::fabs(v - centre) < half) c = metal(color, (v - centre) / std::max(half, 0.01f));
        }
        return c;
    };
}

// The glare of a sprite: a white sheen across it, from the top left, where the sprite shows.
Shape glare_of(Shape s) {
    return [=](float u, float v, int f) {
        const float a = std::clamp(s(u, v, f).a, 0.0f, 1.0f);
        const float sheen = std::exp(-std::pow(u * 0.45f + v * 0.9f + 0.25f, 2.0f) / 0.06f);
        return with_alpha(rgb(0xFFFFFF), a * (0.25f + 0.75f * sheen));
    };
}

// An item's icon for the shop and the panels: the item's picture fitted into a dark round slot.
Shape item_icon(Shape s, int w, int h) {
    const float fit = 26.0f / float(std::max(w, h));
    const float su = 32.0f / (float(w) * fit), sv = 32.0f / (float(h) * fit);
    return [=](float u, float v, int f) {
        const float d = std::sqrt(u * u + v * v);
        Rgba c = with_alpha(mix(rgb(0x403828), rgb(0x18140C), d), smooth(1.0f, 0.93f, d) * 0.9f);
        c = mix(c, rgb(0xA08050), smooth(0.86f, 0.93f, d) * smooth(1.0f, 0.95f, d));
        const float x = u * su, y = v * sv;
        if (std::fabs(x) <= 1 && std::fabs(y) <= 1) c = over(s(x, y, f), c);
        return c;
    };
}

// A banner's icon: its pole with a cloth hanging down.
Shape banner_icon(uint32_t cloth, uint32_t pole) {
    return [=](float u, float v, int) {
        Rgba c{};
        if (std::fabs(v + 0.75f) < 0.09f && std::fabs(u) < 0.85f) c = wood(pole, u, v, 85);
        const float wave = 0.08f * std::sin(v * 6 + 1);
        if (v > -0.66f && v < 0.85f && std::fabs(u - wave) < 0.5f - 0.1f * (v + 0.66f))
            c = lit(cloth, 0.95f - 0.25f * (u - wave) - 0.1f * v);
        return c;
    };
}

// One equipment sprite: its art, and whether a glare sprite and an icon go with it.
struct EquipmentArt {
    const char* name;
    int w, h;
    Shape shape;
    bool glare;
    bool icon;
};

// Colours of the materials.
constexpr uint32_t IRON = 0x8890A0, STEEL = 0xB8C4D0, DARK = 0x585E68, GOLD = 0xE0B040, SILVER = 0xD8DCE4,
                   BRONZE = 0xB87840, OAK = 0x8A5A30, LEATHER = 0x5A3A20, BONE = 0xE0D8C0, STONE = 0x8A8478;

std::vector<EquipmentArt> equipment_art() {
    std::vector<EquipmentArt> v;
    auto add = [&](const char* name, int w, int h, Shape s, bool glare, bool icon) {
        v.push_back({name, w, h, outlined(std::move(s), w, h), glare, icon});
    };
    // The bow and the baskets.
    add("bow1", 66, 9, bow_art(), false, true);
    add("basket_load_01", 27, 51, baskets(), false, true);
    // Chain links: large ones are drawn at 0.66 and so are made larger.
    add("chain_small", 10, 6, chain_link(IRON, false), false, false);
    add("chain_small2", 10, 6, chain_link(IRON, true), false, false);
    add("chain_large", 18, 10, chain_link(DARK, false), false, false);
    add("chain_large2", 18, 10, chain_link(DARK, true), false, false);
    // Sockets.
    add("socket_s", 10, 10, socket_art(BRONZE), false, false);
    add("socket_m", 14, 14, socket_art(BRONZE), false, false);
    add("socket_l", 18, 18, socket_art(GOLD), false, false);
    add("socket_g", 23, 23, socket_art(SILVER), false, false);
    // Armour plates.
    add("plate_wood_light", 12, 28, plate(0xB08050, true, 0, 86), false, true);
    add("plate_wood_heavy", 15, 27, plate(0x805030, true, 0, 87), false, true);
    add("plate_rusty", 13, 31, plate(IRON, false, 0.8f, 88), false, true);
    add("plate_iron", 16, 31, plate(IRON, false, 0, 89), true, true);
    add("plate_heavy", 15, 38, plate(DARK, false, 0, 90), true, true);
    add("plate_silver", 15, 27, plate(SILVER, false, 0, 91), true, true);
    add("plate_imperia", 15, 31, plate(GOLD, false, 0, 92), true, true);
    add("plate_armor", 16, 33, plate(STEEL, false, 0, 93), true, true);
    // Hammers.
    add("hammer_wood", 22, 28, hammer(0xA07040, OAK, true, 94), true, true);
    add("hammer_kolotun", 17, 35, hammer(0x906030, OAK, true, 95), true, true);
    add("hammer_iron", 17, 29, hammer(IRON, OAK, false, 96), true, true);
    add("hammer_klevec", 16, 32, hammer(STEEL, OAK, false, 97), true, true);
    add("hammer_war", 16, 40, hammer(DARK, OAK, false, 98), true, true);
    add("hammer_vorgal", 17, 34, hammer(0x607048, LEATHER, false, 99), false, true);
    add("hammer_gold", 19, 31, hammer(GOLD, OAK, false, 100), true, true);
    // Axes and pole arms.
    add("axe_iron", 18, 23, axe(IRON, OAK, 0.9f, 101), true, true);
    add("axe_axis", 27, 27, axe(STEEL, OAK, 0.95f, 102), true, true);
    add("axe_pike", 9, 45, spike(STEEL, OAK, 103), true, true);
    add("axe_eclips", 30, 32, axe(SILVER, OAK, 1.0f, 104), true, true);
    add("axe_bagor", 30, 20, axe(DARK, OAK, 0.8f, 105), true, true);
    add("axe_posolski", 12, 40, spike(IRON, OAK, 106), true, true);
    add("axe_berdish", 22, 34, axe(IRON, OAK, 1.0f, 107), true, true);
    add("axe_mamba", 32, 32, axe(0x70A070, LEATHER, 1.0f, 108), true, true);
    add("axe_gold", 19, 35, axe(GOLD, OAK, 1.0f, 109), true, true);
    // Blades.
    add("claw_blade", 40, 12, blade(STEEL, LEATHER, 0.5f, 0.3f), true, true);
    add("kathib_blade", 60, 12, blade(STEEL, BRONZE, 0.25f, 0.6f), true, true);
    add("katar_blade", 50, 12, blade(SILVER, LEATHER, 0, 0.7f), true, true);
    add("broad_blade", 44, 17, blade(IRON, OAK, 0, 0.8f), true, true);
    add("saian_blade", 46, 14, blade(STEEL, 0x3A3A60, 0.35f, 0.6f), true, true);
    add("hisaian_blade", 36, 20, blade(STEEL, 0x3A3A60, 0.6f, 0.5f), true, true);
    add("severn_blade", 52, 12, blade(0xA0B0C8, LEATHER, 0.1f, 0.7f), true, true);
    add("palash_blade", 48, 15, blade(STEEL, BRONZE, 0.15f, 0.75f), true, true);
    add("silver_blade", 44, 14, blade(SILVER, GOLD, 0.1f, 0.7f), true, true);
    add("liberia_blade", 51, 15, blade(IRON, BRONZE, 0, 0.75f), true, true);
    add("imperia_blade", 57, 10, blade(STEEL, GOLD, 0, 0.8f), true, true);
    add("innata_blade", 48, 14, blade(0xC0A8D8, LEATHER, 0.2f, 0.7f), true, true);
    add("gold_blade", 44, 14, blade(GOLD, DARK, 0, 0.75f), true, true);
    add("sun_blade", 48, 20, blade(0xF0C850, BRONZE, 0.1f, 0.7f), true, true);
    // Guns.
    add("mortar", 22, 10, gun(DARK, OAK, 0.45f), true, true);
    add("gun_blade", 40, 12, gun(STEEL, LEATHER, 0.3f), true, true);
    add("tribun", 54, 14, gun(IRON, OAK, 0.3f), true, true);
    add("launcher", 44, 13, gun(0x607048, OAK, 0.4f), true, true);
    add("mortar_heavy", 22, 14, gun(DARK, OAK, 0.55f), true, true);
    // Heads on chains, and the cyclon blade.
    add("mace_stone", 26, 26, mace(STONE, 0x4A4438, 0, 0.5f, 110), true, true);
    add("mace_orb", 25, 25, mace(IRON, 0x404850, 0, 0, 111), false, true);
    add("suriken_large", 26, 26, star(STEEL, 4, 3), false, true);
    add("mace_stix2", 35, 9, blade(IRON, DARK, 0, 1.0f), true, true);
    add("mace_blade", 39, 20, axe(STEEL, DARK, 1.0f, 112), true, true);
    add("mace_claw_02", 20, 30, claw_art(IRON), true, true);
    add("mace_star", 25, 25, mace(DARK, 0x303030, 8, 0, 113), false, true);
    add("mace_bich", 22, 26, mace(BRONZE, 0x604020, 6, 0, 114), true, true);
    add("mace_silver", 21, 32, mace(SILVER, 0x707880, 6, 0, 115), true, true);
    add("mace_vorgal", 34, 34, mace(0x607048, 0x283018, 10, 0.3f, 116), false, true);
    add("mace_sharp", 30, 30, saw(STEEL, 12), true, true);
    add("cyclon_blade", 29, 29, saw(0xC0D8F0, 10), false, true);
    // The pieces of the chained weapons.
    add("mace_hand", 30, 8, bar(OAK, true, 0.8f, 117), false, false);
    add("mace_claw_hand", 48, 8, bar(IRON, false, 0.8f, 118), true, false);
    add("mace_hand_silver", 22, 9, bar(SILVER, false, 0.8f, 119), true, false);
    add("mace_orb_hand", 31, 9, bar(IRON, false, 0.6f, 120), false, false);
    add("mace_vorgal_hold", 38, 10, bar(0x607048, false, 0.7f, 121), false, false);
    add("mace_sharp_chain_1", 17, 22, spike(STEEL, DARK, 122), true, false);
    add("mace_sharp_chain_2", 16, 21, spike(STEEL, DARK, 123), true, false);
    add("mace_sharp_chain_3", 15, 20, spike(STEEL, DARK, 124), true, false);
    add("mace_claw_01", 10, 30, claw_art(STEEL), true, false);
    add("cyclon_arm", 50, 10, bar(DARK, false, 0.8f, 125), false, false);
    return v;
}

// The sprites of the equipment with their glares and icons, and the banners' icons (a banner's picture is
// its pole's).
std::vector<Item> equipment_items() {
    std::vector<Item> v;
    for (const EquipmentArt& a : equipment_art()) {
        v.push_back({a.name, a.w, a.h, a.shape, 1});
        if (a.glare) v.push_back({std::string(a.name) + "_gl", a.w, a.h, glare_of(a.shape), 1});
        if (a.icon) v.push_back({std::string(a.name) + "_icon", 32, 32, item_icon(a.shape, a.w, a.h), 1});
    }
    static const std::pair<const char*, uint32_t> poles[] = {{"flag_pole_bone_01", 0xD8D0B0},
                                                             {"flag_pole_01", 0xC02020},
                                                             {"flag_pole_02", 0x2848B0},
                                                             {"flag_pole_03", 0xE0B020}};
    for (const auto& [pole, cloth] : poles)
        v.push_back({std::string(pole) + "_icon", 32, 32,
                     item_icon(outlined(banner_icon(cloth, 0x8A5A30), 32, 32), 32, 32), 1});
    return v;
}

// ---- bonuses: consumables, throwing weapons, lamps, baskets and the turning coin signs ----

// Lit from the top left: a factor for a point of a rounded body at (u, v) with its centre at (cx, cy).
float top_left_light(float u, float v, float cx, float cy) {
    return 0.8f + 0.4f * (-(u - cx) * 0.5f - (v - cy) * 0.7f);
}

Rgba shaded(uint32_t color, float light) {
    Rgba c = rgb(color);
    return {std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), 1};
}

// A glass flask with a cork, filled with a coloured liquid below its shoulder.
Shape flask(uint32_t liquid) {
    return [=](float u, float v, int) {
        const float body = std::sqrt(u * u / 0.81f + (v - 0.3f) * (v - 0.3f) / 0.5f);
        const bool neck = std::fabs(u) < 0.32f && v > -0.78f && v < 0.0f;
        const bool cork = std::fabs(u) < 0.4f && v >= -0.98f && v <= -0.74f;
        if (cork) return with_alpha(shaded(0xA87040, top_left_light(u, v, 0, -0.86f)), 1);
        if (body > 1 && !neck) return Rgba{};
        Rgba c = with_alpha(rgb(0xD8F0F0), 0.45f);
        if (v > 0.05f && body <= 1) c = with_alpha(shaded(liquid, top_left_light(u, v, 0, 0.3f)), 0.95f);
        // The glass: a bright streak on the upper left, a darker rim.
        const float shine = std::exp(-((u + 0.35f) * (u + 0.35f) + (v - 0.05f) * (v - 0.05f)) / 0.02f);
        c = mix(c, with_alpha(rgb(0xFFFFFF), 1), shine);
        const float edge =
            neck && body > 0.85f ? smooth(0.22f, 0.32f, std::fabs(u)) : smooth(0.82f, 1.0f, body);
        return mix(c, with_alpha(rgb(0x305050), 1), edge * 0.8f);
    };
}

// A capsule of two halves lying along x.
Shape capsule(uint32_t left, uint32_t right) {
    return [=](float u, float v, int) {
        const float x = std::max(0.0f, std::fabs(u) - 0.62f) / 0.38f;
        const float d = std::sqrt(x * x + v * v);
        if (d > 1) return Rgba{};
        Rgba c = shaded(u < 0 ? left : right, 0.85f + 0.35f * -v);
        if (std::fabs(u) < 0.03f) c = mix(c, rgb(0x402020), 0.5f);
        const float shine =
            std::exp(-((v + 0.45f) * (v + 0.45f)) / 0.02f) * smooth(0.95f, 0.5f, std::fabs(u));
        c = mix(c, rgb(0xFFFFFF), shine * 0.8f);
        c = mix(c, rgb(0x401010), smooth(0.8f, 1.0f, d));
        return with_alpha(c, smooth(1.0f, 0.9f, d));
    };
}

// A cast-iron kettlebell: a ball with a handle on top.
Shape kettlebell(uint32_t iron) {
    return [=](float u, float v, int) {
        const float ball = std::sqrt(u * u / 0.72f + (v - 0.28f) * (v - 0.28f) / 0.5f);
        const float ring = std::sqrt(u * u / 0.25f + (v + 0.42f) * (v + 0.42f) / 0.2f);
        const bool handle = std::fabs(ring - 1) < 0.3f && v < -0.2f;
        if (ball > 1 && !handle) return Rgba{};
        Rgba c = shaded(iron, top_left_light(u, v, 0, ball <= 1 ? 0.28f : -0.42f) +
                                  0.1f * (fbm(u * 6, v * 6, 5) - 0.5f));
        if (ball <= 1)
            c = mix(c, rgb(0x101010), smooth(0.85f, 1.0f, ball));
        else
            c = mix(c, rgb(0x101010), smooth(0.15f, 0.3f, std::fabs(ring - 1)));
        return c;
    };
}

// A round bomb with a cap and a lit fuse.
Shape bomb() {
    return [](float u, float v, int) {
        const float ball = std::sqrt(u * u / 0.85f + (v - 0.25f) * (v - 0.25f) / 0.48f);
        const bool cap = std::fabs(u) < 0.28f && v > -0.55f && v < -0.3f;
        const float fuse = segment_distance(u, v, 0.0f, -0.55f, 0.35f, -0.9f);
        const float spark = std::sqrt((u - 0.38f) * (u - 0.38f) + (v + 0.92f) * (v + 0.92f));
        if (spark < 0.2f)
            return with_alpha(mix(rgb(0xFFFFC0), rgb(0xFF8020), spark / 0.2f), smooth(0.2f, 0.1f, spark));
        if (fuse < 0.07f) return rgb(0xA08050);
        if (cap) return shaded(0x707880, top_left_light(u, v, 0, -0.42f));
        if (ball > 1) return Rgba{};
        Rgba c = shaded(0x303848, top_left_light(u, v, 0, 0.25f) + 0.15f);
        const float shine = std::exp(-((u + 0.3f) * (u + 0.3f) + (v + 0.1f) * (v + 0.1f)) / 0.03f);
        c = mix(c, rgb(0xC0D0E0), shine * 0.8f);
        return mix(c, rgb(0x080808), smooth(0.85f, 1.0f, ball));
    };
}

// A throwing star of four points with a hole.
Shape throwing_star(uint32_t steel) {
    return [=](float u, float v, int) {
        const float d = std::sqrt(u * u + v * v);
        const float ang = std::atan2(v, u);
        // Four points on the axes over a body of half the size.
        const float r = 0.45f + 0.55f * std::pow(1 - std::fabs(std::sin(ang * 2)), 3.0f);
        if (d > r || d < 0.1f) return Rgba{};
        const float facet = std::sin(ang * 4) > 0 ? 1.1f : 0.8f;
        Rgba c = shaded(steel, facet + 0.25f * (-u - v) * 0.5f);
        c = mix(c, rgb(0x202830), smooth(r - 0.08f, r, d) * 0.8f);
        return with_alpha(c, smooth(r, r - 0.05f, d));
    };
}

// A long needle of steel pointing up, with a ring at its foot.
Shape needle(uint32_t steel) {
    return [=](float u, float v, int) {
        const float t = (v + 1) * 0.5f; // 0 at the tip
        const float half = std::min(0.75f, t * 1.2f);
        const bool ring = v > 0.78f && v < 0.95f && std::fabs(u) < 0.9f;
        if (std::fabs(u) > half && !ring) return Rgba{};
        Rgba c = shaded(steel, 0.75f + 0.5f * (0.5f - u * 0.5f));
        if (ring) c = shaded(0x806040, 0.9f);
        return mix(c, rgb(0x202830), smooth(half * 0.6f, half, std::fabs(u)) * 0.6f);
    };
}

// A spear pointing up: a wooden shaft and a head of `head_len` (in v units from the top) of the given
// width; `winged` adds a cross-guard under the head; `iron_shaft` makes it all metal.
Shape spear(uint32_t head, float head_len, float head_width, bool winged, bool iron_shaft) {
    return [=](float u, float v, int) {
        const float base = -1 + head_len;
        if (v < base) {
            const float t = (v + 1) / head_len; // 0 at the tip, 1 at the base
            const float half =
                head_width * std::sin(std::min(1.0f, t * 1.3f) * k_pi * 0.5f) * (1.05f - 0.3f * t);
            if (std::fabs(u) > half) return Rgba{};
            Rgba c = shaded(head, 0.7f + 0.6f * (u < 0 ? 0.8f : 0.4f));
            if (std::fabs(u) < 0.05f) c = mix(c, rgb(0x404850), 0.4f);
            return mix(c, rgb(0x202830), smooth(half * 0.7f, half, std::fabs(u)) * 0.7f);
        }
        if (winged && v < base + 0.08f && std::fabs(u) < head_width * 1.3f)
            return shaded(head, 0.85f - 0.3f * (v - base) / 0.08f);
        if (std::fabs(u) > 0.3f) return Rgba{};
        if (iron_shaft) return shaded(head, 0.7f + 0.5f * (0.3f - u));
        const float grain = fbm(u * 2, v * 20, 9);
        Rgba c = shaded(0x9A6A38, 0.75f + 0.3f * grain + 0.3f * (0.3f - u));
        return mix(c, rgb(0x4A2A10), smooth(0.2f, 0.3f, std::fabs(u)));
    };
}

// A small lantern: a glowing glass between a dark cap and foot, with bars.
Shape lantern(uint32_t glow) {
    return [=](float u, float v, int) {
        const bool cap = v < -0.55f && std::fabs(u) < 0.9f - (v + 1) * 0.3f;
        const bool foot = v > 0.75f && std::fabs(u) < 0.85f;
        const bool ring = v < -0.8f && std::fabs(std::sqrt(u * u + (v + 1) * (v + 1)) - 0.25f) < 0.1f;
        if (cap || foot || ring) return shaded(0x404850, top_left_light(u, v, 0, 0));
        if (std::fabs(u) > 0.75f || v < -0.55f || v > 0.75f) return Rgba{};
        Rgba c = mix(rgb(0xFFFFE0), rgb(glow), std::sqrt(u * u + v * v * 0.5f));
        if (std::fabs(std::fabs(u) - 0.35f) < 0.07f || std::fabs(u) > 0.66f) c = rgb(0x303840);
        return c;
    };
}

// A wicker basket heaped with its load: round fruits or bundles on top.
Shape loaded_basket(uint32_t load, int seed) {
    return [=](float u, float v, int) {
        if (v > -0.2f) {
            const float half = 0.95f - (v + 0.2f) * 0.2f;
            if (std::fabs(u) > half) return Rgba{};
            const float weave =
                std::sin(u * 18 + (std::fmod(std::floor((v + 1) * 9), 2.0f) > 0.5f ? k_pi : 0));
            Rgba c = shaded(0xC8A060, 0.75f + 0.2f * weave + 0.15f * (-u));
            if (std::fmod((v + 1) * 9, 1.0f) < 0.15f) c = mix(c, rgb(0x6A4A20), 0.6f);
            return mix(c, rgb(0x5A3A18), smooth(half - 0.1f, half, std::fabs(u)));
        }
        // The load: three fruits side by side under a fourth.
        Rgba c{};
        const float cx[4] = {-0.5f, 0.0f, 0.5f, -0.2f};
        const float cy[4] = {-0.3f, -0.35f, -0.3f, -0.7f};
        for (int i = 0; i < 4; ++i) {
            const float d = std::sqrt((u - cx[i]) * (u - cx[i]) / 0.12f + (v - cy[i]) * (v - cy[i]) / 0.06f);
            if (d < 1) {
                const float n = hash01(i, seed, 3) * 0.2f;
                c = with_alpha(mix(shaded(load, top_left_light(u, v, cx[i], cy[i]) + n), rgb(0x301008),
                                   smooth(0.8f, 1.0f, d)),
                               1);
            }
        }
        return c;
    };
}

std::vector<Item> bonus_items() {
    std::vector<Item> v;
    auto add = [&](const char* name, int w, int h, Shape s) { v.push_back({name, w, h, std::move(s), 1}); };
    // Consumables and throwing weapons at the sizes of their bodies, each with its glare.
    add("bulla", 39, 14, capsule(0xD03030, 0xF0F0E8));
    add("bulla_gl", 40, 24, soft_disc(0xFFFFFF, 0xFF8080, 1.4f));
    add("potion_hp", 20, 29, flask(0xE02030));
    add("potion_poison", 20, 29, flask(0x60C020));
    add("giria", 34, 39, kettlebell(0x505458));
    add("giria_gl", 40, 40, soft_disc(0xFFFFFF, 0xA0A8B0, 1.6f));
    add("bomb", 21, 30, bomb());
    add("suriken", 18, 18, throwing_star(0xB0B8C4));
    add("suriken_gl", 24, 24, star(0xFFFFFF, 4, 8));
    add("suriken_bo", 9, 36, needle(0xA8B0B8));
    add("spear_sharp", 12, 57, spear(0xB0B8C0, 0.45f, 0.8f, false, false));
    add("spear_heavy", 14, 55, spear(0x8890A0, 0.4f, 1.0f, false, false));
    add("spear_nail", 7, 46, spear(0x909AA8, 0.2f, 0.9f, false, true));
    add("spear_prota", 22, 54, spear(0xC8B070, 0.42f, 0.7f, true, false));
    // The lamp a machine carries and its light.
    add("lampada_01", 12, 15, lantern(0xFFB030));
    add("lampada_01_gl", 32, 32, soft_disc(0xFFFFE0, 0xFFA020, 1.8f));
    // Baskets with their loads.
    add("basket_load_03", 25, 43, loaded_basket(0xE04020, 3));
    add("basket_load_04", 22, 35, loaded_basket(0xE0C030, 4));
    // The coin signs left lying in a level: a coin that turns, in its metal.
    struct Metal {
        const char* name;
        uint32_t face, rim;
    };
    static const Metal metals[] = {{"gold_sign", 0xE8C040, 0x8C5C10},
                                   {"silver_sign", 0xD4D8E0, 0x687078},
                                   {"copper_sign", 0xC87840, 0x6C3418}};
    for (const Metal& m : metals)
        v.push_back({m.name, 24, 24,
                     [m](float u, float vv, int f) { return coin(m.face, m.rim, f, 10)(u, vv, 0); }, 1, 10,
                     12});
    return v;
}

// ---- insignia: the pilots' emblems, the eagle and its medals, the crest's feather ----

// The symbol on an emblem.
enum EmblemSymbol { SYM_NONE, SYM_SKULL, SYM_CHEVRONS, SYM_STAR, SYM_PIPS, SYM_CROWN, SYM_CRESCENT };

// A round emblem: a metal rim around a field of the faction's or rank's colour with its symbol, and a
// glint that crosses it over the two frames.
Shape emblem(uint32_t field, uint32_t rim, uint32_t ink, EmblemSymbol symbol, int count) {
    return [=](float u, float v, int f) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 1) return Rgba{};
        Rgba c = shaded(field, 0.85f + 0.3f * (-u - v) * 0.4f);
        bool mark = false;
        switch (symbol) {
        case SYM_SKULL: {
            const float head = std::sqrt(u * u / 0.16f + (v + 0.1f) * (v + 0.1f) / 0.13f);
            const bool jaw = std::fabs(u) < 0.22f && v > 0.15f && v < 0.42f;
            const float eye = std::min(std::hypot(u + 0.15f, v + 0.08f), std::hypot(u - 0.15f, v + 0.08f));
            mark = (head < 1 || jaw) && eye > 0.1f && !(jaw && std::fmod(u + 1.0f, 0.14f) < 0.03f);
            break;
        }
        case SYM_CHEVRONS:
            for (int i = 0; i < count; ++i) {
                const float y = 0.3f - 0.28f * float(i) - (float(count) - 1) * -0.14f - 0.15f;
                mark = mark ||
                       (std::fabs(v - (y - 0.45f * (0.5f - std::fabs(u)))) < 0.08f && std::fabs(u) < 0.5f);
            }
            break;
        case SYM_STAR: {
            const float ang = std::atan2(v, u) + k_pi / 2;
            const float r = 0.25f + 0.35f * std::pow(std::fabs(std::cos(ang * 2.5f)), 3.0f);
            mark = d < r;
            break;
        }
        case SYM_PIPS:
            for (int i = 0; i < count; ++i) {
                const float x = (float(i) - (float(count) - 1) * 0.5f) * (count <= 2 ? 0.5f : 0.36f);
                mark = mark || std::hypot(u - x, v) < (count <= 2 ? 0.22f : 0.17f);
            }
            break;
        case SYM_CROWN: {
            const bool band = v > 0.05f && v < 0.3f && std::fabs(u) < 0.5f;
            const float teeth = std::fabs(std::fmod(u + 1.25f, 0.5f) - 0.25f);
            const bool spikes = v <= 0.05f && v > -0.4f && std::fabs(u) < 0.5f && teeth < (v + 0.4f) * 0.6f;
            mark = band || spikes;
            break;
        }
        case SYM_CRESCENT:
            mark = d < 0.5f && std::hypot(u - 0.2f, v - 0.05f) > 0.42f;
            break;
        case SYM_NONE:
            break;
        }
        if (mark) c = shaded(ink, 0.9f + 0.2f * (-u - v) * 0.5f);
        // The rim: bright on the upper left, darker below, with a thin dark outline.
        if (d > 0.78f) c = shaded(rim, 0.8f + 0.35f * (-u - v) * 0.6f);
        c = mix(c, rgb(0x201810), smooth(0.9f, 1.0f, d));
        const float glint =
            std::exp(-std::pow(u + v - (f == 0 ? -0.6f : 0.5f), 2.0f) / 0.02f) * (d < 0.78f ? 0.35f : 0.6f);
        c = mix(c, rgb(0xFFFFFF), glint);
        return with_alpha(c, smooth(1.0f, 0.93f, d));
    };
}

// A heraldic eagle with spread wings, hanging head up, in gilt metal.
Shape eagle() {
    return [](float u, float v, int) {
        const float body = std::sqrt(u * u / 0.09f + (v - 0.05f) * (v - 0.05f) / 0.3f);
        const float head = std::hypot(u / 0.9f, v + 0.68f) / 0.2f;
        const float wing = std::min(std::hypot((u + 0.55f) / 0.45f, (v + 0.2f) / 0.32f),
                                    std::hypot((u - 0.55f) / 0.45f, (v + 0.2f) / 0.32f));
        const float feathers = 0.15f * std::fabs(std::sin(u * 14));
        const bool tail = v > 0.45f && v < 0.95f && std::fabs(u) < 0.12f + (v - 0.45f) * 0.5f;
        const bool beak = u > 0.1f && u < 0.3f && std::fabs(v + 0.66f) < 0.05f;
        const float inside = std::min({body, head, wing + feathers * float(v > -0.2f)});
        if (inside > 1 && !tail && !beak) return Rgba{};
        Rgba c = shaded(0xD8A830, 0.8f + 0.35f * (-u - v) * 0.4f);
        if (wing < body && wing < head && std::fmod(std::fabs(u) * 7, 1.0f) < 0.2f)
            c = mix(c, rgb(0x805010), 0.5f);
        if (beak) c = rgb(0xE06020);
        if (std::hypot(u - 0.06f, v + 0.7f) < 0.05f) c = rgb(0x201000);
        return mix(c, rgb(0x503008), smooth(0.85f, 1.0f, std::min(inside, 1.0f)) * 0.7f);
    };
}

// A medal: a gilt disc hanging from a striped ribbon.
Shape medal() {
    return [](float u, float v, int) {
        if (v < -0.4f) {
            if (std::fabs(u) > 0.55f) return Rgba{};
            return std::fmod(std::fabs(u) + 0.05f, 0.36f) < 0.18f ? rgb(0xC02020) : rgb(0x2040A0);
        }
        const float d = std::sqrt(u * u / 0.81f + (v - 0.25f) * (v - 0.25f) / 0.55f);
        if (d > 1) return Rgba{};
        Rgba c = shaded(0xE0B040, 0.8f + 0.35f * (-u - (v - 0.25f)) * 0.5f);
        if (std::fabs(d - 0.65f) < 0.08f) c = mix(c, rgb(0xFFF0B0), 0.5f);
        return mix(c, rgb(0x604010), smooth(0.85f, 1.0f, d));
    };
}

std::vector<Item> insignia_items() {
    std::vector<Item> v;
    auto anim = [&](const char* name, Shape s) { v.push_back({name, 28, 24, std::move(s), 1, 2, 2}); };
    // Ranks: bronze, silver and gold emblems with chevrons, then a star and a crown.
    anim("pic_hunter", emblem(0x7A5030, 0xB07840, 0xF0D8B0, SYM_CHEVRONS, 1));
    anim("pic_nuker", emblem(0x7A5030, 0xB07840, 0xF0D8B0, SYM_CHEVRONS, 2));
    anim("pic_gaush", emblem(0x405068, 0xC8CCD4, 0xF0F0F0, SYM_CHEVRONS, 1));
    anim("pic_obergaush", emblem(0x405068, 0xC8CCD4, 0xF0F0F0, SYM_CHEVRONS, 2));
    anim("pic_gaiadjava", emblem(0x405068, 0xC8CCD4, 0xF0F0F0, SYM_CHEVRONS, 3));
    anim("pic_batur", emblem(0x702020, 0xE0B840, 0xFFE080, SYM_CHEVRONS, 1));
    anim("pic_tarhan", emblem(0x702020, 0xE0B840, 0xFFE080, SYM_CHEVRONS, 2));
    anim("pic_noion", emblem(0x702020, 0xE0B840, 0xFFE080, SYM_CHEVRONS, 3));
    anim("pic_seneshal", emblem(0x282048, 0xE0B840, 0xFFE080, SYM_STAR, 0));
    anim("pic_immortal2", emblem(0x101010, 0xF0C850, 0xFFD860, SYM_CROWN, 0));
    // Factions of the computer pilots.
    anim("pic_scull_red", emblem(0xB01818, 0x606060, 0xF0E8D8, SYM_SKULL, 0));
    anim("pic_skull_black", emblem(0x181818, 0x808080, 0xE8E0C8, SYM_SKULL, 0));
    anim("pic_gaiar", emblem(0x2A7A30, 0xA08040, 0xF0E060, SYM_STAR, 0));
    anim("pic_kadish", emblem(0x203880, 0xA0A8B8, 0xF0F0E0, SYM_CRESCENT, 0));
    anim("pic_kelete", emblem(0xC09020, 0x604010, 0x301808, SYM_SKULL, 0));
    anim("pic_white", emblem(0xE8E8E0, 0xA0A0A0, 0xE8E8E0, SYM_NONE, 0));
    // The players' numbers in a game of several players, each in its pointer's colour.
    static const uint32_t player_colors[4] = {0xD04040, 0x40A040, 0x4070D0, 0xD0B030};
    for (int i = 0; i < 4; ++i)
        anim(("pic_" + std::to_string(i + 1)).c_str(),
             emblem(player_colors[i], 0xC8CCD4, 0xFFFFFF, SYM_PIPS, i + 1));
    // The eagle and its medals, and the red feather of a crest.
    v.push_back({"pic_eagle", 18, 32, eagle(), 1});
    v.push_back({"pic_medal", 12, 15, medal(), 1});
    v.push_back({"pero_red", 26, 15, leaf(0xD02818, 0x701008), 1});
    return v;
}

#include "make_media_widgets.h"
#include "make_media_overlays.h"
#include "make_media_bosses.h"
#include "make_media_spawners.h"
#include "make_media_editor.h"
#include "make_media_palettes.h"
#include "make_media_menus.h"
#include "make_media_hud.h"
#include "make_media_panel.h"
#include "make_media_menu.h"
#include "make_media_hammer.h"
#include "make_media_scripts.h"
#include "make_media_intro3.h"

// Shelf packing from row `top` down, tallest first, with a 2-pixel gap so filtering never reaches
// a neighbour; `bottom` is the first row left free.
bool pack(std::vector<Item*> order, int width, int top, int& bottom) {
    std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) { return a->h > b->h; });
    int x = 0, y = top, shelf = 0;
    for (Item* it : order) {
        int w = it->w * it->frames + 2, h = it->h + 2;
        if (w > width) return false;
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        it->x = x + 1;
        it->y = y + 1;
        x += w;
        shelf = std::max(shelf, h);
    }
    bottom = y + shelf;
    return true;
}

void draw(const Item& it, std::vector<unsigned char>& rgba, int width) {
    // 3 x 3 samples per pixel for smooth edges.
    for (int f = 0; f < it.frames; ++f)
        for (int py = 0; py < it.h; ++py)
            for (int px = 0; px < it.w; ++px) {
                Rgba sum{};
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx) {
                        float u = ((float(px) + (float(sx) + 0.5f) / 3) / float(it.w)) * 2 - 1;
                        float v = ((float(py) + (float(sy) + 0.5f) / 3) / float(it.h)) * 2 - 1;
                        Rgba c = it.shape(u, v, f);
                        c.a = std::clamp(c.a, 0.0f, 1.0f);
                        sum.r += c.r * c.a, sum.g += c.g * c.a, sum.b += c.b * c.a, sum.a += c.a;
                    }
                size_t o = (size_t(it.y + py) * size_t(width) + size_t(it.x + f * it.w + px)) * 4;
                auto byte = [](float v) {
                    return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255);
                };
                float a = sum.a / 9;
                // Straight alpha; fully transparent pixels keep the colour so edges do not darken.
                Rgba c = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : it.shape(0, 0, f);
                rgba[o] = byte(c.r), rgba[o + 1] = byte(c.g), rgba[o + 2] = byte(c.b), rgba[o + 3] = byte(a);
            }
}

// The creatures, robots and plants of the prefab builders, at the sizes of their bodies.
std::vector<Item> creature_items() {
    std::vector<Item> v;
    auto add = [&](const char* name, int w, int h, Shape s) { v.push_back({name, w, h, std::move(s), 1}); };
    auto anim = [&](const char* name, int w, int h, Shape s, int frames, float fps) {
        v.push_back({name, w, h, std::move(s), 1, frames, fps});
    };
    // The sophit's tail, claw and biting jaw.
    add("sophit_tail_01", 38, 58, sophit_shell(0x88983C, 0x3C4C16, 72));
    add("sophit_claw_02", 48, 27, claw_art(0x80902C));
    anim("sophit_cach", 56, 23, claw(0x98A848, 4), 4, 8);
    // The rag doll: pale cloth that the broken body's colour tints.
    add("rag_torso", 6, 9, slab(0xF0ECE0, 0xA09C90, 73, 0.7f, 0.2f));
    add("rag_head", 4, 5, ball(0xF0D8C0, 0x907860));
    add("rag_arm", 11, 4, slab(0xE8E0D0, 0x989080, 74, 3, 0.2f));
    add("rag_pants", 6, 6, slab(0xE0E0F0, 0x9090A0, 75, 1, 0.2f));
    add("rag_leg", 17, 5, slab(0xE0D8C8, 0x908878, 76, 4, 0.2f));
    // The red robot: console, boosters and their lights, cabin, flame gun, arm segments and claw.
    add("console_red", 104, 20, slab(0xB02818, 0x501008, 77, 4, 0.3f));
    anim("booster_red", 36, 60, hull(0xC03020, 0x601010, 0xFFD080), 2, 12);
    add("booster_red_over1", 36, 60, ring_glow(0xFFB040, 0.55f, 0.1f));
    add("booster_red_over2", 36, 60, soft_disc(0xFFE0A0, 0xFF6010, 3.0f));
    add("booster_red_over3", 36, 60, ring_glow(0xFF6020, 0.8f, 0.06f));
    add("cabin_m", 45, 39, hull(0xA83020, 0x501008, 0x80C0FF));
    add("cabin_m_over1", 45, 39, soft_disc(0xC0E0FF, 0x4080FF, 3.0f));
    add("cabin_m_over2", 45, 39, ring_glow(0xFFFFFF, 0.6f, 0.08f));
    add("firegun_01", 54, 23, gun(0x606870, 0xA03020, 0.3f));
    add("firegun_01_over1", 54, 23, streak(0xFF8020));
    add("firegun_01_over2", 54, 23, soft_disc(0xFFD080, 0xFF4000, 2.5f));
    anim("segment_red", 56, 14, slab(0xB83020, 0x581008, 78, 4, 0.3f), 2, 4);
    anim("kleshnia_red", 40, 26, claw(0xC03020, 4), 4, 8);
    // The furies: a front, and three sets of wings with a glare.
    anim("fury_front_01", 33, 31, blob(0xFF90C0, 0x902060, 79, 0.3f), 2, 12);
    const uint32_t wing_colours[3] = {0xF0A0FF, 0xA0F0FF, 0xFFE080};
    const char* const wing_sets[3] = {"fury_back_0", "fury_back2_0", "fury_back3_0"};
    const int wing_sizes[4][2] = {{14, 15}, {16, 24}, {16, 26}, {22, 22}};
    for (int set = 0; set < 3; ++set)
        for (int i = 0; i < 4; ++i)
            add((wing_sets[set] + std::to_string(i + 1)).c_str(), wing_sizes[i][0], wing_sizes[i][1],
                leaf(wing_colours[set], 0x602080));
    add("fury_back2_04_gl", 22, 22, glare_of(leaf(wing_colours[1], 0x602080)));
    // The worms: the biting head, the soft segment and the armoured pieces with their glare.
    anim("worm_attack_01", 50, 42, claw(0xD08878, 4), 4, 8);
    add("worm_segment_03", 34, 47, sophit_shell(0xC08070, 0x603028, 80));
    add("worm_armored_01", 34, 50, sophit_shell(0x707880, 0x303840, 81));
    add("worm_armored_01_gl", 34, 50, glare_of(sophit_shell(0x707880, 0x303840, 81)));
    add("worm_armored_back_01", 34, 50, sophit_shell(0x687078, 0x283038, 82));
    add("worm_armored_back_01_gl", 34, 50, glare_of(sophit_shell(0x687078, 0x283038, 82)));
    // The weeds.
    add("weed_fern", 35, 10, leaf(0x409030, 0x205018));
    add("weed_fern_top_02", 40, 5, leaf(0x60B040, 0x306020));
    add("weed_green", 50, 10, leaf(0x50A040, 0x306020));
    add("weed_elfwood_root", 40, 10, slab(0x705030, 0x402810, 83, 4));
    add("weed_elfwood_1", 32, 5, leaf(0x80C060, 0x406030));
    add("weed_elfwood_2", 45, 5, leaf(0x70B050, 0x405828));
    add("weed_elfwood_3", 60, 5, leaf(0x90D070, 0x507038));
    add("weed_elfwood_4", 50, 5, leaf(0x60A048, 0x385020));
    // The garlands' lamp and pennants.
    add("lamp", 10, 10, ball(0xFFE080, 0xA06020));
    add("flagok_red", 10, 10, slab(0xD02020, 0x701010, 84, 1, 0.2f));
    add("flagok_yellow", 10, 10, slab(0xF0D020, 0x907010, 85, 1, 0.2f));
    add("flagok_green", 10, 10, slab(0x30B030, 0x106010, 86, 1, 0.2f));
    add("flagok_blue", 10, 10, slab(0x3060E0, 0x103070, 87, 1, 0.2f));
    // The copter saw and its blade.
    anim("copter_saw", 19, 24, hull(0x8890A0, 0x404850, 0xFFC040), 2, 12);
    add("copter_saw_gl", 19, 24, glare_of(hull(0x8890A0, 0x404850, 0xFFC040)));
    add("copter_saw_blade", 34, 34, saw(0xC8D0D8, 12));
    add("copter_saw_blade_gl", 34, 34, glare_of(saw(0xC8D0D8, 12)));
    // The slaves among the walking figures.
    anim("slave_idle1", 16, 32, figure({0xC89878, 0x7A6A58, 0x403020, 0x5A4A3A, 3.0f}, POSE_IDLE1, 4), 4, 4);
    return v;
}

// The level pieces that the title and the main menu show (their scenes' bodies and sparks). They are
// packed with the shared sprites at the top of the page: the game decodes a page only as far down as
// its sprites reach, and these screens then need only its upper rows.
const char* const START_SCREEN_PIECES[] = {
    "bl__", "brown",    "decor_strip_02", "decor_strip_04",  "ico_solo", "oilcan_01",     "rem_metall_03",
    "spa",  "spa_fade", "spa_flower",     "spa_flower_fade", "spa_leaf", "spa_leaf_fade", "wood_gross_01"};

bool start_screen_piece(const Item& it) {
    return std::any_of(std::begin(START_SCREEN_PIECES), std::end(START_SCREEN_PIECES),
                       [&](const char* name) { return it.name == name; });
}

// One page holds the shared sprites and, on shelves below them, the level's, so that a level frame
// draws its sprites without changing texture.
bool write_atlas(const std::string& data, const std::string& file, std::vector<Item>& shared,
                 std::vector<Item>& level) {
    const int width = 1024;
    int shared_end = 0, level_end = 0;
    std::vector<Item*> top, below;
    for (Item& it : shared) top.push_back(&it);
    // Those made ready at start-up (group 3) go to the top too.
    for (Item& it : level) (it.group == 3 || start_screen_piece(it) ? top : below).push_back(&it);
    if (!pack(top, width, 0, shared_end) || !pack(below, width, shared_end, level_end)) return false;
    int height = 1;
    while (height < level_end) height <<= 1;
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4, 0);
    for (const std::vector<Item>* items : {&shared, &level})
        for (const Item& it : *items) draw(it, rgba, width);
    std::string path = data + "/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        std::fprintf(stderr, "make_media: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %dx%d, %zu sprites\n", file.c_str(), width, height, shared.size() + level.size());
    return true;
}

void write_items(FILE* f, const char* texture, const std::vector<Item>& items) {
    for (const Item& it : items) {
        float hx = it.hot_x < 0 ? float(it.w) * 0.5f : it.hot_x;
        float hy = it.hot_y < 0 ? float(it.h) * 0.5f : it.hot_y;
        if (it.frames > 1)
            std::fprintf(
                f,
                "Animation \"%s\" { texture = \"%s\" rect = %d, %d, %d, %d hotspot = %g, %g frames = %d "
                "fps = %g mode = %s resgroup = %d }\n",
                it.name.c_str(), texture, it.x, it.y, it.w, it.h, hx, hy, it.frames, it.fps, it.mode,
                it.group);
        else
            std::fprintf(
                f,
                "Sprite \"%s\" { texture = \"%s\" rect = %d, %d, %d, %d hotspot = %g, %g resgroup = %d }\n",
                it.name.c_str(), texture, it.x, it.y, it.w, it.h, hx, hy, it.group);
    }
}
} // namespace

int main(int argc, char** argv) {
    std::string data = argc > 1 ? argv[1] : "data";
    std::vector<Item> shared = shared_items(), level = level_items();
    for (Item& it : equipment_items()) level.push_back(std::move(it));
    // The menus: help cursors, the settings slider, the history button, the mouse status icons.
    for (Item& it : menus_items()) shared.push_back(std::move(it));
    // The main menu and the start screens: logos, title pieces, slot buttons, rank marks, skulls, machines.
    for (Item& it : menu_items()) shared.push_back(std::move(it));
    const size_t widgets_from = shared.size();
    for (Item& it : widget_items()) shared.push_back(std::move(it));
    const size_t level_sprites = level.size();
    for (Item& it : figure_items()) level.push_back(std::move(it));
    const size_t cloths_from = level.size();
    for (Item& it : cloth_items()) level.push_back(std::move(it));
    const size_t bonuses_from = level.size();
    for (Item& it : bonus_items()) level.push_back(std::move(it));
    const size_t insignia_from = level.size();
    for (Item& it : insignia_items()) level.push_back(std::move(it));
    const size_t creatures_from = level.size();
    for (Item& it : creature_items()) level.push_back(std::move(it));
    const size_t overlays_from = level.size();
    for (Item& it : overlays_items(data)) level.push_back(std::move(it));
    const size_t bosses_from = level.size();
    for (Item& it : bosses_items()) level.push_back(std::move(it));
    const size_t spawners_from = level.size();
    // The bosses and the enemy pilots share some machine parts: the first drawing of a sprite or an
    // animation of a name stands (a sprite and an animation may share a name).
    auto drawn = [&](const Item& it) {
        return std::any_of(level.begin(), level.end(), [&](const Item& other) {
            return other.name == it.name && (other.frames > 1) == (it.frames > 1);
        });
    };
    for (Item& it : spawners_items())
        if (!drawn(it)) level.push_back(std::move(it));
    const size_t editor_from = level.size();
    for (Item& it : editor_items())
        if (!item_named(shared, level, it.name)) level.push_back(std::move(it));
    // The lamp prefab and the gems of the editor's palettes.
    for (Item& it : palettes_items())
        if (!item_named(shared, level, it.name)) level.push_back(std::move(it));
    // The hammer-ball balls.
    const size_t hammer_from = level.size();
    for (Item& it : hammer_items())
        if (!item_named(shared, level, it.name)) level.push_back(std::move(it));
    // The HUD: digits, the fame meter and its liquid meshes, the clock, the boss's health bar.
    const size_t hud_from = level.size();
    for (Item& it : hud_items())
        if (!item_named(shared, level, it.name)) level.push_back(std::move(it));
    // The player's panel and the shop.
    const size_t panel_from = level.size();
    for (Item& it : panel_items())
        if (!item_named(shared, level, it.name)) level.push_back(std::move(it));
    // The scenes' furniture: the odometer's digit wheels and the exit arrow.
    const size_t scripts_from = level.size();
    for (Item& it : scripts_items())
        if (!item_named(shared, level, it.name)) level.push_back(std::move(it));
    // The default machine kind of the character records.
    for (Item& it : intro3_items())
        if (!item_named(shared, level, it.name)) level.push_back(std::move(it));
    if (!write_atlas(data, "Media/Sprites/shared.png", shared, level)) return 1;
    // The editor's BUILDS and ROCKS palettes and object files: a page of their own.
    std::vector<Item> palette_page, none;
    for (Item& it : palette_page_items())
        if (!item_named(shared, level, it.name)) palette_page.push_back(std::move(it));
    if (!write_atlas(data, "Media/Sprites/palettes.png", palette_page, none)) return 1;

    std::string script = data + "/media.script";
    FILE* f = std::fopen(script.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "make_media: cannot write %s\n", script.c_str());
        return 1;
    }
    std::fprintf(f, "; The game's resources. Made by tool_make_media (tools/make_media.cpp); do not edit.\n"
                    "; Group 3 is made ready at start-up, group 1 when a level first uses it.\n\n");
    std::fprintf(f, "; Fonts, drawn four times larger than shown (tools/make_fonts.cpp).\n");
    for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
        std::fprintf(f, "Font \"%s\" { filename = \"Media/Fonts/%s.fnt\" resgroup = 3 }\n", name, name);
    std::fprintf(f, "\n; One page of sprites: frame pipeline, HUD, sky, effects, menus, and the level's.\n");
    std::fprintf(f, "Texture \"shared\" { filename = \"Media/Sprites/shared.png\" resgroup = 3 }\n");
    write_items(f, "shared", std::vector<Item>(shared.begin(), shared.begin() + long(widgets_from)));
    std::fprintf(f, "\n; Level sprites: debris, splinters, vines, projectiles, banner poles, equipment.\n");
    write_items(f, "shared", std::vector<Item>(level.begin(), level.begin() + long(level_sprites)));
    std::fprintf(f, "\n; Walking figures: four families of animations.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(level_sprites), level.begin() + long(cloths_from)));
    std::fprintf(f, "\n; Banner cloths: distortion meshes of the banners' grids.\n");
    const std::vector<ClothMesh>& meshes = cloth_meshes();
    for (size_t i = 0; i < meshes.size(); ++i) {
        const Item& it = level[cloths_from + i];
        std::fprintf(
            f,
            "Distortion \"%s\" { texture = \"shared\" rect = %d, %d, %d, %d mesh = %d, %d resgroup = 1 }\n",
            it.name.c_str(), it.x, it.y, it.w, it.h, meshes[i].columns, meshes[i].rows);
    }
    std::fprintf(f, "\n; Bonuses: consumables, throwing weapons, lamps, baskets and the coin signs.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(bonuses_from), level.begin() + long(insignia_from)));
    std::fprintf(f, "\n; Insignia: the pilots' emblems, the eagle, medals and the crest's feather.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(insignia_from), level.begin() + long(creatures_from)));
    std::fprintf(f, "\n; Creatures, robots and plants of the prefab builders.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(creatures_from), level.begin() + long(overlays_from)));
    std::fprintf(f, "\n; The screen furniture: panels, strips, booth, title card, rings; the big letters.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(overlays_from), level.begin() + long(bosses_from)));
    std::fprintf(f, "\n; Bosses, worm bosses, gear rims and wheel plates, the question sign.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(bosses_from), level.begin() + long(spawners_from)));
    std::fprintf(f, "\n; Enemy pilots' machines and their parts, the wheeled machines, the crossroad.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(spawners_from), level.begin() + long(editor_from)));
    std::fprintf(f,
                 "\n; The level editor: tool pointers, the LEVEL palette's pieces and the skin variants.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(editor_from), level.begin() + long(hammer_from)));
    std::fprintf(f, "\n; The hammer-ball balls: the large stone, the hot pot, the gold ball, the glitch.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(hammer_from), level.begin() + long(hud_from)));
    std::fprintf(
        f, "\n; The HUD: digits, the fame meter and its liquid meshes, the clock, the boss's health bar.\n");
    write_hud_items(f, std::vector<Item>(level.begin() + long(hud_from), level.begin() + long(panel_from)));
    std::fprintf(f, "\n; The player's panel and the shop.\n");
    write_items(f, "shared",
                std::vector<Item>(level.begin() + long(panel_from), level.begin() + long(scripts_from)));
    std::fprintf(f, "\n; The scenes' furniture: the odometer's digit wheels, the exit arrow.\n");
    write_items(f, "shared", std::vector<Item>(level.begin() + long(scripts_from), level.end()));
    std::fprintf(
        f, "\n; The text boxes: portraits, their backgrounds and frame, box backgrounds, buttons, frame.\n");
    const std::vector<const char*>& panels = panel_meshes();
    auto is_panel = [&](const Item& it) {
        return std::find(panels.begin(), panels.end(), it.name) != panels.end();
    };
    std::vector<Item> widget_sprites;
    for (size_t i = widgets_from; i < shared.size(); ++i)
        if (!is_panel(shared[i])) widget_sprites.push_back(shared[i]);
    write_items(f, "shared", widget_sprites);
    for (size_t i = widgets_from; i < shared.size(); ++i)
        if (is_panel(shared[i]))
            std::fprintf(
                f,
                "Distortion \"%s\" { texture = \"shared\" rect = %d, %d, %d, %d mesh = 4, 4 resgroup = 3 }\n",
                shared[i].name.c_str(), shared[i].x, shared[i].y, shared[i].w, shared[i].h);
    std::fprintf(f,
                 "\n; The editor's BUILDS and ROCKS palettes and object files, loaded when first drawn.\n");
    std::fprintf(f, "Texture \"palettes\" { filename = \"Media/Sprites/palettes.png\" resgroup = 1 }\n");
    write_items(f, "palettes", palette_page);
    std::fprintf(f, "\n; Sounds (tools/make_sounds.cpp).\nInclude \"Media/Sounds/sounds.script\"\n");
    std::fclose(f);
    std::printf("media.script: %zu sprites and animations, %zu cloth meshes, 4 fonts\n",
                shared.size() + level.size() - meshes.size(), meshes.size());
    return 0;
}
