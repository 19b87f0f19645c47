// The per-frame drawing of bodies: bomb countdown, glow and light flicker, joints, lighting with
// shadows, glow, heat, trails, the slow-motion highlight, off-screen arrows and debug outlines, and
// at the end the body's status simulation.
#include "physics/body_render.h"

#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/link.h"
#include "core/quit_request.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "physics/hooks.h"
#include "scene/draw_context.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sprite.h"
#include "scene/video_task.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <list>
#include <new>
#include <numbers>
#include <optional>
#include <vector>

#include <emmintrin.h>

bool g_creature_debug = false;

namespace {

constexpr float SCREEN_W = 800, SCREEN_H = 600;

uint32_t with_alpha(uint32_t rgb, float alpha255) {
    return (uint32_t(std::clamp(alpha255, 0.0f, 255.0f)) << 24) | (rgb & 0xFFFFFFu);
}

// Colour words of four floats, each channel kept in 0..1 so that no channel spills into the next.
uint32_t to_word(Color4 c) {
    c.clamp();
    return c.to_argb();
}

Body* body_of(Node* n) {
    return is_a(n, BODY_CODE) ? static_cast<Body*>(n) : nullptr;
}

// The drawn image: the main animation, else the main sprite.
Sprite* image_of(Graphics* g) {
    return g->m_animation ? static_cast<Sprite*>(g->m_animation) : g->m_sprite;
}

Vec2 rotate(const Mat22& R, const Vec2& v) {
    return Vec2(R.m0 * v.x + R.m1 * v.y, R.m2 * v.x + R.m3 * v.y);
}

float length_of(const Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The screen point of a drawable's position (through its master's frame when the master is a body).
Vec2 screen_point(Graphics* g) {
    Vec2 p = g->m_state->m_pos;
    if (Node* master = g->m_master.get(); is_a(master, BODY_CODE)) master->local_to_world(p);
    g->world_to_screen(p);
    return p;
}

// The local player's creature, when there is one.
Body* local_creature() {
    return body_of(player_creature());
}

// Saves an image's vertex colours and blend mode and puts them back at the end of a scope.
struct ImageState {
    Sprite* img;
    uint32_t col[4] = {};
    int blend = BLEND_DEFAULT;
    explicit ImageState(Sprite* s) : img(s) {
        if (!img) return;
        for (int i = 0; i < 4; ++i) col[i] = img->color(i);
        blend = img->blend_mode();
    }
    ~ImageState() {
        if (!img) return;
        for (int i = 0; i < 4; ++i) img->set_color(col[i], i);
        img->set_blend_mode(blend);
    }
};

} // namespace

bool Body::render() {
    if (!DBG_RENDER_BODY || !is_active()) return true;
    DrawScope frame;
    const DrawContext& ctx = frame.context();
    if (!advance_before_drawing(ctx)) return true;
    render_joints();
    draw_frame(ctx);
    advance_after_drawing();
    return true;
}

bool Body::advance_before_drawing(const DrawContext& ctx) {
    // Bomb: counts down while drawn, and goes off at 0 even off screen.
    if (m_explosive != 0) {
        if (m_explosive_timer <= 0) {
            m_explosive_timer = 0;
            destroy();
            return false;
        }
        m_explosive_timer -= ctx.dt;
    }

    if (m_glow_max != 0 && ctx.engine) {
        const float r = ctx.engine->random_float(0, 1);
        if (r > 0.95f) m_glow = (m_glow_max - m_glow_min) * (r - 0.95f) * 20 + m_glow_min;
    }

    if (m_brightness == 0) {
        m_brightshift = 0;
    } else if (m_lighttype & 1) {
        if (m_brightshift == 0) {
            m_brightshift = float(2 * (ctx.engine ? ctx.engine->random_int(1, 10) : 1));
            m_flicker_step = 1;
        } else {
            if (m_flicker_step <= m_brightshift / 2)
                m_brightness += m_effect_value * 250;
            else
                m_brightness -= m_effect_value * 250;
            if (m_flicker_step == m_brightshift)
                m_brightshift = 0;
            else
                m_flicker_step += 1;
        }
    } else if (m_brightshift != 0) {
        m_brightness -= ctx.dt * m_brightshift;
        if (m_brightness <= 0) {
            m_brightness = 0;
            m_brightshift = 0;
        }
    }
    return true;
}

void Body::render_joints() {
    // A joint's render may destroy bodies (fuses); walk a copy of the list, on the stack for the usual
    // few joints of a body.
    constexpr size_t FEW = 8;
    Joint* few[FEW];
    std::vector<Joint*> many;
    size_t n = 0;
    for (Joint* j : m_joints) {
        if (n < FEW) {
            few[n] = j;
        } else {
            if (many.empty()) many.assign(few, few + FEW);
            many.push_back(j);
        }
        ++n;
    }
    Joint* const* joints = n <= FEW ? few : many.data();
    for (size_t i = 0; i < n; ++i)
        if (joints[i]) joints[i]->render();
}

void Body::draw_frame(const DrawContext& ctx) {
    Vec2 p = m_state->m_pos;
    float a = m_state->m_angle;
    Body* master = body_of(m_master.get());
    if (master) {
        master->local_to_world(p);
        master->local_to_world_angle(a);
    }
    const Mat22 R = Mat22::from_angle(a);
    Vec2 s = p;
    world_to_screen(s);

    const float r = mesh_radius() + 50;
    m_on_screen = s.x + r > 0 && s.x - r < SCREEN_W && s.y + r > 0 && s.y - r < SCREEN_H;

    if (m_on_screen) {
        update_animation();
        if (DBG_RENDER_BODY_LIGHT) apply_lights(p, R);
        if (GFX_RENDER_MOTION && CORE_FX >= 0.75f && m_state->m_history_extra > 0) draw_motion_trail(s, a, 1);
        if (DBG_RENDER_BODY_GLOW && m_glowsprite) draw_glow(s, 1);
        render_graphics(s, a);
        if (DBG_RENDER_BODY_ENERGY) draw_heat(s, a, 1);
        if (DBG_RENDER_BODY_GLOW && !m_glowsprite) draw_glow(s, 1);
        if (m_ghost_fade != 0) {
            if (!master) draw_color_trail(s, a, 0.2f);
        } else {
            m_highlight = 0;
            Body* pc = local_creature();
            if (g_slowmo_timer != 0 && pc) {
                if (master) {
                    m_highlight = master->m_highlight;
                    m_highlight_color = master->m_highlight_color;
                }
                if (m_highlight == 0) {
                    if (is_a(this, FLOATER_CODE)) m_highlight = 0.4f;
                    m_highlight *= std::clamp(g_slowmo_timer, 0.0f, 1.0f);
                    m_highlight_color = 0xE33918;
                    if (Body* owner = body_of(m_owner.get())) {
                        if (is_a(owner, PC_CODE))
                            m_highlight_color = 0xA8FF;
                        else if (is_a(owner, CREATURE_CODE) && owner->is_friend(pc))
                            m_highlight_color = 0x42D657;
                    }
                }
            }
            if (m_highlight != 0) draw_outline_glow(s, a, uint32_t(m_highlight_color), m_highlight);
        }
        if (!master) render_debug(s, R);
        if (Node* once = m_draw_once.get()) {
            if (Body* b = body_of(once)) {
                b->render();
                b->render_children();
                b->render_decoys(1);
            }
            m_draw_once.set(nullptr);
        }
    } else if (g_offscreen_markers && m_marker) {
        const RenderSprites& rs = g_render_sprites;
        Body* pc = local_creature();
        Sprite* arrow = is_a(this, PC_CODE)    ? rs.marker_blue
                        : (pc && is_enemy(pc)) ? rs.marker_red
                                               : rs.marker_yellow;
        Vec2 d = s - g_screen_center;
        const float len = length_of(d);
        const float k = std::clamp(len > 0 ? 500 / len : 0.92f, 0.0f, 0.92f);
        const float target = k * k * k * k;
        const float m = 25 * m_marker_scale;
        d.x = std::clamp(d.x, m - g_screen_center.x, g_screen_center.x - m);
        d.y = std::clamp(d.y, m - g_screen_center.y, g_screen_center.y - m);
        if (arrow && ctx.draws) {
            arrow->set_color(with_alpha(0xFFFFFF, m_marker_alpha * 255));
            arrow->render_ex(g_screen_center.x + d.x, g_screen_center.y + d.y, std::atan2(d.y, d.x),
                             m_marker_scale, m_marker_scale);
        }
        if (m_marker_alpha >= target)
            m_marker_alpha = target;
        else
            m_marker_alpha = std::min(m_marker_alpha + ctx.dt, target);
    }

    if (m_marker_alpha > 0) m_marker_alpha = std::max(0.0f, m_marker_alpha - ctx.dt * 0.5f);
}

void Body::advance_after_drawing() {
    update_effects();
    update_status();
}

void Body::render_graphics(const Vec2& s, float a) {
    draw(s, a);
}

namespace {

// A light reaches a corner while it adds at least 1/(512 n) to a colour channel there, n being the
// number of the frame's lights: all the lights beyond their reach together add less than half the
// smallest step of a colour byte. Beyond its reach a light neither lights nor shadows the body.
float reach_min(size_t lights) {
    return 1.0f / (512.0f * float(std::max<size_t>(lights, 1)));
}

// The frame's lights and their screen points, worked out on the first call in the drawing context.
const std::vector<FrameLight>& frame_lights(const DrawContext& ctx) {
    if (!ctx.lights_ready) {
        ctx.lights.clear();
        for (Body* L : g_bright_bodies)
            if (L) ctx.lights.push_back(FrameLight{L, screen_point(L)});
        ctx.lights_ready = true;
    }
    return ctx.lights;
}

// True when a light of brightness b at distance `dist` from the body's screen point cannot reach any
// of the corners, all of which lie within `margin` of that point.
bool beyond_reach(float b, float dist, float margin, float least) {
    const float nearest = dist - margin;
    return nearest > 1 && b < least * nearest * nearest;
}

// A mesh outline turned by the body's rotation: turned on the first shadow a body casts in a frame,
// kept on the stack for the usual small outlines (and left uninitialised until then: most bodies cast
// none). Its points are kept as rows of x and of y, four to a vector.
class Outline {
  public:
    Outline() {}
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    bool turned() const { return m_count != 0; }
    void turn(const std::vector<Vec2>& locals, const Mat22& R) {
        m_count = locals.size();
        m_padded = (m_count + 3) & ~size_t(3);
        if (m_padded > SMALL) {
            m_large.resize(2 * m_padded);
            m_xs = m_large.data();
            m_ys = m_xs + m_padded;
        } else {
            m_xs = m_x;
            m_ys = m_y;
        }
        for (size_t i = 0; i < m_count; ++i) {
            const Vec2 v = rotate(R, locals[i]);
            m_xs[i] = v.x;
            m_ys[i] = v.y;
        }
        // The filling points lie at the centre: their cross product with any direction is 0, which is
        // never a silhouette's.
        for (size_t i = m_count; i < m_padded; ++i) m_xs[i] = m_ys[i] = 0;
    }

    // The points seen outermost on either side along d: the first point of the greatest positive cross
    // product with d and the first of the most negative one. False when a side has none.
    //
    // Worked four points at a time with selects, never a branch on a point: which point is the
    // silhouette's changes from light to light, and a branch on it is guessed wrong half the time.
    bool silhouette(const Vec2& d, Vec2& vp, Vec2& vn) const {
        const __m128 dx = _mm_set1_ps(d.x), dy = _mm_set1_ps(d.y), four = _mm_set1_ps(4);
        __m128 best_pos = _mm_setzero_ps(), best_neg = _mm_setzero_ps();
        // Each lane's best so far and the index where it came (as a float: exact for any outline).
        __m128 at_pos = _mm_setzero_ps(), at_neg = _mm_setzero_ps();
        __m128 index = _mm_setr_ps(0, 1, 2, 3);
        for (size_t i = 0; i < m_padded; i += 4) {
            const __m128 x = _mm_loadu_ps(m_xs + i), y = _mm_loadu_ps(m_ys + i);
            // cross(v, d) = v.x * d.y - v.y * d.x, lane by lane.
            const __m128 c = _mm_sub_ps(_mm_mul_ps(x, dy), _mm_mul_ps(y, dx));
            const __m128 pos = _mm_cmpgt_ps(c, best_pos), neg = _mm_cmplt_ps(c, best_neg);
            best_pos = select(pos, c, best_pos);
            at_pos = select(pos, index, at_pos);
            best_neg = select(neg, c, best_neg);
            at_neg = select(neg, index, at_neg);
            index = _mm_add_ps(index, four);
        }
        // Across the lanes: the extreme value, and of the lanes holding it the first point.
        const __m128 top = across(best_pos, Max4{}), bottom = across(best_neg, Min4{});
        if (_mm_cvtss_f32(top) == 0 || _mm_cvtss_f32(bottom) == 0) return false;
        const __m128 never = _mm_set1_ps(float(m_padded));
        const int p = _mm_cvttss_si32(across(select(_mm_cmpeq_ps(best_pos, top), at_pos, never), Min4{}));
        const int n = _mm_cvttss_si32(across(select(_mm_cmpeq_ps(best_neg, bottom), at_neg, never), Min4{}));
        vp = Vec2(m_xs[p], m_ys[p]);
        vn = Vec2(m_xs[n], m_ys[n]);
        return true;
    }

  private:
    static __m128 select(__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    }
    // As function objects, not the intrinsics' addresses: those are never called but only inlined.
    struct Max4 {
        __m128 operator()(__m128 a, __m128 b) const { return _mm_max_ps(a, b); }
    };
    struct Min4 {
        __m128 operator()(__m128 a, __m128 b) const { return _mm_min_ps(a, b); }
    };
    // op over the four lanes, the result in every lane.
    template <class Op> static __m128 across(__m128 v, Op op) {
        v = op(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
        return op(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    }
    static constexpr size_t SMALL = 32;
    alignas(16) float m_x[SMALL], m_y[SMALL];
    std::vector<float> m_large;
    float* m_xs = nullptr;
    float* m_ys = nullptr;
    size_t m_count = 0, m_padded = 0;
};

// The shadows a body casts under the frame's lights, handed to the engine in one call: nothing is
// drawn between them, so together they draw what one call for each triangle drew. The vertices are
// made only as shadows come (most bodies cast none).
class Shadows {
  public:
    explicit Shadows(Engine* engine) : m_engine(engine) {}
    Shadows(const Shadows&) = delete;
    Shadows& operator=(const Shadows&) = delete;
    // Room for one more shadow's two triangles.
    Engine::Vertex* add() {
        if (m_count == MOST) send();
        return vertices() + 6 * m_count++;
    }
    void send() {
        if (m_count != 0) m_engine->gfx_render_triples(vertices(), 2 * m_count, 0, BLEND_ALPHABLEND);
        m_count = 0;
    }

  private:
    static constexpr int MOST = 16;
    Engine::Vertex* vertices() { return std::launder(reinterpret_cast<Engine::Vertex*>(m_bytes)); }
    Engine* m_engine;
    int m_count = 0;
    alignas(Engine::Vertex) std::byte m_bytes[sizeof(Engine::Vertex) * 6 * MOST];
};

// v scaled to length 1 with a true root, as Vec2::unit gives it (the same operations, so the same
// bits), here where a shadow needs two of them.
inline Vec2 unit_exact(Vec2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len == 0) return v;
    const float k = 1.0f / len;
    return Vec2(v.x * k, v.y * k);
}

// The two triangles of a body's shadow: from the silhouette points of the rotated outline, as seen
// along d, out to 300 units from the light at q.
void add_shadow_band(Shadows& shadows, const Outline& outline, const Vec2& q, const Vec2& d, float strength,
                     const Vec2& s) {
    Vec2 vp, vn;
    if (!outline.silhouette(d, vp, vn)) return;
    const Vec2 a = s + vp, b = s + vn;
    const Vec2 fa = q + unit_exact(a - q) * 300, fb = q + unit_exact(b - q) * 300;
    const uint32_t col = with_alpha(0, strength * 255);
    Engine::Vertex* t = shadows.add();
    const Vec2 points[6] = {a, fa, fb, a, fb, b};
    for (int i = 0; i < 6; ++i) new (t + i) Engine::Vertex{points[i].x, points[i].y, 0.5f, col, 0, 0};
}

} // namespace

void Body::apply_lights(const Vec2& p, const Mat22& R) {
    // The frame's context, whose lights every body shares; a body lit by itself gets its own.
    std::optional<DrawScope> own;
    if (!DrawScope::current()) own.emplace();
    const DrawContext& ctx = own ? own->context() : *DrawScope::current();
    const std::vector<FrameLight>& lights = frame_lights(ctx);
    Sprite* img = image_of(this);
    Vec2 sp = p;
    world_to_screen(sp);
    Vec2 corners[4];
    int n = 1;
    float margin = 0;
    if (m_mesh && m_mesh->m_vertices.size() > 1) {
        const float hw = m_mesh->m_width * 0.5f, hh = m_mesh->m_height * 0.5f;
        const Vec2 box[4] = {Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh), Vec2(-hw, hh)};
        for (int k = 0; k < 4; ++k) corners[k] = sp + rotate(R, box[k]);
        n = 4;
        // A little more than the half diagonal, for the rounding of the corners' points.
        if (!lights.empty()) margin = std::sqrt(hw * hw + hh * hh) * 1.001f + 0.01f;
    } else {
        corners[0] = sp;
    }
    Color4 sum[4] = {};
    // Summed in locals and stored once: the stores of members inside the loop would be made again for
    // every light, since the compiler cannot tell that the drawing calls leave them alone.
    float received = 0;
    float glare1 = m_glare1, glare2 = m_glare2;
    // The corners' colour sums, four corners to a vector.
    __m128 sum_r = _mm_setzero_ps(), sum_g = _mm_setzero_ps(), sum_b = _mm_setzero_ps();
    const __m128 corners_x = _mm_setr_ps(corners[0].x, corners[1].x, corners[2].x, corners[3].x);
    const __m128 corners_y = _mm_setr_ps(corners[0].y, corners[1].y, corners[2].y, corners[3].y);

    const bool glare_on = DBG_RENDER_BODY_GLARE && (m_sprite_glare || m_animation_glare) && CORE_FX > 0.3f;
    const bool two_glares = m_sprite_glare2 || m_animation_glare2;
    // The outline turned once for all the lights that shadow it; none for a body that casts no shadow.
    const bool casts =
        m_mesh && !m_mesh->m_vertices.empty() && m_layer != 0 && !is_a(m_master.get(), 0x80001f);
    Outline outline;
    Shadows shadows(ctx.engine);
    Body* nearest = nullptr;
    float nearest_d = 0, nearest_d2 = 0;
    Vec2 nearest_off;
    const float least = reach_min(lights.size());
    // The lights go in blocks: first the sums of a whole block, noting which of its lights shadow the
    // body, then those shadows in the lights' order. Whether a light shadows is known only at the end
    // of its sums, and a branch on it there holds the loop up whenever it is guessed wrong.
    constexpr size_t BLOCK = 32;
    float strengths[BLOCK];
    for (size_t first = 0; first < lights.size(); first += BLOCK) {
        const size_t end = std::min(lights.size(), first + BLOCK);
        uint32_t shadowing = 0;
        for (size_t i = first; i < end; ++i) {
            const FrameLight& light = lights[i];
            Body* L = static_cast<Body*>(light.light);
            const Vec2 q = light.screen;
            const Vec2 off = sp - q;
            // Most lights are neither the nearest nor, without glares, in need of the distance itself:
            // the squared distance settles those without a square root.
            const float d2 = off.x * off.x + off.y * off.y;
            float dist = -1;
            if (!nearest || d2 <= nearest_d2) {
                dist = std::sqrt(d2);
                if (!nearest || dist < nearest_d) {
                    nearest = L;
                    nearest_d = dist;
                    nearest_d2 = d2;
                    nearest_off = off;
                }
            }
            if (glare_on && dist < 0) dist = std::sqrt(d2);
            // A light gives no glare to a body at its own point (no direction to take it from).
            if (glare_on && dist > 0) {
                const Vec2 axis = m_glare_axis == 1 ? Vec2(R.m1, R.m3) : Vec2(R.m0, R.m2);
                const float axis_scale = m_glare_axis == 1 ? m_scale_y : m_scale_x;
                float c = cross(axis, off * (1.0f / dist));
                if (axis_scale > 0) c = -c;
                const float g = std::fabs(c) * c / (dist * 0.01f);
                if (two_glares) {
                    if (c > 0)
                        glare1 += g;
                    else
                        glare2 -= g;
                } else {
                    glare1 += std::fabs(g);
                }
            }
            // Far within its reach (brightness / distance² clearly above the least), a light needs no
            // closer look; otherwise the exact test, on the true distance, decides.
            const float b = L->m_brightness;
            if (!(b > least * d2 * 1.001f)) {
                if (dist < 0) dist = std::sqrt(d2);
                if (beyond_reach(b, dist, margin, least)) continue;
            }
            float mean = 0;
            if (n == 4) {
                // The four corners side by side, each lane doing the one-corner loop's operations in its
                // order (the max and min below keep a not-a-number as std::max and std::clamp do).
                const __m128 dx = _mm_sub_ps(corners_x, _mm_set1_ps(q.x));
                const __m128 dy = _mm_sub_ps(corners_y, _mm_set1_ps(q.y));
                const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
                const __m128 one = _mm_set1_ps(1.0f);
                const __m128 raw = _mm_div_ps(_mm_set1_ps(L->m_brightness), _mm_max_ps(one, d2));
                const __m128 ik = _mm_min_ps(one, _mm_max_ps(_mm_setzero_ps(), raw));
                sum_r = _mm_add_ps(sum_r, _mm_mul_ps(ik, _mm_set1_ps(L->m_lightcolor.r)));
                sum_g = _mm_add_ps(sum_g, _mm_mul_ps(ik, _mm_set1_ps(L->m_lightcolor.g)));
                sum_b = _mm_add_ps(sum_b, _mm_mul_ps(ik, _mm_set1_ps(L->m_lightcolor.b)));
                alignas(16) float i4[4];
                _mm_store_ps(i4, ik);
                for (float ik_k : i4) mean += ik_k;
            } else {
                const Vec2 dk = corners[0] - q;
                const float ik =
                    std::clamp(L->m_brightness / std::max(dk.x * dk.x + dk.y * dk.y, 1.0f), 0.0f, 1.0f);
                sum[0].r += ik * L->m_lightcolor.r;
                sum[0].g += ik * L->m_lightcolor.g;
                sum[0].b += ik * L->m_lightcolor.b;
                mean += ik;
            }
            mean /= float(n);
            received += mean;
            const float strength = mean * m_shadensity;
            strengths[i - first] = strength;
            shadowing |= uint32_t(mean >= 0.2f && strength != 0) << (i - first);
        }
        if (shadowing != 0 && casts && ctx.engine && ctx.draws) {
            if (!outline.turned()) outline.turn(m_mesh->m_vertices, R);
            for (; shadowing != 0; shadowing &= shadowing - 1) {
                const size_t k = size_t(std::countr_zero(shadowing));
                const Vec2 q = lights[first + k].screen;
                add_shadow_band(shadows, outline, q, sp - q, strengths[k], sp);
            }
        }
    }
    shadows.send();
    if (nearest) m_light_dir = nearest_off;
    if (n == 4) {
        alignas(16) float r[4], g[4], b[4];
        _mm_store_ps(r, sum_r);
        _mm_store_ps(g, sum_g);
        _mm_store_ps(b, sum_b);
        for (int k = 0; k < 4; ++k) sum[k] = Color4{r[k], g[k], b[k], 0};
    }
    m_received_light = received;
    m_glare1 = glare1;
    m_glare2 = glare2;

    float A = m_ambient;
    Body* master = body_of(m_master.get());
    if (master) {
        A += master->m_ambient;
    } else if (Body* owner = body_of(m_owner.get()); owner && owner != this) {
        A += owner->m_ambient;
        if (Body* oo = body_of(owner->m_owner.get()); oo && oo != owner) A += oo->m_ambient;
    }
    m_lit_color.r = g_ambient_color.r + A + m_received_light;
    m_lit_color.g = g_ambient_color.g + A + m_received_light;
    m_lit_color.b = g_ambient_color.b + A + m_received_light;
    m_received_light += m_ambient;

    // The vertex colours are read only by the drawing.
    if (img && ctx.draws) {
        float alpha = m_opacity;
        if (master) alpha *= master->m_opacity;
        static const int MIRROR_X[4] = {1, 0, 3, 2}, MIRROR_Y[4] = {3, 2, 1, 0};
        for (int k = 0; k < 4; ++k) {
            const Color4& src = sum[n == 4 ? k : 0];
            float ch[3] = {A + src.r + g_ambient_color.r, A + src.g + g_ambient_color.g,
                           A + src.b + g_ambient_color.b};
            for (float& c : ch) {
                if (!g_quit_requested)
                    c = std::min(c, m_shading);
                else if (m_help_index == 0)
                    c = std::min(c, 0.4f);
                else
                    c = std::max(c, 0.8f);
            }
            int v = k;
            if (m_scale_x < 0) v = MIRROR_X[v];
            if (m_scale_y < 0) v = MIRROR_Y[v];
            img->set_color(to_word(Color4{ch[0], ch[1], ch[2], alpha}), v);
        }
    }

    m_received_light = std::clamp(m_received_light, 0.0f, 1.0f);
    if (m_glare1 != 0) m_received_light = std::clamp(m_received_light * m_glare1, 0.0f, 1.0f);
}

void Body::cast_shadow(const Vec2& q, const Vec2& d, float strength, const Vec2& s, const Mat22& R) {
    if (strength == 0 || !m_mesh || m_mesh->m_vertices.empty() || m_layer == 0) return;
    if (is_a(m_master.get(), 0x80001f)) return;
    DrawScope frame;
    Engine* engine = frame.context().engine;
    if (!engine) return;
    Outline outline;
    outline.turn(m_mesh->m_vertices, R);
    Shadows shadows(engine);
    add_shadow_band(shadows, outline, q, d, strength, s);
    shadows.send();
}

void Body::draw_glow(const Vec2& s, float f) {
    Sprite* img = m_glowsprite ? m_glowsprite : g_render_sprites.glare;
    if (!(m_glowcounter > 0) || !img) return;
    Color4 c = Color4::from_argb(uint32_t(m_glowcolor));
    if (f != 1) c.a *= f;
    img->set_color(to_word(c));
    const float base = std::min(m_glowcounter, 1.0f) * m_glow * 0.01f;
    DrawScope frame;
    if (frame.context().draws)
        for (int i = 1; i <= m_glowdensity; ++i)
            img->render_ex(s.x, s.y, 0, base / float(i), base / float(i));
    m_glowcounter -= frame.context().dt;
}

Color4 Body::heat_color(float f) {
    const float k = (m_meta & 8) ? 0.0006f : 0.0003f;
    const float strength = std::clamp(k * std::fabs(m_heat) * f, 0.0f, 1.0f);
    Color4 c = Color4::from_argb(m_heat > 50 ? 0xFF9C1E06u : m_heat < -50 ? 0xFF00C0FFu : 0xFF000000u);
    c.a = strength;
    return c;
}

void Body::draw_heat(const Vec2& s, float a, float f) {
    Sprite* img = image_of(this);
    Sprite* glare = g_render_sprites.glare;
    if (m_heat == 0 || !img || CORE_FX < 0.3f) return;
    Color4 c = heat_color(f);
    const float w = m_mesh ? m_mesh->m_width : 0, h = m_mesh ? m_mesh->m_height : 0;
    if (m_heat > 50) {
        if (m_meta & (1 | 4 | 8)) {
            ImageState keep(img);
            img->set_color(to_word(c));
            img->set_blend_mode(BLEND_COLORADD);
            render_graphics(s, a);
        }
        if (glare && DrawScope::draws()) {
            glare->set_color(to_word(c));
            for (int i = 0; i < 2; ++i)
                glare->render_ex(s.x, s.y, -a, 0.05f * w + 0.5f * float(i), 0.05f * h + 0.5f * float(i));
        }
    } else if (m_heat < -50 && glare && DrawScope::draws()) {
        c.a *= 0.1f;
        glare->set_color(to_word(c));
        for (int i = 1; i <= 2; ++i)
            glare->render_ex(s.x, s.y, -a, 0.05f * w + 0.5f * float(i), 0.05f * h + 0.5f * float(i));
    }
}

void Body::draw_outline_glow(const Vec2& s, float a, uint32_t colour, float strength) {
    if (colour == 0 || strength == 0) return;
    if (Sprite* img = image_of(this)) {
        ImageState keep(img);
        img->set_color(with_alpha(colour, strength * 255));
        img->set_blend_mode(BLEND_COLORADD);
        render_graphics(s, a);
    }
    if (Sprite* glare = g_render_sprites.glare; glare && DrawScope::draws()) {
        glare->set_color(with_alpha(colour, strength * 127.5f));
        const float w = m_mesh ? m_mesh->m_width : 0, h = m_mesh ? m_mesh->m_height : 0;
        for (int i = 0; i < 2; ++i)
            glare->render_ex(s.x, s.y, -a, 0.05f * w + 0.3f * float(i), 0.05f * h + 0.3f * float(i));
    }
}

void Body::draw_motion_trail(const Vec2& s, float a, float f) {
    Sprite* img = image_of(this);
    if (!img) return;
    ImageState keep(img);
    const float glare1 = m_glare1, glare2 = m_glare2, fxwidth = m_fxwidth;
    const phState& st = *m_state;
    for (int i = 1; i < PH_HISTORY_SIZE; ++i) {
        const int idx = (st.m_history_index + i - 1) % PH_HISTORY_SIZE;
        const float w = st.m_history[idx].weight;
        if (!(w > 0)) continue;
        Vec2 pt = st.m_history[idx].pos;
        world_to_screen(pt);
        m_glare1 = st.m_history[idx].glare1;
        m_glare2 = st.m_history[idx].glare2;
        m_fxwidth = 0;
        const float k = float(i) / 30;
        img->set_color(with_alpha(keep.col[0], k * m_opacity * w * f * 255));
        render_graphics(pt, st.m_history[idx].angle);
        draw_heat(pt, st.m_history[idx].angle, k * 0.3f);
        draw_glow(pt, k * 0.3f);
    }
    m_glare1 = glare1;
    m_glare2 = glare2;
    m_fxwidth = fxwidth;
}

void Body::draw_color_trail(const Vec2& s, float a, float f) {
    Sprite* img = image_of(this);
    if (!img) return;
    ImageState keep(img);
    const phState& st = *m_state;
    Body* master = body_of(m_master.get());
    for (int i = 1; i <= PH_HISTORY_SIZE; ++i) {
        const int idx = (st.m_history_index + i - 1) % PH_HISTORY_SIZE;
        Vec2 pt = st.m_history[idx].pos;
        float ang = st.m_history[idx].angle;
        if (master) {
            master->local_to_world(pt);
            master->local_to_world_angle(ang);
        }
        world_to_screen(pt);
        const float k = float(i) / 30;
        img->set_blend_mode(BLEND_ALPHABLEND);
        img->set_color(with_alpha(uint32_t(m_ghost), k * f * 255));
        render_graphics(pt, ang);
        draw_glow(pt, k * 0.3f);
    }
}

void Body::render_debug(const Vec2& s, const Mat22& R) {
    if (!g_creature_debug || !m_mesh || m_mesh->m_vertices.empty()) return;
    DrawScope frame;
    Engine* e = frame.context().engine;
    if (!e) return;
    static const uint32_t LAYER_COLOURS[4] = {0xFF117ABC, 0xFF00884D, 0xFF0AB601, 0xFF9CFF00};
    uint32_t col = m_layer >= 0 && m_layer < 4 ? LAYER_COLOURS[m_layer] : 0xFF50FF50;
    if (m_mass < 0.0001f) col = 0xFFBC3D11;
    const std::vector<Vec2>& vs = m_mesh->m_vertices;
    for (size_t i = 0; i < vs.size(); ++i) {
        const Vec2 a = s + rotate(R, vs[i]), b = s + rotate(R, vs[(i + 1) % vs.size()]);
        e->gfx_render_line(a.x, a.y, b.x, b.y, col, 0.5f);
    }
    float hw = m_mesh->m_width * 0.5f, hh = m_mesh->m_height * 0.5f;
    if (hw == 0 && hh == 0) hw = hh = 3;
    const Vec2 box[4] = {Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh), Vec2(-hw, hh)};
    for (int k = 0; k < 4; ++k) {
        const Vec2 a = s + rotate(R, box[k]), b = s + rotate(R, box[(k + 1) % 4]);
        e->gfx_render_line(a.x, a.y, b.x, b.y, 0x773630FF, 0.5f);
    }
    e->gfx_render_line(s.x - 2, s.y, s.x + 2, s.y, 0xFFFFFFFF, 0.5f);
    e->gfx_render_line(s.x, s.y - 2, s.x, s.y + 2, 0xFFFFFFFF, 0.5f);
    const float radius = m_mesh->m_radius;
    const int segments = int(radius * 0.5f);
    if (segments > 0) {
        const float step = 2 * std::numbers::pi_v<float> / float(segments);
        Vec2 prev = s + Vec2(radius, 0);
        for (int i = 1; i <= segments; ++i) {
            const Vec2 next =
                s + Vec2(radius * std::cos(step * float(i)), radius * std::sin(step * float(i)));
            e->gfx_render_line(prev.x, prev.y, next.x, next.y, 0x55FF0000, 0.5f);
            prev = next;
        }
    }
    if (Font* font = get_font(2, 1.0f, 2, 0)) {
        font->set_color(0xFF00FF00);
        font->printf(s.x + radius + 5, s.y, "%i", m_layer);
        font->set_color(0xFFFFFFFF);
        font->printf(s.x + radius + 5, s.y + 10, "BURNING %f", double(m_burn.value));
    }
    for (size_t i = 0; i < m_routs.size(); ++i) {
        SLink* route = m_routs[i];
        Graphics* target =
            route && is_a(route->m_link.get(), 0xf) ? static_cast<Graphics*>(route->m_link.get()) : nullptr;
        if (!target) {
            // The route's target is gone: it leaves the list, and the walk ends for this frame.
            delete route;
            m_routs.erase(m_routs.begin() + long(i));
            break;
        }
        const Vec2 t = screen_point(target);
        e->gfx_render_line(s.x, s.y, t.x, t.y, 0xAAAAAA00, 0.5f);
        const Vec2 u = (t - s).unit();
        if (Font* font = get_font(2, 1.0f, 2, 0)) {
            font->set_color(0xFF5050FF);
            const Vec2 at = s + u * (15.0f * float(i + 1));
            font->printf(at.x, at.y, "r:%i", route->m_rout);
        }
    }
}

void joint_draw_overlay(Joint& j) {
    Body* b = j.body_b();
    if (!b || !j.m_isoverlay || !g_resources || !DrawScope::draws()) return;
    Sprite* overlay = g_resources->get_sprite(j.m_overlay_sprite.c_str());
    if (!overlay) return;
    if (Sprite* src = image_of(b))
        for (int i = 0; i < 4; ++i) overlay->set_color(src->color(i), i);
    Vec2 p = b->m_state->m_pos;
    b->world_to_screen(p);
    if (GFX_APROXIMATION || b->total_spin() < 0.05f) {
        p.x = std::round(p.x);
        p.y = std::round(p.y);
    }
    overlay->render_ex(p.x, p.y, -b->m_state->m_angle, b->m_scale_x, b->m_scale_y);
}

void joint_draw_line(Joint& j) {
    Body* a = j.body_a();
    Body* b = j.body_b();
    if (!a || !b || !(j.m_renderable > 0) || !DrawScope::draws()) return;
    Vec2 pa = j.m_shift_a, pb = j.m_shift_b;
    a->local_to_world(pa);
    b->local_to_world(pb);
    if (ROUND_WORLD && (std::fabs(pa.x - pb.x) >= WORLD_RADIUS || std::fabs(pa.y - pb.y) >= WORLD_RADIUS))
        return;
    a->world_to_screen(pa);
    b->world_to_screen(pb);
    if (j.m_renderable < 0.2f) {
        Color4 base = Color4::from_argb(0xFF222222);
        if (b->m_sprite)
            base = Color4::from_argb(b->m_sprite->color());
        else if (a->m_sprite)
            base = Color4::from_argb(a->m_sprite->color());
        const Color4 mean = color_mix(Color4::from_argb(0x99000000), base, 0.5f);
        DrawScope frame;
        if (Engine* engine = frame.context().engine)
            engine->gfx_render_line(pa.x, pa.y, pb.x, pb.y, to_word(mean), 0.5f);
        return;
    }
    Sprite* rope = g_render_sprites.rope;
    if (!rope) return;
    const Vec2 d = pb - pa;
    rope->set_texture_rect(rope->x(), rope->y(), std::clamp(length_of(d), 1.0f, 512.0f), rope->height());
    // The rope starts at A's anchor and runs toward B.
    rope->set_hotspot(0, rope->height() * 0.5f);
    const uint32_t col = b->m_sprite ? b->m_sprite->color() : a->m_sprite ? a->m_sprite->color() : 0xFFFFFFFF;
    rope->set_color(col);
    rope->render_ex(pa.x, pa.y, std::atan2(d.y, d.x), 1, j.m_renderable);
}
