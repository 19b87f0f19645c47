// Makes the pictures of the frame pipeline, the sky and the drawing of bodies: glows and halos,
// sun, moon, stars, clouds and victory rays, the stun and flash overlays, off-screen arrows, the
// rope, frost spots and the HUD faces; one PNG each, plus the resource script that declares them.
//
//   tool_make_render_sprites [data folder, default data]
//
// Writes <data>/Media/Render/*.png and <data>/Media/render.script (included by media.script).
// Every picture is made from shapes, gradients and a fixed hash noise, so a run repeats exactly.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float PI = 3.14159265358979f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// A picture with one function per pixel (coordinates in -1..1 around the centre).
using Shader = std::function<Rgba(float u, float v, int x, int y)>;

struct Picture {
    const char* name;   // sprite name and file name
    int w, h;           // texture size
    float hot_x, hot_y; // hotspot in pixels
    bool additive;      // drawn as glow (additive blend) rather than alpha blend
    Shader shade;
    int frames = 1; // an animation: frames laid out in a row
};

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float smooth(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Value noise from an integer hash, smooth between lattice points.
float hash2(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}
float noise(float x, float y, int seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hash2(xi, yi, seed), b = hash2(xi + 1, yi, seed);
    const float c = hash2(xi, yi + 1, seed), d = hash2(xi + 1, yi + 1, seed);
    return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}
float fbm(float x, float y, int seed) {
    float sum = 0, amp = 0.5f;
    for (int o = 0; o < 5; ++o) {
        sum += amp * noise(x, y, seed + o * 17);
        x *= 2;
        y *= 2;
        amp *= 0.5f;
    }
    return sum;
}

Shader radial(Rgba inner, float power) {
    return [=](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        Rgba c = inner;
        c.a = inner.a * std::pow(clamp01(1 - d), power);
        return c;
    };
}

Shader cloud(int seed) {
    return [=](float u, float v, int, int) {
        // A flattened puff: a soft ellipse eaten away by noise, brighter on top.
        const float e = std::sqrt(u * u + v * v * 1.6f);
        const float n = fbm(u * 2.5f + float(seed), v * 2.5f, seed);
        const float body = clamp01((1 - e) * 1.6f + (n - 0.5f) * 1.4f);
        const float shade = 0.82f + 0.18f * clamp01(0.5f - v * 0.6f + (n - 0.5f));
        return Rgba{shade, shade, shade, smooth(0.05f, 0.6f, body) * 0.9f};
    };
}

Shader ray(int seed) {
    return [=](float u, float v, int, int) {
        // v from -1 (far end) to 1 (the point the rays turn around); thin at the root, fading out.
        const float along = (1 - v) * 0.5f;
        const float width = 0.15f + 0.85f * along;
        const float across = clamp01(1 - std::fabs(u) / width);
        const float stripes = 0.8f + 0.2f * noise(u * 3, v * 8, seed);
        return Rgba{1, 0.95f, 0.8f, across * across * smooth(0, 0.2f, along) * (1 - along) * stripes};
    };
}

Shader face(Rgba skin, float mouth) {
    return [=](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 0.95f) return Rgba{};
        Rgba c = skin;
        c.a = smooth(0.95f, 0.88f, d);
        if (d > 0.86f) c = Rgba{0.1f, 0.08f, 0.06f, c.a};
        const float eye = std::min(std::hypot(u + 0.32f, v + 0.25f), std::hypot(u - 0.32f, v + 0.25f));
        if (eye < 0.11f) c = Rgba{0.05f, 0.05f, 0.05f, 1};
        const float m = std::fabs(v - 0.35f - mouth * u * u);
        if (m < 0.05f && std::fabs(u) < 0.45f) c = Rgba{0.3f, 0.05f, 0.05f, 1};
        return c;
    };
}

Shader arrow(Rgba colour) {
    return [=](float u, float v, int, int) {
        // Points along +x.
        const float inside = std::min({u + 0.7f, 0.8f - u - std::fabs(v) * 1.6f, 0.8f - std::fabs(v)});
        if (inside < 0) return Rgba{};
        Rgba c = colour;
        c.a = smooth(0, 0.08f, inside);
        if (inside < 0.06f) c = Rgba{0.05f, 0.05f, 0.05f, c.a};
        return c;
    };
}

std::vector<Picture> pictures() {
    std::vector<Picture> p;
    auto add = [&](const char* name, int w, int h, bool additive, Shader s) {
        p.push_back(Picture{name, w, h, float(w) / 2, float(h) / 2, additive, std::move(s)});
    };
    // Glows and halos (additive).
    add("glare", 64, 64, true, radial({1, 1, 1, 1}, 2.2f));
    add("halo_white", 128, 128, true, radial({1, 1, 0.95f, 1}, 3.0f));
    add("halo", 128, 128, true, radial({0.8f, 0.85f, 1, 0.8f}, 2.5f));
    add("halo_yellow", 128, 128, true, radial({1, 0.85f, 0.4f, 1}, 2.0f));
    add("halo_red", 64, 64, true, radial({1, 0.35f, 0.15f, 0.6f}, 2.0f));
    add("monometer_glare", 128, 128, true, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        return Rgba{1, 0.9f, 0.6f, clamp01(1 - std::fabs(d - 0.7f) * 4) * 0.9f};
    });
    add("korona", 128, 128, true, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v), a = std::atan2(v, u);
        const float spikes = 0.55f + 0.25f * std::pow(std::fabs(std::cos(a * 6)), 8.0f);
        return Rgba{1, 0.85f, 0.3f, clamp01((spikes - d) * 6) * clamp01(d * 3)};
    });
    add("spark", 128, 16, true, [](float u, float v, int, int) {
        return Rgba{1, 0.9f, 0.6f,
                    std::pow(clamp01(1 - std::fabs(u)), 1.5f) * std::pow(clamp01(1 - std::fabs(v)), 2.0f)};
    });
    // Sun, moon, stars.
    add("moon", 64, 64, false, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        const float crater = 0.85f + 0.15f * fbm(u * 3 + 5, v * 3, 71);
        return Rgba{crater, crater, crater * 0.95f, smooth(0.92f, 0.85f, d)};
    });
    add("star", 16, 16, true, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        const float cross = clamp01(1 - std::fabs(u) * 8) * clamp01(1 - std::fabs(v)) +
                            clamp01(1 - std::fabs(v) * 8) * clamp01(1 - std::fabs(u));
        return Rgba{1, 1, 1, clamp01(std::pow(clamp01(1 - d), 3.0f) + cross * 0.5f)};
    });
    // Clouds.
    static const char* clouds[] = {"cloud1", "cloud2", "cloud3", "cloud4", "cloud5", "cloud6", "cloud7"};
    for (int i = 0; i < 7; ++i) add(clouds[i], 256, 128, false, cloud(101 + i * 13));
    // Victory rays: the hotspot is the bottom end, around which they turn.
    static const char* rays[] = {"victory_ray_01", "victory_ray_02", "victory_ray_03"};
    for (int i = 0; i < 3; ++i) {
        p.push_back(Picture{rays[i], 16, 64, 8, 64, false, ray(300 + i)});
    }
    // Stun and flash overlays: sized so the pipeline's scales (500/63, 500/31) cover the screen.
    add("blackout", 126, 126, false, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        const float swirl = 0.9f + 0.1f * std::sin(std::atan2(v, u) * 5 + d * 6);
        return Rgba{0, 0, 0, clamp01(smooth(0.15f, 0.9f, d) * swirl + (d > 1 ? 1.0f : 0.0f))};
    });
    add("whiteout", 62, 62, false, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        return Rgba{1, 1, 1, clamp01(1.15f - 0.3f * d)};
    });
    // Off-screen arrows.
    add("marker_red", 32, 32, false, arrow({0.9f, 0.15f, 0.1f, 1}));
    add("marker_yellow", 32, 32, false, arrow({1, 0.85f, 0.1f, 1}));
    add("marker_blue", 32, 32, false, arrow({0.2f, 0.5f, 1, 1}));
    // Rope: drawn from its left end, cut (not stretched) to the joint's length.
    p.push_back(Picture{"rope_01", 512, 16, 0, 8, false, [](float u, float v, int x, int) {
                            const float twist = 0.5f + 0.5f * std::sin(float(x) * 0.8f + v * 2.5f);
                            const float edge = smooth(1.0f, 0.6f, std::fabs(v));
                            const float shade = 0.45f + 0.35f * twist;
                            return Rgba{shade, shade * 0.8f, shade * 0.55f, edge};
                        }});
    add("blade_wheel", 64, 64, false, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v), a = std::atan2(v, u);
        const float teeth = 0.86f + 0.1f * (std::fmod(a / (2 * PI) * 16 + 16, 1.0f));
        if (d > teeth) return Rgba{};
        const float metal = 0.6f + 0.3f * std::cos(a * 2) * (d > 0.2f ? 1.0f : 0.0f);
        return Rgba{metal, metal, metal * 1.05f, d < 0.12f ? 0.0f : 1.0f};
    });
    add("yellow_frame", 64, 64, false, [](float u, float v, int, int) {
        const float e = std::max(std::fabs(u), std::fabs(v));
        return Rgba{1, 0.85f, 0.1f, e > 0.85f && e < 0.97f ? 1.0f : 0.0f};
    });
    // Frost spots.
    add("ice_fx", 64, 64, false, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        const float n = fbm(u * 4, v * 4, 211);
        return Rgba{0.75f, 0.9f, 1, clamp01((1 - d) * 2 + (n - 0.6f) * 2) * 0.8f};
    });
    add("ice_fx_gl", 64, 64, true, [](float u, float v, int, int) {
        const float n = fbm(u * 6, v * 6, 223);
        return Rgba{0.8f, 0.95f, 1, clamp01(1 - std::sqrt(u * u + v * v)) * std::pow(n, 3.0f) * 2};
    });
    add("ice_fx_gl2", 64, 64, true, [](float u, float v, int, int) {
        const float n = fbm(u * 6 + 3, v * 6, 227);
        return Rgba{0.6f, 0.8f, 1, clamp01(1 - std::sqrt(u * u + v * v)) * std::pow(n, 3.0f) * 2};
    });
    // HUD faces.
    add("face", 64, 64, false, face({1.0f, 0.82f, 0.6f, 1}, 0.8f));
    add("face2", 64, 64, false, face({1.0f, 0.75f, 0.55f, 1}, 0.0f));
    add("face3", 64, 64, false, face({0.95f, 0.6f, 0.5f, 1}, -0.8f));
    add("face4", 64, 64, false, face({0.7f, 0.75f, 0.6f, 1}, -1.5f));
    add("face_back", 64, 64, false, [](float u, float v, int, int) {
        const float d = std::sqrt(u * u + v * v);
        return Rgba{0.15f, 0.15f, 0.2f, smooth(1.0f, 0.9f, d) * 0.8f};
    });
    // "back": a slowly shifting backdrop, four frames in a row.
    Picture back{"back", 64, 64, 32, 32, false, [](float u, float v, int x, int) {
                     const int frame = x / 64;
                     const float n = fbm(u * 2 + float(frame) * 0.25f, v * 2, 307);
                     return Rgba{0.15f + 0.2f * n, 0.12f + 0.15f * n, 0.25f + 0.3f * n, 1};
                 }};
    back.frames = 4;
    p.push_back(back);
    return p;
}

bool write_png(const std::filesystem::path& file, const Picture& pic) {
    const int W = pic.w * pic.frames, H = pic.h;
    std::vector<uint8_t> rgba(size_t(W) * size_t(H) * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int fx = x % pic.w;
            const float u = (float(fx) + 0.5f) / float(pic.w) * 2 - 1;
            const float v = (float(y) + 0.5f) / float(H) * 2 - 1;
            const Rgba c = pic.shade(u, v, x, y);
            uint8_t* px = &rgba[(size_t(y) * size_t(W) + size_t(x)) * 4];
            px[0] = uint8_t(clamp01(c.r) * 255 + 0.5f);
            px[1] = uint8_t(clamp01(c.g) * 255 + 0.5f);
            px[2] = uint8_t(clamp01(c.b) * 255 + 0.5f);
            px[3] = uint8_t(clamp01(c.a) * 255 + 0.5f);
        }
    return stbi_write_png(file.string().c_str(), W, H, 4, rgba.data(), W * 4) != 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path data = argc > 1 ? argv[1] : "data";
    const std::filesystem::path folder = data / "Media" / "Render";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path script_path = data / "Media" / "render.script";
    std::FILE* script = std::fopen(script_path.string().c_str(), "wb");
    if (!script) {
        std::fprintf(stderr, "make_render_sprites: cannot write %s\n", script_path.string().c_str());
        return 1;
    }
    std::fprintf(script, "; Pictures of the frame pipeline, the sky and the drawing of bodies.\n"
                         "; Made by tool_make_render_sprites; do not edit by hand.\n\n");
    int failed = 0;
    for (const Picture& pic : pictures()) {
        const std::string file = std::string(pic.name) + ".png";
        if (!write_png(folder / file, pic)) {
            std::fprintf(stderr, "make_render_sprites: cannot write %s\n", (folder / file).string().c_str());
            ++failed;
            continue;
        }
        // Names in quotes: some begin with words the script reads as keywords.
        std::fprintf(script, "Texture \"tex_%s\"\n{\n  filename = \"Media/Render/%s\"\n}\n", pic.name,
                     file.c_str());
        std::fprintf(script, "%s \"%s\"\n{\n  texture = \"tex_%s\"\n  rect = 0,0,%d,%d\n  hotspot = %g,%g\n",
                     pic.frames > 1 ? "Animation" : "Sprite", pic.name, pic.name, pic.w, pic.h,
                     double(pic.hot_x), double(pic.hot_y));
        if (pic.additive) std::fprintf(script, "  blendmode = COLORMUL,ALPHAADD,NOZWRITE\n");
        if (pic.frames > 1)
            std::fprintf(script, "  frames = %d\n  fps = 4\n  mode = FORWARD,LOOP\n", pic.frames);
        std::fprintf(script, "}\n\n");
    }
    std::fclose(script);
    return failed ? 1 : 0;
}
