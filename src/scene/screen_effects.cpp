/*
 * Bends the flip mesh around a point for one running effect and moves that effect's clock on.
 * screen_effects works out the strength and the centre on screen, asks displacement for each
 * covered grid node's offset, adds the vortices' pull, then updates age and remaining time. A null
 * mesh skips the bending, but time still passes.
 */
#include "scene/screen_effects.h"

#include "scene/hooks.h"

#include "core/kernel.h"
#include "core/node.h"
#include "scene/camera.h"
#include "scene/distortion_mesh.h"
#include "scene/scene_level.h"
#include "scene/sky.h"

#include <cmath>

// Stays valid across level loads, because the reset assigns over g_scene_level in place.
std::vector<EffectRecord>& g_screen_effects = g_scene_level.screen_effects;

EffectRecord::EffectRecord(Node* b, int k, float* lvl, float rem, float sp, float r)
    : kind(k), body(b), level(lvl), remaining(rem), spare(sp), radius(r) {}

EffectRecord::EffectRecord(const Vec2& point, int k, float, float b, float c, float d)
    : kind(k), position(point), remaining(b), spare(c), radius(d) {}

bool in_menu_mode() {
    return g_menu_hooks.menu_mode && g_menu_hooks.menu_mode();
}

namespace {

// Where a vertex goes, relative to its grid node, for one record.
Vec2 displacement(const EffectRecord& r, const Vec2& v, const Vec2& c, float sigma, float ring, float cw) {
    const Vec2 d = v - c;
    const float d2 = d.x * d.x + d.y * d.y;
    switch (r.kind) {
    case 0: {
        float L = table_length(d2);
        // The push is 10 out to L = 99, then falls off as 1000 / (L + 1): 5 at L = 199.
        float k = clamp(10 / ((L + 1) * 0.01f), 0, 10);
        return d * (k * sigma / (L + 1));
    }
    case 1: {
        float L = table_length(d2);
        float a = clamp(3000 / ((L + 1) * 0.25f), 0, 3000);
        return Vec2(0, a * (0.1f * std::sin(3 * r.age + 0.01f * (L + 1)) + 1) * sigma);
    }
    case 3: {
        float L = table_length(d2) + 1;
        float rr = clamp(L / (2 * cw + r.radius), 0, 1);
        float q = clamp(0.075f * L, 2, 1000);
        // As remaining falls, the crests travel outwards, one wavelength (about 126 pixels) a
        // second. The floor of 2 on q caps the amplitude at 15 near the centre, where rr cubed
        // also damps it.
        float amplitude = 30 * std::cos(0.05f * L + 6.28f * r.remaining) / q;
        return d * (amplitude * sigma * rr * rr * rr * ring / L);
    }
    case 4: {
        float L = table_length(d2);
        float a = clamp(200 * std::cos(0.01f * (L + 1) + r.radius * r.remaining), -200, 200);
        return d * (a * sigma / (L + 1));
    }
    case 5:
    case 6: {
        float L = std::sqrt(d2);
        // Clamping 500 to 100 flattens the cosine into a near square wave, at full strength
        // wherever the cosine is beyond 0.2 either way.
        float w = clamp(500 * std::cos(5 * r.remaining + 0.01f * L), -100, 100);
        // The point itself has no direction to move in.
        if (L == 0) return Vec2();
        float s = w * sigma / L;
        if (r.kind == 5) s *= clamp(L / (2 * cw + r.radius), 0, 1);
        return d * s;
    }
    }
    return Vec2();
}

} // namespace

float screen_effects(EffectRecord& r, DistortionMesh* mesh) {
    // Fades in over the first 1.33 seconds and out over the last: at age 0.4 the strength is 0.3.
    const float sigma = clamp(0.75f * std::min(r.remaining, r.age), 0, 1);
    float ring = 1;
    if (g_stage_view_hooks.teleport_ring_timer) {
        float t = g_stage_view_hooks.teleport_ring_timer();
        if (t > 0) ring = 1 - clamp(t / 3, 0, 1);
    }
    Node* b = r.body.get();
    Vec2 p = r.position;
    if (b) {
        p = Vec2();
        b->local_to_world(p);
        // While the body exists its slot sets the time left, so the subtraction below does not add
        // up from frame to frame. The slot is only touched when the body was found.
        if (r.level) r.remaining = *r.level;
    }
    const Vec2 c = p + g_camera_translation;

    if (mesh && r.kind >= 0 && r.kind <= 6 && r.kind != 2) {
        const int W = mesh->columns(), H = mesh->rows();
        const float cw = float(800 / W), ch = float(600 / H);
        const bool vortex = r.kind == 5 || r.kind == 6;
        // The vortices leave the whole border of the mesh alone, so pulling nodes inwards does not
        // drag the picture's edge along.
        const int last_c = vortex ? W - 2 : W - 1, last_r = vortex ? H - 2 : H - 1;
        for (int row = 1; row <= last_r; ++row)
            for (int col = 1; col <= last_c; ++col) {
                const Vec2 v(float(col) * cw, float(row) * ch);
                Vec2 D = displacement(r, v, c, sigma, ring, cw);
                if (r.kind == 5) {
                    camera_clear_watch();
                    if (r.age > 1) {
                        if (g_transition_hooks.overlay_fade_step)
                            g_transition_hooks.overlay_fade_step(2, "black");
                        Vec2 e = v + D - c;
                        float k = clamp(r.age - 1, 0, 1);
                        // Moves the already displaced node towards the centre: a quarter of the
                        // way at age 1.5, exactly onto it from age 2.
                        D -= e * (k * k);
                        if (g_menu_hooks.enter_menu) g_menu_hooks.enter_menu(nullptr);
                    }
                } else if (r.kind == 6) {
                    camera_clear_watch();
                    if (g_transition_hooks.overlay_text_step)
                        g_transition_hooks.overlay_text_step("", 1, "black");
                    Vec2 e = v + D - c;
                    // The reverse of kind 5: all covered nodes start on the centre and are
                    // released by age 1.
                    float k = clamp(1 - r.age, 0, 1);
                    D -= e * (k * k);
                }
                mesh->set_displacement(col, row, D.x, D.y, DISP_NODE);
            }
    }

    const float dt = in_menu_mode() ? g_real_dt : g_game_dt;
    r.age += dt;
    r.remaining -= dt;
    if (b && r.level && r.remaining <= 0) *r.level = 0;
    return r.remaining;
}
