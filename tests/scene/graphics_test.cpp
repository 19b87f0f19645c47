/*
 * Checks how a Graphics object converts coordinates, loads its resources, is written to text and
 * read back, steps its animation and draws its layers. Much of the input is global state: camera,
 * shake, time step, detail switches and shared sprites, which the tests set first and the scope
 * structs partly put back. The drawing tests go through a headless engine: quads_of draws the
 * object in a scene of its own and picks the quads out of the recorded calls, so layers are
 * checked by count, order, colour and position. Several values are used up by a draw (glare,
 * streak, brightness), so the order of draws within a test matters.
 */
#include "core/config.h"
#include "core/kernel.h"
#include "engine/engine_backend.h"
#include "scene_support.h"

#include "../support/fresh_level.h"
#include "scene/graphics.h"
#include "scene/resource_manager.h"
#include "scene/sprite.h"
#include "scene/sky.h"
#include "scene/video_task.h"
#include "scene/render_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace graphics_test {

using namespace scene_test;

namespace {

// A fresh level with the camera set for one test; the screen centre is put back after.
struct CameraScope {
    // Declared first, so the level is built before the constructor body runs and cannot overwrite
    // the camera values set there.
    test_support::FreshLevel level;
    Vec2 screen = g_screen_center;
    CameraScope(Vec2 cam, Vec2 shk, Vec2 view_centre) {
        g_camera = cam;
        g_shake = shk;
        g_view_center = view_centre;
        // A fixed centre, so the expected screen-space results do not depend on the configured
        // resolution.
        g_screen_center = Vec2(400, 300);
    }
    ~CameraScope() { g_screen_center = screen; }
};

// A drawable standing as a master of the body family (its own drawing is not looked at here).
struct BodyLikeMaster : Graphics {
    BodyLikeMaster() { m_code = 0x1f; }
};

// Draws g in its own scene and copies the quads out in drawing order, so index 0 is the bottom
// layer. The scene has to be ended first, because the calls are read from the last finished frame.
// Each use is a real draw and consumes one-shot values of g.
std::vector<EngineCall> quads_of(Engine* e, Graphics& g, Vec2 p, float a = 0) {
    e->gfx_begin_scene(0);
    g.draw(p, a);
    e->gfx_end_scene();
    std::vector<EngineCall> quads;
    for (const EngineCall& c : engine_last_frame_calls())
        if (c.kind == EngineCall::Quad) quads.push_back(c);
    return quads;
}

uint32_t alpha_of(const EngineCall& c) {
    // The top byte of the colour is alpha, so 0x7F000000 gives 127. Only the first corner is read.
    return c.v[0].col >> 24;
}

// The member initialisers copy the globals before the constructor body changes them, and the
// destructor puts them back even when an ASSERT leaves the test early. GFX_APROXIMATION and
// g_real_dt are saved but not set here; a test that needs a time step sets its own.
struct SwitchScope {
    bool graphics = DBG_RENDER_GRAPHICS, aprox = GFX_APROXIMATION;
    float fx = CORE_FX, warp = CORE_TIMEWRAP, dt = g_real_dt;
    SwitchScope() {
        DBG_RENDER_GRAPHICS = true;
        CORE_FX = 1.0f;
        CORE_TIMEWRAP = 1.0f;
    }
    ~SwitchScope() {
        DBG_RENDER_GRAPHICS = graphics;
        GFX_APROXIMATION = aprox;
        CORE_FX = fx;
        CORE_TIMEWRAP = warp;
        g_real_dt = dt;
    }
};

} // namespace

TEST(GraphicsScreen, WorldToScreenGivesTheDepthScaledOffsetFromTheCamera) {
    CameraScope cam(Vec2(100, 50), Vec2(3, 0), Vec2(400, 300));
    Node parent;
    Graphics g;
    g.m_z = 2;
    g.set_id(5);
    // The master matters: without one, neither the camera nor the depth is applied, as
    // AnObjectWithoutMasterOnlyMovesByShakeAndCentre shows.
    parent.add(&g, 0);
    Vec2 p(300, 250);
    // For x: (300 - 100) / 2 - 3 + 400 = 497. For y: (250 - 50) / 2 - 0 + 300 = 400.
    g.world_to_screen(p);
    // ((300, 250) - camera) / 2 - shake + view centre
    EXPECT_EQ(p, Vec2(497, 400));
    // A screen-space object ignores camera and shake and sits around the screen centre.
    g.m_gui = true;
    Vec2 q(10, 20);
    // Depth still counts in screen space: 10 / 2 + 400 = 405 and 20 / 2 + 300 = 310.
    g.world_to_screen(q);
    EXPECT_EQ(q, Vec2(405, 310));
    parent.remove(&g);
}

// Sends each point to the screen and back for a mix of depths, masters and screen-space objects.
// It proves only that the two conversions are inverse to each other; the absolute values are
// pinned by the tests before and after it.
TEST(GraphicsScreen, ScreenToWorldUndoesWorldToScreen) {
    struct Case {
        Vec2 camera, shake, view;
        float z;          // the object's own depth
        // Has an effect only when body_master is set, as the plain master keeps its default depth.
        float master_z;   // depth of a body-family master
        bool body_master; // the master is of the body family
        bool gui;
    } cases[] = {
        {{0, 0}, {0, 0}, {400, 300}, 1.0f, 1.0f, false, false},
        {{1500, -320}, {7, 0}, {400, 300}, 1.0f, 1.0f, false, false},
        {{-250, 80}, {-4, 0}, {400, 200}, 3.5f, 1.0f, false, false},
        {{60, 60}, {0, 0}, {400, 300}, 0.4f, 1.0f, false, false},
        {{2000, 100}, {2, 0}, {400, 300}, 1.0f, 2.5f, true, false},
        {{-800, -900}, {1, 0}, {350, 300}, 1.0f, 0.5f, true, false},
        {{100, 100}, {5, 0}, {400, 300}, 2.0f, 1.0f, false, true},
    };
    const Vec2 points[] = {{0, 0}, {123.5f, -77.25f}, {-3000, 2500}};
    for (const Case& c : cases) {
        CameraScope cam(c.camera, c.shake, c.view);
        Graphics plain_master;
        BodyLikeMaster body_master;
        Node& master = c.body_master ? static_cast<Node&>(body_master) : static_cast<Node&>(plain_master);
        body_master.m_z = c.master_z;
        Graphics g;
        g.m_z = c.z;
        g.m_gui = c.gui;
        // A pose away from the origin, so a conversion that took the object's own position into
        // account would have to be matched by the other one.
        g.m_state->m_pos.set(40, -60);
        g.set_id(5);
        master.add(&g, 0);
        for (Vec2 w : points) {
            Vec2 p = w;
            g.world_to_screen(p);
            g.screen_to_world(p);
            // A tolerance rather than equality, because dividing and multiplying by a depth such
            // as 0.4 or 3.5 rounds in float.
            EXPECT_NEAR(p.x, w.x, 0.01f) << "z " << c.z << " master z " << c.master_z;
            EXPECT_NEAR(p.y, w.y, 0.01f) << "z " << c.z << " master z " << c.master_z;
        }
        // Both objects are locals of this pass, so the link is undone while both are still alive.
        master.remove(&g);
    }
}

// With camera (1000, 1000) and depth 4 both ignored, x is 10 - 5 + 400 = 405 and y is 10 + 300 =
// 310. The way back adds the shake again: 405 - 400 + 5 = 10.
TEST(GraphicsScreen, AnObjectWithoutMasterOnlyMovesByShakeAndCentre) {
    CameraScope cam(Vec2(1000, 1000), Vec2(5, 0), Vec2(400, 300));
    Graphics g;
    g.m_z = 4;
    Vec2 p(10, 10);
    g.world_to_screen(p);
    EXPECT_EQ(p, Vec2(405, 310));
    g.screen_to_world(p);
    EXPECT_EQ(p, Vec2(10, 10));
}

TEST(GraphicsLoad, EachMissingResourceLogsItsOwnLine) {
    TempGameDir dir;
    ResourceManager* saved = g_resources;
    // With no resource manager every lookup fails, which brings out all the error lines in one
    // load. The pointer is put back on the last line, so an ASSERT in between, which returns at
    // once, would leave it null for later tests.
    g_resources = nullptr;
    Graphics g;
    g.m_animationname = "walk";
    g.m_spritename = "hull";
    g.m_spritename2 = "hull_c";
    g.m_animationname_glare = "shine";
    g.m_spritename_glare = "gl";
    g.m_spritename_icon = "icon"; // silent
    g.m_glowsprite_name = "glow";
    g.m_spritename_fade = "fade";
    g.m_overlayname = "mesh";
    EXPECT_TRUE(g.load()) << "missing resources do not fail the load";
    const std::string errors = dir.errors();
    const char* lines[] = {
        "ERROR: Graphics::load can't get m_animation = walk",
        "ERROR: Graphics::load can't get m_sprite = hull",
        "ERROR: Graphics::load can't get m_sprite2 = hull_c",
        "ERROR: Graphics::load can't get m_animation_glare = shine",
        "ERROR: Graphics::load can't get m_sprite_glare = gl",
        "ERROR: Graphics::load can't get m_glowsprite = glow",
        "ERROR: Graphics::load can't get m_spritename_fade = fade",
        "ERROR: Graphics::load can't get m_isoverlay = mesh",
    };
    // The search resumes at the last hit, which makes this a check of order too. A line that is
    // not found leaves the position alone, so the ones after it are still checked.
    std::size_t at = 0;
    for (const char* line : lines) {
        std::size_t found = errors.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in order in:\n" << errors;
        if (found != std::string::npos) at = found;
    }
    // Nine names are set and the icon is silent, which leaves eight. Together with the list above
    // this rules out extra error lines.
    EXPECT_EQ(count_of(errors, "ERROR: "), 8);
    EXPECT_EQ(errors.find("icon"), std::string::npos);
    EXPECT_TRUE(g.m_loaded);

    // Names left empty are not looked up at all.
    Graphics bare;
    EXPECT_TRUE(bare.load());
    // The eight lines above have already been read, so an empty result here means that nothing new
    // was logged.
    EXPECT_EQ(dir.errors(), "");
    g_resources = saved;
}

// Pins the order of the keys in the saved text, then checks that reading it back and writing it
// again gives the same text. Keys listed without a value, such as m_iId=, are checked for presence
// and place only.
TEST(GraphicsText, PropertiesAreWrittenInOrderAndReadBack) {
    TempGameDir dir;
    Graphics g;
    g.setup(12, -8, "hull");
    g.m_z = 1.5f;
    // The top bit is set, so as a signed int this is negative and is written as -2130771968.
    g.m_coloring = int(0x80FF0000u);
    g.m_color_fade = 0x01000000;
    g.m_endcutter = 3;
    const std::string text = to_text(g);
    const char* keys[] = {"m_classname=Graphics",
                          "m_code=15",
                          "m_iId=",
                          "m_active=",
                          "m_master_id=",
                          "m_owner_id=",
                          "m_desowning_time=",
                          "m_container=",
                          "m_state=1073741827",
                          "m_animationname=",
                          "m_animationname_glare=",
                          "m_spritename=hull",
                          "m_spritename2=",
                          "m_spritename_icon=",
                          "m_spritename_glare=",
                          "m_spritename_fade=",
                          "m_color_fade=16777216",
                          "m_overlayname=",
                          "m_z=1.5",
                          "m_gui=false",
                          "m_scale_x=1",
                          "m_scale_y=1",
                          "m_scale_icon=1",
                          "m_dance=false",
                          "m_notaproximate=false",
                          "m_endcutter=3",
                          "m_wheelsprite=false",
                          "m_opacity=1",
                          "m_shading=1",
                          "m_glare_ex=0",
                          "m_glare_timeout=0",
                          "m_glare_axis=0",
                          "m_glare_dens=0.1",
                          "m_coloring=-2130771968",
                          "m_brightness=0",
                          "m_fxwidth=0",
                          "m_fxwidth_opacity=1",
                          "m_animation_speed=0"};
    std::size_t at = 0;
    for (const char* key : keys) {
        // The leading newline makes the key match only at the start of a line, not inside another
        // key or value.
        std::size_t found = text.find(std::string("\n") + key, at);
        ASSERT_NE(found, std::string::npos) << key << " in order in:\n" << text;
        // One past the newline, so the next search cannot find this same line again, while the
        // newline before the next key is still ahead.
        at = found + 1;
    }
    Graphics back;
    ASSERT_TRUE(from_text(back, text)) << dir.errors();
    EXPECT_EQ(back.m_state->m_pos, Vec2(12, -8));
    EXPECT_EQ(back.m_spritename, "hull");
    EXPECT_EQ(back.m_coloring, int(0x80FF0000u));
    // Comparing the whole text also covers the fields that are not checked one by one.
    EXPECT_EQ(to_text(back), text);

    // A block without m_state still leaves the object a pose to work with.
    std::string cut = text;
    // Cuts from the key to the first closing brace after it; the 3 is the length of "}\r\n", so no
    // stray line end is left behind.
    const std::size_t from = cut.find("m_state="), to = cut.find("}\r\n", from) + 3;
    cut.erase(from, to - from);
    Graphics stateless;
    ASSERT_TRUE(from_text(stateless, cut)) << dir.errors();
    ASSERT_NE(stateless.m_state, nullptr);
    EXPECT_EQ(stateless.m_state->m_pos, Vec2(0, 0));
}

// The step is speed x dt, here 2 frames on an animation of ten. A loop carries the rest over: 9 +
// 2 = 11 becomes 1, and 0.5 - 2 = -1.5 becomes 8.5. The other modes are held at 9 or 0 and either
// flip the speed or stop. Modes 0x10 and 0x20 mirror each other: 0x10 turns at the end and
// finishes at 0, 0x20 turns at 0 and finishes at the end.
TEST(GraphicsAnimation, StepsByModeAtTheEnds) {
    HeadlessEngineScope engine;
    SwitchScope switches;
    struct Case {
        const char* what;
        int mode;
        float pos, speed, dt;
        float want_pos, want_speed;
        int want_mode;
    } cases[] = {
        {"forward, inside", ANIM_LOOP, 2.0f, 4.0f, 0.5f, 4.0f, 4.0f, ANIM_LOOP},
        {"loop wraps past the end", ANIM_LOOP, 9.0f, 4.0f, 0.5f, 1.0f, 4.0f, ANIM_LOOP},
        {"ping-pong turns at the end", ANIM_PINGPONG, 9.0f, 4.0f, 0.5f, 9.0f, -4.0f, ANIM_PINGPONG},
        {"0x10 turns at the end", 0x10, 9.0f, 4.0f, 0.5f, 9.0f, -4.0f, 0x10},
        {"once stops on the last frame", 0, 9.0f, 4.0f, 0.5f, 9.0f, 0.0f, 0},
        {"0x20 stops and is cleared", 0x20, 9.0f, 4.0f, 0.5f, 9.0f, 0.0f, 0},
        {"backward loop wraps past 0", ANIM_LOOP, 0.5f, -4.0f, 0.5f, 8.5f, -4.0f, ANIM_LOOP},
        {"backward ping-pong turns at 0", ANIM_PINGPONG, 0.5f, -4.0f, 0.5f, 0.0f, 4.0f, ANIM_PINGPONG},
        {"backward 0x20 turns at 0", 0x20, 0.5f, -4.0f, 0.5f, 0.0f, 4.0f, 0x20},
        {"backward 0x10 stops and is cleared", 0x10, 0.5f, -4.0f, 0.5f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        // A new animation for each case, since a step can clear the mode stored in it.
        Animation anim(0, 10, 4.0f, 0, 0, 16, 16);
        anim.set_mode(c.mode);
        Graphics g;
        g.m_animation = &anim;
        g.m_animation_pos = c.pos;
        g.m_animation_speed = c.speed;
        g_real_dt = c.dt;
        g.update_animation();
        EXPECT_FLOAT_EQ(g.m_animation_pos, c.want_pos) << c.what;
        EXPECT_FLOAT_EQ(g.m_animation_speed, c.want_speed) << c.what;
        EXPECT_EQ(anim.mode(), c.want_mode) << c.what;
        // Cases whose mode is cleared are left out of the frame check. For the rest, position 9
        // shows frame 9 even when the step then wraps to 1.
        if (c.want_mode == c.mode) {
            EXPECT_EQ(anim.frame(), int(c.pos) % 10)
                << c.what << ": the frame shown is the one before the step";
        }
        g.m_animation = nullptr;
    }
}

TEST(GraphicsAnimation, TimeScaleAndStoppedAnimationsSwitchToThePendingOne) {
    HeadlessEngineScope engine;
    SwitchScope switches;
    TempGameDir dir;
    Animation anim(0, 8, 4.0f, 0, 0, 16, 16);
    Graphics g;
    g.m_animation = &anim;
    g.m_animation_speed = 4;
    CORE_TIMEWRAP = 0.5f;
    g_real_dt = 1.0f;
    // 4 frames per second x 1 s x 0.5 = 2 frames.
    g.update_animation();
    EXPECT_FLOAT_EQ(g.m_animation_pos, 2.0f) << "slow motion halves the step";

    // A stopped animation takes the pending one at once; the loaded name is looked up (and missing here).
    g.m_animation_speed = 0;
    g.m_pending_animation = "run";
    // The state number travels with the pending name, and both are taken over in the same update.
    g.m_pending_state = 3;
    g.update_animation();
    EXPECT_EQ(g.m_animationname, "run");
    EXPECT_EQ(g.m_pending_animation, "");
    EXPECT_EQ(g.m_anim_state, 3);
    EXPECT_NE(dir.errors().find("ERROR: Graphics::load can't get m_animation = run"), std::string::npos);
}

TEST(GraphicsDraw, LayersInOrderWithTheirColours) {
    HeadlessEngineScope engine;
    SwitchScope switches;
    Sprite hull(0, 0, 0, 32, 32);
    Sprite fade(0, 0, 0, 32, 32);
    Sprite glare(0, 0, 0, 32, 32);
    Graphics g;
    g.m_notaproximate = true;

    // No image: nothing drawn, still true.
    EXPECT_TRUE(g.draw(Vec2(100, 100), 0));
    EXPECT_TRUE(quads_of(engine.get(), g, Vec2(100, 100)).empty());

    g.m_sprite = &hull;
    EXPECT_EQ(quads_of(engine.get(), g, Vec2(100, 100)).size(), 1u);

    // Drop shadow first, in black, then the image with its own colours back.
    g.m_fxwidth = 4;
    g.m_fxwidth_opacity = 0.5f;
    // The shadow's alpha is 0.5 x 255 = 127.5, cut to 127 (0x7F), and it lies m_fxwidth = 4 pixels
    // to the right of the image.
    auto q = quads_of(engine.get(), g, Vec2(100, 100));
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].v[0].col, 0x7F000000u);
    EXPECT_FLOAT_EQ(q[0].v[0].x - q[1].v[0].x, 4);
    EXPECT_EQ(q[1].v[0].col, 0xFFFFFFFFu);
    g.m_fxwidth = 0;

    // Fade layer: red at half opacity; a value above 0xFFFFFF takes the ambient colour.
    g.m_sprite_fade = &fade;
    // The colour carries no alpha of its own; the 0x7F in the result comes from m_opacity.
    g.m_color_fade = 0x00FF0000;
    g.m_opacity = 0.5f;
    q = quads_of(engine.get(), g, Vec2(100, 100));
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].v[0].col, 0x7FFF0000u);
    // The layer is taken off again so that the next counts start from the single image quad.
    g.m_sprite_fade = nullptr;
    g.m_opacity = 1;

    // Glare of intensity 1 and reach 1: three additive layers, alphas 200 (capped), 71, 40.
    g.m_sprite_glare = &glare;
    g.m_glare_ex = 1;
    g.m_glare1 = 1;
    q = quads_of(engine.get(), g, Vec2(100, 100));
    // The image plus three glare layers, the strongest of them first.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(alpha_of(q[1]), 200u);
    EXPECT_EQ(alpha_of(q[2]), 71u);
    EXPECT_EQ(alpha_of(q[3]), 40u);
    EXPECT_EQ(q[1].blend, 1);
    // The layers are drawn with blend mode 1, set only for the draw; the sprite's own mode is 2.
    EXPECT_EQ(glare.blend_mode(), 2) << "the glare's blend mode is restored";
    EXPECT_EQ(g.m_glare1, 0) << "the intensity is consumed";
    EXPECT_EQ(quads_of(engine.get(), g, Vec2(100, 100)).size(), 1u);

    // Below the effect-detail threshold the glare is skipped but still consumed.
    CORE_FX = 0.2f;
    g.m_glare1 = 1;
    EXPECT_EQ(quads_of(engine.get(), g, Vec2(100, 100)).size(), 1u);
    EXPECT_EQ(g.m_glare1, 0);

    // The switch off draws nothing.
    DBG_RENDER_GRAPHICS = false;
    EXPECT_TRUE(quads_of(engine.get(), g, Vec2(100, 100)).empty());
}

// Cutting 5 pixels moves x from 10 to 15, narrows the width from 32 to 27 and shifts the hotspot
// from 16 to 11, so the remaining part stays where it was on the screen. The call returns the
// opposite amount, and passing that -5 back in undoes all three changes.
TEST(GraphicsDraw, EndCutterCutsTheLeftEdgeAndRestoresIt) {
    HeadlessEngineScope engine;
    Sprite s(0, 10, 0, 32, 16);
    s.set_hotspot(16, 8);
    Graphics g;
    g.m_endcutter = 5;
    const float undo = g.cut_sprite_end(&s);
    EXPECT_EQ(undo, -5);
    EXPECT_EQ(s.x(), 15);
    EXPECT_EQ(s.width(), 27);
    EXPECT_EQ(s.hotspot_x(), 11);
    g.cut_sprite_end(&s, undo);
    EXPECT_EQ(s.x(), 10);
    EXPECT_EQ(s.width(), 32);
    EXPECT_EQ(s.hotspot_x(), 16);
    g.m_endcutter = 40; // wider than the sprite: uncut
    EXPECT_EQ(g.cut_sprite_end(&s), 0);
    EXPECT_EQ(s.width(), 32);
}

// Wrapping takes off whole periods: 25 becomes 5, and 9.5 is already below 10. At 1e30 a float is
// too coarse for subtracting 10 to change it, so a plain subtraction loop would never end; the
// check is that the call returns with a value below the period. The length test is strict: (3, 4)
// is exactly 5 long, which is not longer than 5.
TEST(GraphicsHelpers, WrapDownAndLongerThan) {
    EXPECT_EQ(float_wrap_down(25, 10), 5);
    EXPECT_EQ(float_wrap_down(9.5f, 10), 9.5f);
    EXPECT_EQ(float_wrap_down(3, 0), 3) << "no period, no loop";
    EXPECT_LT(float_wrap_down(1e30f, 10), 10);
    EXPECT_TRUE(vector_longer_than(Vec2(3, 4), 4.9f));
    EXPECT_FALSE(vector_longer_than(Vec2(3, 4), 5));
}

TEST(GraphicsDraw, StreakFrostAndMeterHaloUseTheSharedSprites) {
    HeadlessEngineScope engine;
    SwitchScope switches;
    Sprite hull(0, 0, 0, 32, 32), spark(0, 0, 0, 16, 4), ice(0, 0, 0, 8, 8), lit(0, 0, 0, 8, 8),
        dark(0, 0, 0, 8, 8), halo(0, 0, 0, 64, 64);
    // Copies of the shared sprite tables, put back at the end because the tables are about to
    // point at locals of this test.
    const RenderSprites saved_sprites = g_render_sprites;
    const std::vector<Sprite*> saved_frost = g_frost_sprites;
    g_render_sprites.spark = &spark;
    g_render_sprites.monometer_glare = &halo;
    // The order matters: the frost spot below refers to these sprites by index, 0 for ice, 1 for
    // lit and 2 for dark.
    g_frost_sprites = {&ice, &lit, &dark};
    Graphics g;
    g.set_id(77);
    g.m_notaproximate = true;
    g.m_sprite = &hull;

    // Speed streak: one spark quad, then the point and the brightness are cleared.
    g.m_streak = Vec2(50, 0);
    g.m_brightness = 3;
    auto q = quads_of(engine.get(), g, Vec2(100, 100));
    // The spark and the image. Since the point is cleared, the streak shows for one draw only.
    EXPECT_EQ(q.size(), 2u);
    EXPECT_EQ(g.m_streak, Vec2(0, 0));
    EXPECT_EQ(g.m_brightness, 0);

    // A frost spot with a lit and a dark side: the spot, then the side facing the light.
    FrostSpot spot;
    spot.sprite = 0;
    spot.lit_sprite = 1;
    spot.dark_sprite = 2;
    g.m_spots.push_back(spot);
    g.m_light_dir = Vec2(0, -1); // c = v.y * l.x - v.x * l.y = 1 for the angle 0: lit
    q = quads_of(engine.get(), g, Vec2(100, 100));
    // The image, the spot and one side; the unlit side adds no quad.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].v[0].col, 0xFFFFFFFFu);
    EXPECT_EQ(q[2].v[0].col, 0xFF000000u);
    EXPECT_EQ(lit.color(), 0xFF000000u);
    EXPECT_EQ(dark.color(), 0xFFFFFFFFu) << "the dark side is left alone";
    CORE_FX = 0.4f; // below the frost threshold
    EXPECT_EQ(quads_of(engine.get(), g, Vec2(100, 100)).size(), 1u);
    CORE_FX = 1.0f;
    // Without spots, the halo count below has only the image to add.
    g.m_spots.clear();

    // The HUD meter's object gets six halo quads under its image while the flash lasts.
    g_meter_target.set(&g);
    g_meter_flash = 0.5f;
    // Six halos and the image make 7. The first quad is a halo, with alpha 0.5 x 255 cut to 127.
    q = quads_of(engine.get(), g, Vec2(100, 100));
    EXPECT_EQ(q.size(), 7u);
    EXPECT_EQ(alpha_of(q[0]), 127u);
    // The target is still set here, so this shows that a flash of 0 is enough to turn the halo
    // off.
    g_meter_flash = 0;
    EXPECT_EQ(quads_of(engine.get(), g, Vec2(100, 100)).size(), 1u);
    // The target is global and g is a local, so it is released before g goes away.
    g_meter_target.set(nullptr);

    g_render_sprites = saved_sprites;
    g_frost_sprites = saved_frost;
}

} // namespace graphics_test
