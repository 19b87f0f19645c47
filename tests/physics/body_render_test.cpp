#include "../support/frame_calls.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/kernel.h"
#include "core/mesh.h"
#include "core/quit_request.h"
#include "physics/body.h"
#include "physics/body_render.h"
#include "physics/frame.h"
#include "physics/joint.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sprite.h"
#include "scene/video_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace body_render_test {

using test_support::draw_calls;
using test_support::only;

namespace {

// A body that counts what the drawing calls of it.
struct ProbeBody : Body {
    int destroyed = 0, effects = 0, status = 0;
    void destroy() override { ++destroyed; }
    void update_effects() override { ++effects; }
    void update_status() override { ++status; }
};

// Shipped media and the body switches on; what the tests change is put back.
struct BodyDraw : ::testing::Test {
    test_support::FreshLevel level;
    HeadlessEngineScope engine;
    bool body = DBG_RENDER_BODY, light = DBG_RENDER_BODY_LIGHT, glow = DBG_RENDER_BODY_GLOW,
         energy = DBG_RENDER_BODY_ENERGY, graphics = DBG_RENDER_GRAPHICS;
    float game_dt = g_game_dt;
    Color4 ambient = g_ambient_color;

    BodyDraw() {
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(ZARVOLETH_DATA);
        g_resources = new ResourceManager("media.script");
        std::filesystem::current_path(old);
        g_render_sprites.glare = g_resources->get_sprite("glare");
        g_render_sprites.marker_red = g_resources->get_sprite("marker_red");
        g_render_sprites.marker_yellow = g_resources->get_sprite("marker_yellow");
        g_render_sprites.marker_blue = g_resources->get_sprite("marker_blue");
        g_render_sprites.rope = g_resources->get_sprite("rope_01");
        DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
        DBG_RENDER_BODY_LIGHT = DBG_RENDER_BODY_GLOW = DBG_RENDER_BODY_ENERGY = false;
        g_game_dt = 0.05f;
    }
    ~BodyDraw() override {
        g_render_sprites = RenderSprites{};
        delete g_resources;
        g_resources = nullptr;
        DBG_RENDER_BODY = body, DBG_RENDER_BODY_LIGHT = light, DBG_RENDER_BODY_GLOW = glow;
        DBG_RENDER_BODY_ENERGY = energy, DBG_RENDER_GRAPHICS = graphics;
        g_game_dt = game_dt;
        g_ambient_color = ambient;
    }

    // A box body at a world point (the screen point is the world point + (400, 300) without a master).
    static void make(Body& b, float x, float y, float w = 20, float h = 20) {
        b.set_shape(x, y, w, h, 1, 0, 4);
        b.m_spritename = "rem_metall_02";
        b.load();
        b.set_active(1);
    }
};

} // namespace

TEST_F(BodyDraw, SwitchedOffOrIdleBodiesDoNothing) {
    ProbeBody b;
    make(b, 0, 0);
    b.m_explosive = 1;
    b.m_explosive_timer = 0.1f;
    DBG_RENDER_BODY = false;
    EXPECT_TRUE(b.render());
    EXPECT_EQ(b.status, 0);
    EXPECT_FLOAT_EQ(b.m_explosive_timer, 0.1f); // the bomb does not count down
    DBG_RENDER_BODY = true;
    b.set_active(0);
    EXPECT_TRUE(b.render());
    EXPECT_EQ(b.effects, 0);
    b.set_active(1);
    EXPECT_TRUE(b.render());
    EXPECT_EQ(b.effects, 1);
    EXPECT_EQ(b.status, 1);
}

TEST_F(BodyDraw, BombGoesOffOnceItsTimerIsUpEvenOffScreen) {
    ProbeBody b;
    make(b, 5000, 5000);
    b.m_explosive = 1;
    b.m_explosive_timer = 0.1f;
    g_game_dt = 0.06f;
    b.render();
    b.render();
    EXPECT_EQ(b.destroyed, 0);
    EXPECT_LE(b.m_explosive_timer, 0.0f);
    const int status = b.status;
    b.render();
    EXPECT_EQ(b.destroyed, 1);
    EXPECT_EQ(b.m_explosive_timer, 0.0f);
    EXPECT_EQ(b.status, status); // the render ends with the blast
}

TEST_F(BodyDraw, FlickerCyclesAreEvenAndBrightnessReturns) {
    Body b;
    make(b, 0, 0);
    b.m_brightness = 1000;
    b.m_lighttype = 1;
    b.m_effect_value = 1;
    for (int run = 0; run < 20; ++run) {
        b.m_brightshift = 0;
        b.render();
        const int len = int(b.m_brightshift);
        EXPECT_EQ(len % 2, 0);
        EXPECT_GE(len, 2);
        EXPECT_LE(len, 20);
        EXPECT_EQ(b.m_flicker_step, 1);
        for (int i = 0; i < len && b.m_brightshift != 0; ++i) b.render();
        EXPECT_EQ(b.m_brightshift, 0);
        EXPECT_FLOAT_EQ(b.m_brightness, 1000); // up half the cycle, down the other half
    }
    // Without the flicker bit the brightness runs down by brightshift per second.
    b.m_lighttype = 0;
    b.m_brightness = 1;
    b.m_brightshift = 10;
    b.render();
    EXPECT_FLOAT_EQ(b.m_brightness, 0.5f);
    b.render();
    EXPECT_EQ(b.m_brightness, 0);
    EXPECT_EQ(b.m_brightshift, 0);
}

TEST_F(BodyDraw, VisibilityUsesTheRadiusAndFiftyMore) {
    Body b;
    make(b, 0, 0, 40, 40); // corners at radius 20
    const float r = b.mesh_radius();
    ASSERT_NEAR(r, 20, 0.05);
    for (auto [sx, on] :
         {std::pair{-r - 50 + 1, true}, {-r - 50, false}, {800 + r + 49, true}, {850 + r, false}}) {
        b.m_state->m_pos = Vec2(sx - 400, 0);
        b.render();
        EXPECT_EQ(b.m_on_screen, on) << sx;
    }
}

TEST_F(BodyDraw, OffScreenArrowStaysInsideTheEdgeAndFades) {
    Body b;
    make(b, 3000, 0);
    b.m_marker = true;
    b.m_marker_scale = 1;
    Sprite* yellow = g_render_sprites.marker_yellow;
    ASSERT_NE(yellow, nullptr);
    std::vector<EngineCall> quads;
    for (int i = 0; i < 3; ++i) quads = only(draw_calls(engine.get(), [&] { b.render(); }), EngineCall::Quad);
    ASSERT_EQ(quads.size(), 1u);
    // Pointing right, centred 25 inside the right edge.
    const float cx = (quads[0].v[0].x + quads[0].v[2].x) / 2, cy = (quads[0].v[0].y + quads[0].v[2].y) / 2;
    EXPECT_NEAR(cx, 775, 1e-3);
    EXPECT_NEAR(cy, 300, 1e-3);
    // Target alpha (500 / 3000)^4; reached at once from above, then the constant fade of 0.5 a second.
    const float target = std::pow(500.0f / 3000.0f, 4.0f);
    EXPECT_NEAR(b.m_marker_alpha, std::max(0.0f, target - 0.05f * 0.5f), 1e-6);
    g_offscreen_markers = false;
    EXPECT_TRUE(only(draw_calls(engine.get(), [&] { b.render(); }), EngineCall::Quad).empty());
}

TEST_F(BodyDraw, HelpViewDimsBodiesWithoutHelp) {
    DBG_RENDER_BODY_LIGHT = true;
    Body lamp, b;
    make(lamp, 0, 0);
    make(b, 10, 0);
    lamp.m_brightness = 1e6f;
    lamp.m_lightcolor = Color4{1, 1, 1, 1};
    g_bright_bodies = {&lamp};
    g_quit_requested = true;
    b.render();
    const Color4 c = Color4::from_argb(b.m_sprite->color(0));
    EXPECT_LE(c.r, 0.4f + 1e-2);
    b.m_help_index = 3;
    b.render();
    EXPECT_GE(Color4::from_argb(b.m_sprite->color(0)).g, 0.8f - 1e-2);
    g_quit_requested = false;
    b.m_shading = 0.7f;
    b.render();
    EXPECT_LE(Color4::from_argb(b.m_sprite->color(0)).r, 0.7f + 1e-2); // capped by the shading
}

TEST_F(BodyDraw, ShadowsOfNearLightsButNotUnderAFrame) {
    DBG_RENDER_BODY_LIGHT = true;
    Body lamp, b;
    make(lamp, 0, 0);
    make(b, 40, 0);
    lamp.m_brightness = 1e6f;
    b.m_shadensity = 1;
    b.m_layer = 1;
    g_bright_bodies = {&lamp};
    auto triples = only(draw_calls(engine.get(), [&] { b.render(); }), EngineCall::Triple);
    EXPECT_EQ(triples.size(), 2u);
    for (const EngineCall& t : triples) EXPECT_EQ(t.v[0].col >> 24, 255u);
    b.m_layer = 0; // no collision layer: no shadow
    EXPECT_TRUE(only(draw_calls(engine.get(), [&] { b.render(); }), EngineCall::Triple).empty());
    b.m_layer = 1;
    Frame frame; // held in a frame: no shadow either
    frame.set_shape(0, 0, 10, 10, 0, 0, 4);
    b.m_master.set(&frame);
    b.m_state->m_pos = Vec2(40, 0);
    EXPECT_TRUE(only(draw_calls(engine.get(), [&] { b.render(); }), EngineCall::Triple).empty());
    b.m_master.set(nullptr);
}

// A light reaches as far as it adds 1/(512 n) of a colour step at the body's nearest corner (n lights in
// the frame; brightness / distance²): a weak light across the screen neither lights nor shadows a body,
// a strong one at the same place does, and with more lights in the frame each reaches farther.
TEST_F(BodyDraw, ALightLightsAndShadowsOnlyWithinItsReach) {
    DBG_RENDER_BODY_LIGHT = true;
    Body lamp, other, b;
    make(lamp, -800, 0); // off the screen's left
    make(other, -800, 500);
    other.m_brightness = 1;
    make(b, 0, 0);
    b.m_ambient = 0;
    b.m_shadensity = 1;
    b.m_layer = 1;
    g_ambient_color = Color4{0, 0, 0, 1};
    struct Case {
        int lights;
        float brightness, body_x;
        bool lit;
    };
    // The nearest corner lies 10 * sqrt(2) nearer than the centre.
    const Case cases[] = {
        {1, 500, 0, false},     // 500 / 786² < 1 / 512
        {1, 500, -350, true},   // 500 / 436² > 1 / 512
        {1, 500, -150, false},  // 500 / 636² < 1 / 512
        {2, 500, -150, true},   // but > 1 / 1024
        {1, 1e6f, 0, true},     // reaches across the whole screen
        {1, -500, -350, false}, // a negative light gives nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lights << " lights, " << c.brightness << " at " << c.body_x);
        g_bright_bodies = {&lamp};
        if (c.lights == 2) g_bright_bodies.push_back(&other);
        lamp.m_brightness = c.brightness;
        b.m_state->m_pos = Vec2(c.body_x, 0);
        b.render();
        EXPECT_EQ(b.m_received_light > 0, c.lit);
    }
    // Near enough for a shadow (a mean of 0.2 and more) is always within reach.
    g_bright_bodies = {&lamp};
    lamp.m_brightness = 0.25f * 700 * 700;
    b.m_state->m_pos = Vec2(-100, 0);
    EXPECT_EQ(only(draw_calls(engine.get(), [&] { b.render(); }), EngineCall::Triple).size(), 2u);
}

// A light off the screen shadows the bodies on it only as far as its light reaches: one whose reach
// stops short of the view builds no shadow at all, one just off the edge still shadows the bodies near
// that edge (and only those, a shadow needing a mean of 0.2), and a strong one far away shadows every one.
TEST_F(BodyDraw, AnOffScreenLightShadowsOnlyWhatItsReachTouches) {
    DBG_RENDER_BODY_LIGHT = true;
    Body lamp, left, middle, right;
    make(lamp, -900, 0);
    lamp.m_lightcolor = Color4{1, 1, 1, 1};
    // Screen points (50, 300), (400, 300) and (750, 300).
    make(left, -350, 0);
    make(middle, 0, 0);
    make(right, 350, 0);
    Body* bodies[] = {&left, &middle, &right};
    for (Body* b : bodies) b->m_shadensity = 1, b->m_layer = 1, b->m_ambient = 0;
    g_ambient_color = Color4{0, 0, 0, 1};
    struct Case {
        const char* what;
        float lamp_x, brightness;
        int shadowed[3]; // triangles of the left, middle and right bodies
        bool left_lit;
    };
    const Case cases[] = {
        // 100 / d² reaches 1/512 at 226 units; the view's edge is 500 away.
        {"dim, far off the left edge", -900, 100, {0, 0, 0}, false},
        // Lit from 450 units (2000 / 450² > 1/512) but a shadow needs 2000 / d² >= 0.2: 100 units.
        {"lighting but not shadowing", -800, 2000, {0, 0, 0}, true},
        // 30 units off the edge: 20000 / d² >= 0.2 within about 316 units, the left body's 80 away.
        {"just off the left edge", -430, 20000, {2, 0, 0}, true},
        {"strong, far off the left edge", -2000, 1e9f, {2, 2, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lamp.m_state->m_pos = Vec2(c.lamp_x, 0);
        lamp.m_brightness = c.brightness;
        g_bright_bodies = {&lamp};
        int shadowed[3] = {};
        for (int i = 0; i < 3; ++i) {
            const auto triples =
                only(draw_calls(engine.get(), [&] { bodies[i]->render(); }), EngineCall::Triple);
            shadowed[i] = int(triples.size());
            // What is built is the body's shadow: every triangle starts at its outline.
            for (const EngineCall& t : triples)
                EXPECT_LT((Vec2(t.v[0].x, t.v[0].y) - Vec2(400 + bodies[i]->m_state->m_pos.x, 300)).length(),
                          15.0f);
        }
        EXPECT_EQ(shadowed[0], c.shadowed[0]);
        EXPECT_EQ(shadowed[1], c.shadowed[1]);
        EXPECT_EQ(shadowed[2], c.shadowed[2]);
        EXPECT_EQ(left.m_received_light > 0, c.left_lit);
    }
    g_bright_bodies.clear();
}

// A body near many lights casts one shadow from each, in the lights' order: every pair of triangles
// starts at the body's outline and reaches 300 units out from its own light. More lights than a body's
// shadows are gathered for at once, so the gathered ones go out before the rest.
TEST_F(BodyDraw, ManyLightsShadowABodyEachFromItsOwnPoint) {
    DBG_RENDER_BODY_LIGHT = true;
    Body b;
    make(b, 0, 0);
    b.m_shadensity = 1;
    b.m_layer = 1;
    constexpr int N = 40;
    std::vector<Body> lamps(N);
    g_bright_bodies.clear();
    for (int i = 0; i < N; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / N, r = 40 + float(i % 5) * 10;
        make(lamps[size_t(i)], r * std::cos(a), r * std::sin(a), 4, 4);
        lamps[size_t(i)].m_brightness = 1e6f;
        g_bright_bodies.push_back(&lamps[size_t(i)]);
    }
    const auto triples = only(draw_calls(engine.get(), [&] { b.render(); }), EngineCall::Triple);
    ASSERT_EQ(triples.size(), size_t(2 * N));
    for (int i = 0; i < N; ++i) {
        SCOPED_TRACE(i);
        const Vec2 light(400 + lamps[size_t(i)].m_state->m_pos.x, 300 + lamps[size_t(i)].m_state->m_pos.y);
        const EngineCall &t0 = triples[size_t(2 * i)], &t1 = triples[size_t(2 * i + 1)];
        EXPECT_LT((Vec2(t0.v[0].x, t0.v[0].y) - Vec2(400, 300)).length(), 15.0f);
        EXPECT_EQ(t0.v[0].x, t1.v[0].x);
        EXPECT_EQ(t0.v[2].x, t1.v[1].x); // the pair shares its far side
        for (const Vec2 far : {Vec2(t0.v[1].x, t0.v[1].y), Vec2(t0.v[2].x, t0.v[2].y)})
            EXPECT_NEAR((far - light).length(), 300.0f, 0.5f);
        EXPECT_EQ(t0.blend, BLEND_ALPHABLEND);
        EXPECT_EQ(t0.v[0].col >> 24, 255u);
    }
    g_bright_bodies.clear();
}

// A shadow starts at the outline's outermost points as seen from the light: of the points with the
// greatest positive cross product with the light's direction the first, and the first of the most
// negative ones; an outline with no point on one side casts nothing. Outlines short and long (past the
// few points kept on the stack), with ties, turned and not, against the plain search.
TEST_F(BodyDraw, AShadowStartsAtTheFirstOutermostPointsOnEitherSide) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
    };
    std::vector<Vec2> ring, long_ring;
    for (int i = 0; i < 7; ++i)
        ring.push_back(Vec2(9 * std::cos(0.9f * float(i)), 6 * std::sin(0.9f * float(i))));
    for (int i = 0; i < 45; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / 45;
        long_ring.push_back(Vec2(12 * std::cos(a), 5 * std::sin(a)));
    }
    const Case cases[] = {
        {"a square, ties along its axes", {Vec2(-5, -5), Vec2(5, -5), Vec2(5, 5), Vec2(-5, 5)}},
        {"a square given twice",
         {Vec2(-5, -5), Vec2(5, -5), Vec2(5, 5), Vec2(-5, 5), Vec2(-5, -5), Vec2(5, -5), Vec2(5, 5),
          Vec2(-5, 5)}},
        {"a triangle", {Vec2(0, -8), Vec2(7, 6), Vec2(-7, 6)}},
        {"seven points", ring},
        {"forty-five points", long_ring},
        {"points on one line through the centre", {Vec2(0, 0), Vec2(2, 2), Vec2(4, 4), Vec2(-3, -3)}},
    };
    Body b;
    make(b, 0, 0);
    b.m_layer = 1;
    const Vec2 s(400, 300), q(250, 180);
    for (const Case& c : cases)
        for (float angle : {0.0f, 0.4f, 1.5707964f})
            for (int k = 0; k < 16; ++k) {
                SCOPED_TRACE(testing::Message() << c.what << ", turned " << angle << ", direction " << k);
                b.m_mesh->m_vertices = c.points;
                const Mat22 R = Mat22::from_angle(angle);
                // Every direction of the compass and the axes themselves, where points tie.
                const float t = 2 * std::numbers::pi_v<float> * float(k) / 16;
                const Vec2 d = k % 4 == 0 ? Vec2(float(k % 8 == 0 ? 1 : 0), float(k % 8 == 0 ? 0 : 1)) * 30
                                          : Vec2(30 * std::cos(t), 30 * std::sin(t));
                float best_pos = 0, best_neg = 0;
                Vec2 vp, vn;
                for (const Vec2& local : c.points) {
                    const Vec2 v(R.m0 * local.x + R.m1 * local.y, R.m2 * local.x + R.m3 * local.y);
                    const float cr = v.x * d.y - v.y * d.x;
                    if (cr > best_pos) best_pos = cr, vp = v;
                    if (cr < best_neg) best_neg = cr, vn = v;
                }
                const auto triples =
                    only(draw_calls(engine.get(), [&] { b.cast_shadow(q, d, 1, s, R); }), EngineCall::Triple);
                if (best_pos == 0 || best_neg == 0) {
                    EXPECT_TRUE(triples.empty());
                    continue;
                }
                ASSERT_EQ(triples.size(), 2u);
                EXPECT_EQ(triples[0].v[0].x, s.x + vp.x);
                EXPECT_EQ(triples[0].v[0].y, s.y + vp.y);
                EXPECT_EQ(triples[1].v[2].x, s.x + vn.x);
                EXPECT_EQ(triples[1].v[2].y, s.y + vn.y);
            }
}

// However many lights there are and wherever the nearest stands among them, every light counts for
// itself: the nearest sets the body's light direction (the first of two as near), every light near
// enough casts its own shadow in the lights' order, and the lights beyond their reach change nothing.
TEST_F(BodyDraw, EveryLightCountsWhereverItStandsAmongTheLights) {
    DBG_RENDER_BODY_LIGHT = true;
    g_ambient_color = Color4{0, 0, 0, 1};
    Body b;
    make(b, 0, 0);
    b.m_shadensity = 1;
    b.m_layer = 1;
    b.m_ambient = 0;
    std::vector<Body> lamps(9);
    for (int count : {1, 2, 3, 4, 5, 7, 9})
        for (int nearest = 0; nearest < count; ++nearest) {
            SCOPED_TRACE(testing::Message() << count << " lights, the nearest at " << nearest);
            // The nearest 40 units to the right; a twin as near on the left after it; every third of the
            // rest weak and far off (beyond its reach); the others 60 to 100 units around.
            const int twin = nearest + 1 < count && count > 2 ? nearest + 1 : -1;
            std::vector<Body*> all, near;
            for (int i = 0; i < count; ++i) {
                Body& lamp = lamps[size_t(i)];
                const bool far = i != nearest && i != twin && i % 3 == 2;
                const float a = 0.7f * float(i) + 0.3f, r = far ? 350 : 60 + 5 * float(i);
                const Vec2 at = i == nearest ? Vec2(40, 0)
                                : i == twin  ? Vec2(-40, 0)
                                             : Vec2(r * std::cos(a), r * std::sin(a));
                make(lamp, at.x, at.y, 4, 4);
                lamp.m_brightness = far ? 1 : 2500;
                lamp.m_lightcolor = Color4{1, 1, 1, 1};
                all.push_back(&lamp);
                if (!far) near.push_back(&lamp);
            }
            g_bright_bodies = all;
            const auto triples = only(draw_calls(engine.get(), [&] { b.render(); }), EngineCall::Triple);
            const Vec2 to_nearest = Vec2(400, 300) - Vec2(400 + lamps[size_t(nearest)].m_state->m_pos.x, 300);
            EXPECT_EQ(b.m_light_dir.x, to_nearest.x);
            EXPECT_EQ(b.m_light_dir.y, to_nearest.y);
            ASSERT_EQ(triples.size(), 2 * near.size());
            for (size_t k = 0; k < near.size(); ++k) {
                const Vec2 light(400 + near[k]->m_state->m_pos.x, 300 + near[k]->m_state->m_pos.y);
                for (const Vec2 far : {Vec2(triples[2 * k].v[1].x, triples[2 * k].v[1].y),
                                       Vec2(triples[2 * k].v[2].x, triples[2 * k].v[2].y)})
                    EXPECT_NEAR((far - light).length(), 300.0f, 0.5f) << k;
            }
            // The light received (before any cap) is the near lights' alone, to the bit.
            const float received = b.m_lit_color.r;
            EXPECT_GT(received, 0.2f * float(near.size()));
            g_bright_bodies = near;
            b.render();
            EXPECT_EQ(b.m_lit_color.r, received);
        }
    g_bright_bodies.clear();
}

TEST_F(BodyDraw, JointsDrawLinesAndRopes) {
    Body a, b;
    make(a, -100, 0);
    make(b, 100, 0);
    a.create_joint(&a, &b, 5, 200, 0, 1, 0, 0, 0, 0, 0, 0, 0.1f, 999, true, 1000000, false, nullptr, false);
    auto lines = only(draw_calls(engine.get(), [&] { a.render(); }), EngineCall::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].v[0].x, 300);
    EXPECT_FLOAT_EQ(lines[0].v[1].x, 500);
    a.m_joints.front()->m_renderable = 1.0f; // a rope, cut to the distance
    auto quads = only(draw_calls(engine.get(), [&] { a.render(); }), EngineCall::Quad);
    Sprite* rope = g_render_sprites.rope;
    ASSERT_NE(rope, nullptr);
    EXPECT_FLOAT_EQ(rope->width(), 200);
    bool found = false;
    for (const EngineCall& q : quads)
        if (q.tex == rope->texture() && std::fabs(q.v[0].x - 300) < 1e-3 && std::fabs(q.v[1].x - 500) < 1e-3)
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(BodyDraw, ALightDrawnAtItsOwnPointGetsNoBrokenGlare) {
    // The direction from a light to itself does not exist; its glare must stay a number.
    DBG_RENDER_BODY_LIGHT = true;
    const bool glare = DBG_RENDER_BODY_GLARE;
    DBG_RENDER_BODY_GLARE = true;
    Body lamp;
    lamp.set_shape(0, 0, 20, 20, 1, 0, 4);
    lamp.m_spritename = "rem_metall_02";
    lamp.m_spritename_glare = "glare";
    lamp.load();
    lamp.set_active(1);
    ASSERT_NE(lamp.m_sprite_glare, nullptr);
    lamp.m_brightness = 5000;
    g_bright_bodies = {&lamp};
    lamp.apply_lights(lamp.m_state->m_pos, Mat22::from_angle(0));
    EXPECT_TRUE(std::isfinite(lamp.m_glare1));
    EXPECT_TRUE(std::isfinite(lamp.m_received_light));
    EXPECT_TRUE(std::isfinite(lamp.m_glare2));
    DBG_RENDER_BODY_GLARE = glare;
}

TEST_F(BodyDraw, StrongLightInTheHelpViewSaturatesWithoutSpilling) {
    // The help view raises bodies with help text without an upper cap: a colour channel above 1
    // must stay full, not carry into the next channel of the colour word.
    DBG_RENDER_BODY_LIGHT = true;
    Body lamp, b;
    make(lamp, 0, 0);
    make(b, 5, 0);
    lamp.m_brightness = 1e7f;
    lamp.m_lightcolor = Color4{1, 0, 0, 1};
    g_bright_bodies = {&lamp};
    g_ambient_color = Color4{0.5f, 0.5f, 0.5f, 0.5f};
    g_quit_requested = true;
    b.m_help_index = 1;
    b.m_opacity = 0.5f;
    b.render();
    const uint32_t c = b.m_sprite->color(0);
    EXPECT_EQ((c >> 16) & 0xFF, 0xFFu);       // red saturates
    EXPECT_EQ(c >> 24, uint32_t(0.5f * 255)); // the alpha is the opacity, untouched by red
    EXPECT_GE((c >> 8) & 0xFF, uint32_t(0.8f * 255) - 1);
}

} // namespace body_render_test
