/*
 * Runs the video task's frame pipeline on a headless engine and checks what it leaves behind: the
 * trace lines in client.log, the recorded draw calls, and the globals for camera, sky, flash and
 * shake. The fixture loads the media, opens the log and sets the render switches before each test;
 * a test then builds a VideoTask, changes some globals, runs frames and reads the results. Those
 * globals are shared by the whole program, so a test that changes one the fixture does not save
 * has to put it back itself. Sizes and switches that a task reads while it is being built must be
 * set before its constructor runs.
 */
#include "app/app.h"
#include "scene_support.h"

#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/profiler.h"
#include "editor/editor.h"
#include "scene/font_table.h"
#include "physics/body.h"
#include "physics/body_render.h"
#include "scene/camera.h"
#include "scene/distortion_mesh.h"
#include "scene/resource_manager.h"
#include "scene/screen_effects.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sprite.h"
#include "scene/video_task.h"
#include "scene/render_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace video_task_test {

using namespace scene_test;

namespace {

// A fresh level, a headless engine, a game folder with the game's string table and logs, the shipped
// media, and the render switches on; everything the tests change is put back afterwards.
struct VideoFixture : ::testing::Test {
    test_support::FreshLevel level;
    HeadlessEngineScope engine;
    TempGameDir folder{TempGameDir::without_game_log};
    const std::filesystem::path dir = folder.dir();
    Log* log = nullptr;
    // Saved switches.
    int depth = DBG_LOG_DEPTH;
    // These initialisers run before the constructor's body, so they hold the values from before
    // the body turns the switches on. A switch newly changed by the body or by a test needs its
    // own copy here and its line in the destructor.
    bool sky = DBG_RENDER_SKY, sky_update = DBG_RENDER_SKY_UPDATE, sg = DBG_RENDER_SG, fx = DBG_RENDER_FX,
         gui = DBG_RENDER_SG_GUI, editor = DBG_RENDER_EDITOR, full = GFX_FULLSCREEN_FX, bloom = GFX_BLOOM,
         blur = GFX_RENDER_BLUR, fps = CORE_SHOW_FPS, dog = DBG_DOGMODE;
    int sw = GFX_SCREEN_WIDTH, sh = GFX_SCREEN_HEIGHT, dw = GFX_DSCREEN_WIDTH, dh = GFX_DSCREEN_HEIGHT;
    float day = DAY_TIME, speed = DAY_SPEED, perf = g_perf_factor, real_dt = g_real_dt, game_dt = g_game_dt;

    VideoFixture() {
        folder.write_shipped_strings();
        // "media.script" is a relative path, so the working directory has to be the data folder
        // while the resources load. It moves to the temporary folder before the Log is made,
        // because client_log() looks for client.log there.
        std::filesystem::current_path(ZARVOLETH_DATA);
        g_resources = new ResourceManager("media.script");
        g_resources->precache(3);
        std::filesystem::current_path(dir);
        log = new Log();
        log->init(build_title());
        DBG_RENDER_SKY = DBG_RENDER_SKY_UPDATE = DBG_RENDER_SG = DBG_RENDER_FX = DBG_RENDER_SG_GUI = true;
        DBG_RENDER_EDITOR = GFX_FULLSCREEN_FX = GFX_BLOOM = GFX_RENDER_BLUR = true;
        CORE_SHOW_FPS = DBG_DOGMODE = false;
        RENDER_SKY = true;
        g_perf_factor = 1;
        // One frame is a twentieth of a second. The flash and stun tests work out their numbers
        // from this step.
        g_real_dt = g_game_dt = 0.05f;
    }
    ~VideoFixture() override {
        // The body of a destructor runs before the members are destroyed, so the log and the
        // resources go while the engine and the temporary folder still exist.
        delete log;
        delete g_resources;
        g_resources = nullptr;
        DBG_LOG_DEPTH = depth;
        DBG_RENDER_SKY = sky, DBG_RENDER_SKY_UPDATE = sky_update, DBG_RENDER_SG = sg, DBG_RENDER_FX = fx;
        DBG_RENDER_SG_GUI = gui, DBG_RENDER_EDITOR = editor, GFX_FULLSCREEN_FX = full, GFX_BLOOM = bloom;
        GFX_RENDER_BLUR = blur, CORE_SHOW_FPS = fps, DBG_DOGMODE = dog;
        GFX_SCREEN_WIDTH = sw, GFX_SCREEN_HEIGHT = sh, GFX_DSCREEN_WIDTH = dw, GFX_DSCREEN_HEIGHT = dh;
        DAY_TIME = day, DAY_SPEED = speed, g_perf_factor = perf, g_real_dt = real_dt, g_game_dt = game_dt;
    }

    std::string client_log() const {
        // The file is opened afresh and read from its start on each call, so the result covers
        // every frame logged so far in the test, not just the last one. A file that cannot be
        // opened gives an empty string.
        std::ifstream in(dir / "client.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The trace lines of the pipeline (those that start with a tab after the stamp), in order.
    std::vector<std::string> traces() const {
        std::vector<std::string> out;
        std::stringstream in(client_log());
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            // The text after the first tab is kept only if it starts with a tab itself: a stamp
            // followed by two tabs and "0.Precalc" gives "\t0.Precalc", and a sub-step keeps two
            // tabs in front. An ordinary message has one tab after its stamp and is dropped.
            const std::string text = line.substr(tab + 1);
            if (!text.empty() && text[0] == '\t') out.push_back(text);
        }
        return out;
    }
    // The targets of every scene begun in the last frame, in order (0 the screen).
    static std::vector<HTARGET> scenes() {
        // There is one entry for each BeginScene, repeats included, so a result of exactly {0}
        // means that the frame had a single scene and drew it on the screen.
        std::vector<HTARGET> out;
        for (const EngineCall& c : engine_last_frame_calls())
            if (c.kind == EngineCall::BeginScene) out.push_back(c.target);
        return out;
    }
    // One frame, as the kernel would run it.
    static void frame(VideoTask& task) { task.update(); }
};

} // namespace

TEST_F(VideoFixture, PassesRunInOrderThroughTheTargets) {
    DBG_LOG_DEPTH = 3;
    VideoTask task;
    // The targets must exist once the constructor is done, before start() is called. Zero stands
    // for no target.
    ASSERT_NE(FRAME_TARGET[0], 0u);
    ASSERT_NE(FRAME_TARGET[1], 0u);
    ASSERT_NE(BLOOM_TARGET, 0u);
    task.start();
    g_shake.x = 10; // some blur
    frame(task);
    // The whole list is compared, so a pass that is left out, run twice or moved fails the test.
    // The step numbers go from 1 to 3 with no trace between them.
    const std::vector<std::string> expect = {
        "\t0.Precalc",           "\t1.Update sky",      "\t3.Rendering",      "\t\t3.1 Render sky",
        "\t\t3.2 Render SG",     "\t\t3.3 Render FX",   "\t\t3.4 Render gui", "\t\t3.5 Render superlay",
        "\t\t3.6 Render Editor", "\t4.post-processing", "\t\t4.1.Bloom",      "\t\t4.2.Blur",
        "\t\t4.3.Superlay",      "\t\t4.4.Fliping"};
    EXPECT_EQ(traces(), expect);
    // Scene into frame 0, overlays, the bloom copy, bloom and blur added, superlay, then the screen.
    const std::vector<HTARGET> targets = scenes();
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front(), FRAME_TARGET[0]);
    EXPECT_NE(std::find(targets.begin(), targets.end(), BLOOM_TARGET), targets.end());
    EXPECT_EQ(targets.back(), 0u);
    // The frame was drawn into target 0 and the index then moved on, so the next frame uses target
    // 1 and brings the index back to 0.
    EXPECT_EQ(g_frame_index, 1);
    frame(task);
    EXPECT_EQ(scenes().front(), FRAME_TARGET[1]);
    EXPECT_EQ(g_frame_index, 0);
    // The flip draws the frame's texture through the 40 x 30 mesh: while nothing bends it, as one
    // quad over the whole screen; a screen effect bends it, and then it takes 39 x 29 quads.
    auto flip_quads = [&](HTARGET shown) {
        std::vector<EngineCall> quads;
        bool on_screen = false;
        for (const EngineCall& c : engine_last_frame_calls()) {
            // A quad belongs to the scene begun last before it, so the flag follows each
            // BeginScene. Every quad on the screen must carry the shown frame's texture and blend
            // 7, so anything else drawn there fails too. The checks are EXPECT because ASSERT
            // cannot be used in a lambda that returns a value.
            if (c.kind == EngineCall::BeginScene) on_screen = c.target == 0;
            if (on_screen && c.kind == EngineCall::Quad) {
                quads.push_back(c);
                EXPECT_EQ(c.tex, engine->target_get_texture(shown));
                EXPECT_EQ(c.blend, 7);
            }
        }
        return quads;
    };
    const std::vector<EngineCall> whole = flip_quads(FRAME_TARGET[1]);
    ASSERT_EQ(whole.size(), 1u);
    // The corners run from the top left: right, down, then left, with y growing downward. Dividing
    // by 800 and 600 makes the texture run from 0 to 1 each way, so (800, 600) maps to (1, 1).
    const float xs[4] = {0, 800, 800, 0}, ys[4] = {0, 0, 600, 600};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(whole[0].v[k].x, xs[k], 1e-3) << k;
        EXPECT_NEAR(whole[0].v[k].y, ys[k], 1e-3) << k;
        EXPECT_NEAR(whole[0].v[k].tx, xs[k] / 800, 1e-6) << k;
        EXPECT_NEAR(whole[0].v[k].ty, ys[k] / 600, 1e-6) << k;
    }
    EffectRecord shock;
    shock.kind = 3;
    shock.position = g_camera;
    shock.remaining = 10;
    shock.age = 2;
    g_screen_effects.push_back(shock);
    frame(task);
    // This is the third frame, so it is back on target 0. A mesh of 40 by 30 points has 39 by 29
    // cells between them, which makes 1131 quads.
    EXPECT_EQ(flip_quads(FRAME_TARGET[0]).size(), size_t(39 * 29));
    g_screen_effects.clear();
}

TEST_F(VideoFixture, WithoutFullscreenEffectsTheSceneGoesStraightToTheScreen) {
    DBG_LOG_DEPTH = 3;
    GFX_FULLSCREEN_FX = false;
    VideoTask task;
    frame(task);
    EXPECT_EQ(scenes(), std::vector<HTARGET>{0});
    const std::vector<std::string> t = traces();
    // The last trace is from pass 3, so post-processing never began. The index stays at 0 because
    // it moves on only when a frame target has been used.
    EXPECT_EQ(t.back(), "\t\t3.6 Render Editor");
    EXPECT_EQ(g_frame_index, 0);
}

TEST_F(VideoFixture, MissingTargetsDrawStraightThrough) {
    DBG_LOG_DEPTH = 3;
    VideoTask task;
    // The bloom target lost: the frame still goes through the frame target, without bloom.
    engine->target_free(BLOOM_TARGET);
    BLOOM_TARGET = 0;
    frame(task);
    std::vector<std::string> t = traces();
    EXPECT_NE(std::find(t.begin(), t.end(), "\t\t4.4.Fliping"), t.end());
    EXPECT_EQ(scenes().back(), 0u);
    // The frame target lost: the picture goes to the screen as without fullscreen effects.
    const int cur = g_frame_index;
    engine->target_free(FRAME_TARGET[cur]);
    FRAME_TARGET[cur] = 0;
    frame(task);
    EXPECT_EQ(scenes(), std::vector<HTARGET>{0});
    // The frame went past the frame targets, so the index must not move.
    EXPECT_EQ(g_frame_index, cur);
}

TEST_F(VideoFixture, FlipMeshStretchesToTheScreenAndSurvivesTinyGrids) {
    GFX_SCREEN_WIDTH = 1024;
    GFX_SCREEN_HEIGHT = 768;
    {
        // The inner block ends this task before the loop builds others, so two tasks never hold
        // the global targets at the same time.
        VideoTask task;
        frame(task);
        const DistortionMesh* mesh = task.flip_mesh();
        ASSERT_EQ(mesh->columns(), 40);
        EXPECT_NEAR(mesh->vertex(39, 29).x, 1024, 1e-2);
        EXPECT_NEAR(mesh->vertex(39, 29).y, 768, 1e-2);
        // The mesh is laid out for 800 by 600 and then stretched. 40 columns leave 39 gaps of 800
        // / 39 = 20.51, and 1024 / 800 = 1.28 makes each 26.26 wide.
        EXPECT_NEAR(mesh->vertex(1, 1).x, 800.0f / 39 * 1.28f, 1e-3);
    }
    // A grid of 0 or 1 lines would divide by zero: the mesh keeps at least two each way.
    for (int lines : {0, 1}) {
        GFX_DSCREEN_WIDTH = lines;
        GFX_DSCREEN_HEIGHT = lines;
        VideoTask task;
        frame(task);
        EXPECT_EQ(task.flip_mesh()->columns(), 2);
        // With two columns, column 1 is the last one, so it lies on the right edge of the screen.
        EXPECT_NEAR(task.flip_mesh()->vertex(1, 1).x, 1024, 1e-2);
        EXPECT_TRUE(std::isfinite(task.flip_mesh()->vertex(1, 1).y));
    }
}

TEST_F(VideoFixture, ShakeCapsFlipsAndDecays) {
    VideoTask task;
    g_shake.x = 30;
    frame(task);
    // The shake of 30 is first capped to 20 and then multiplied by -0.9, which gives -18; without
    // the cap it would be -27. The next frame makes 16.2 of -18 by the same factor.
    EXPECT_NEAR(g_shake.x, -18, 1e-4);
    frame(task);
    EXPECT_NEAR(g_shake.x, 16.2, 1e-4);
}

TEST_F(VideoFixture, FlashShowsAtMostPointEightAndFadesInAFifthOfASecond) {
    VideoTask task;
    Sprite* white = g_render_sprites.whiteout;
    ASSERT_NE(white, nullptr);
    g_flash = 3;
    frame(task);
    // The top byte of the colour is its alpha. A flash of 3 is shown as 0.8, so the byte is 204.
    EXPECT_EQ(white->color() >> 24, uint32_t(0.8f * 255));
    // The count starts at 1 for the frame already run. The limit of 100 ends the loop if the flash
    // never reaches zero. The expected fade is 4 frames of 0.05 seconds, and the tolerance accepts
    // 3 to 5.
    int frames = 1;
    while (g_flash > 0 && frames < 100) {
        frame(task);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.05f, 0.2f, 0.051f); // 0.8 at 4 a second, to within a frame
}

TEST_F(VideoFixture, StunOverlayTurnsBothWays) {
    VideoTask task;
    g_stun_gauge = 0.5f;
    const float angle = g_blackout_angle;
    frame(task);
    EXPECT_NEAR(g_blackout_angle, angle + 0.05f * 0.3f, 1e-6);
    Sprite* black = g_render_sprites.blackout;
    ASSERT_NE(black, nullptr);
    // A gauge of 0.5 gives an alpha of 127, which is 127.5 cut down. The overlay has to be drawn
    // exactly twice with it, once for each direction of turning.
    int overlays = 0;
    for (const EngineCall& c : engine_last_frame_calls())
        if (c.kind == EngineCall::Quad && c.tex == black->texture() && (c.v[0].col >> 24) == 127) ++overlays;
    EXPECT_EQ(overlays, 2);
}

TEST_F(VideoFixture, NoonSky) {
    VideoTask task;
    DAY_TIME = 12;
    // With the clock stopped, the frame sees exactly noon, and the colours can be compared to the
    // bit.
    DAY_SPEED = 0;
    frame(task);
    EXPECT_EQ(g_sky.top.to_argb(), 0xFF643813u);
    EXPECT_EQ(g_sky.bottom.to_argb(), 0xFFCF6F23u);
    EXPECT_EQ(g_sky.cloud.to_argb(), 0xFFFFFFFFu);
    EXPECT_NEAR(g_sky.sun.x, 400, 1e-3);
    EXPECT_NEAR(g_sky.sun.y, 90, 1e-3);
    // The gradient is the first quad of the frame: top colour above, bottom colour below.
    const auto quads = only(engine_last_frame_calls(), EngineCall::Quad);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].tex, 0u);
    EXPECT_EQ(quads[0].v[0].col, 0xFF643813u);
    EXPECT_EQ(quads[0].v[1].col, 0xFF643813u);
    EXPECT_EQ(quads[0].v[2].col, 0xFFCF6F23u);
    EXPECT_EQ(quads[0].v[3].col, 0xFFCF6F23u);
    // No stars by day.
    Sprite* star = g_sky.star;
    ASSERT_NE(star, nullptr);
    // A star is known by its texture and by the texture coordinates of its first corner, so a
    // sprite cut from another part of the same texture is not counted.
    int stars = 0;
    for (const EngineCall& q : quads)
        if (q.tex == star->texture() && q.v[0].tx == star->quad().v[0].tx &&
            q.v[0].ty == star->quad().v[0].ty)
            ++stars;
    EXPECT_EQ(stars, 0);
}

TEST_F(VideoFixture, DayClockWrapsAndCloudsFollowThePerformance) {
    VideoTask task;
    DAY_TIME = 23.9f;
    DAY_SPEED = 1;
    g_game_dt = 0.2f;
    task.update_sky();
    // 23.9 plus 0.2 seconds at speed 1 is 24.1, which wraps to 0.1. The remainder is kept rather
    // than the clock being set to 0.
    EXPECT_NEAR(DAY_TIME, 0.1f, 1e-5);
    // With no performance to spare: no cloud is made and no red halo layer drawn.
    g_perf_factor = 0;
    // Both lists are emptied first, so that finding them empty afterwards shows that neither
    // spawn_clouds() nor fifty updates added anything.
    g_sky.clouds.clear();
    g_sky.wind_clouds.clear();
    spawn_clouds();
    for (int i = 0; i < 50; ++i) task.update_sky();
    EXPECT_TRUE(g_sky.clouds.empty());
    EXPECT_TRUE(g_sky.wind_clouds.empty());
    DAY_TIME = 12;
    const auto quads = only(draw_calls(engine.get(), [&] { task.render_sky(); }), EngineCall::Quad);
    Sprite* red = g_resources->get_sprite("halo_red");
    ASSERT_NE(red, nullptr);
    for (const EngineCall& q : quads)
        EXPECT_FALSE(q.tex == red->texture() && q.v[0].tx == red->quad().v[0].tx);
}

TEST_F(VideoFixture, CameraStaysClampedAndFollowsWatchedBodies) {
    VideoTask task;
    task.start();
    // The level bounds and the editor switch are the game's globals: set every one the clamp reads.
    const float hx = LEVEL_HIGHT_X, hy = LEVEL_HIGHT_Y, lx = LEVEL_LOW_X, ly = LEVEL_LOW_Y;
    const bool editor_on = g_editor_on;
    LEVEL_HIGHT_X = 1000;
    LEVEL_HIGHT_Y = LEVEL_LOW_X = LEVEL_LOW_Y = 0;
    g_editor_on = false;
    g_camera = Vec2(900.7f, 10.9f);
    task.track_camera();
    // The right bound of 1000 less half the 800 wide picture stops x at 600. The bounds of 0 do
    // not pull the camera in: y stays at 10.9 and only loses its fraction.
    EXPECT_EQ(g_camera, Vec2(600, 10)); // clamped, then truncated
    // The motion is the position before the clamp and the cut less the position after them: 900.7
    // - 600 and 10.9 - 10.
    EXPECT_NEAR(g_camera_motion.x, 300.7f, 1e-3);
    EXPECT_NEAR(g_camera_motion.y, 0.9f, 1e-3);
    EXPECT_EQ(g_camera_translation, g_view_center - g_camera + g_shake);
    // Two watched bodies: the camera moves 5 % of the way to their mean each frame.
    Body a, b;
    a.set_shape(1000, 0, 10, 10, 1, 0, 4);
    b.set_shape(1000, 400, 10, 10, 1, 0, 4);
    Node plain; // not a body: not watched
    // The watch slots need not be filled in a row. The plain node takes a slot too, but it must
    // not enter the mean.
    g_camera_watch[0].set(&a);
    g_camera_watch[3].set(&b);
    g_camera_watch[5].set(&plain);
    g_camera = Vec2(0, 0);
    task.track_camera();
    // The mean of (1000, 0) and (1000, 400) is (1000, 200), and 5 % of the way there from (0, 0)
    // is (50, 10).
    EXPECT_EQ(g_camera, Vec2(50, 10));
    camera_clear_watch();
    task.track_camera();
    EXPECT_EQ(g_camera, Vec2(50, 10)); // nobody watched: it stays
    // The fixture does not save these bounds or the editor switch, so the test puts them back
    // itself. It uses only EXPECT checks, so a failed one still gets this far.
    LEVEL_HIGHT_Y = hy;
    LEVEL_LOW_X = lx;
    LEVEL_LOW_Y = ly;
    LEVEL_HIGHT_X = hx;
    g_editor_on = editor_on;
}

TEST_F(VideoFixture, TextWithoutFontsIsSkipped) {
    CORE_SHOW_FPS = true;
    DBG_DOGMODE = true;
    VideoTask task;
    // The copy keeps the font pointers while the global list is emptied. The size is asserted
    // before the clear, so a test that stops there leaves the list whole.
    const std::vector<Font*> fonts = CORE_FONTS;
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_NE(fonts[2], nullptr);
    frame(task);
    const size_t with_fonts = only(engine_last_frame_calls(), EngineCall::Quad).size();
    CORE_FONTS.clear();
    frame(task);
    const size_t without = only(engine_last_frame_calls(), EngineCall::Quad).size();
    // The switches are the same in both frames, so the quads that are gone are those of the text.
    EXPECT_LT(without, with_fonts);
    CORE_FONTS = fonts;
}

TEST_F(VideoFixture, NightShowsStarsAndTheMoon) {
    VideoTask task;
    DAY_TIME = 0;
    DAY_SPEED = 0;
    frame(task);
    const float s = 1; // midnight: the night phase is full
    EXPECT_NEAR(g_sky.moon_halo_scale, 0.5f + 0.4f * s, 1e-5);
    EXPECT_NEAR(g_sky.moon_color.a, 1.0f, 1e-5);
    for (const SkyStar& st : g_sky.stars) {
        // A star's alpha is limited by its height, falling to nothing at y = 540, and it stays
        // between 60 % and all of that limit. At y = 270 the limit is 0.5 and the alpha lies
        // between 0.3 and 0.5. The small margins allow for rounding.
        EXPECT_LE(st.alpha, 1 - st.y / 540 + 1e-6);
        EXPECT_GE(st.alpha, (1 - st.y / 540) * 0.6f - 1e-6);
    }
    Sprite* star = g_sky.star;
    ASSERT_NE(star, nullptr);
    int stars = 0;
    for (const EngineCall& q : only(engine_last_frame_calls(), EngineCall::Quad))
        if (q.tex == star->texture() && q.v[0].tx == star->quad().v[0].tx &&
            q.v[0].ty == star->quad().v[0].ty)
            ++stars;
    EXPECT_EQ(stars, SKY_STAR_COUNT);
}

TEST_F(VideoFixture, VictoryRaysTurnEvenlyAndKeepDepthOrder) {
    VideoTask task;
    g_sky.rays.clear();
    // A count of zero or below makes no rays.
    spawn_rays(400, 300, 0, 1);
    spawn_rays(400, 300, -3, 1);
    EXPECT_TRUE(g_sky.rays.empty());
    spawn_rays(400, 300, 4, 0.8f);
    ASSERT_EQ(g_sky.rays.size(), 4u);
    std::vector<float> angles;
    for (size_t i = 0; i < g_sky.rays.size(); ++i) {
        const SkyRecord& r = g_sky.rays[i];
        if (i > 0) {
            EXPECT_LE(g_sky.rays[i - 1].depth, r.depth);
        }
        EXPECT_NE(r.sprite, nullptr);
        EXPECT_FLOAT_EQ(r.brightness, 0.8f);
        angles.push_back(r.rotation);
    }
    // The rays are stored by depth, not by angle, so the angles are sorted before they are
    // compared. Four rays stand a quarter turn apart: 0, 1.571, 3.142 and 4.712.
    std::sort(angles.begin(), angles.end());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(angles[size_t(i)], float(i) * 2 * 3.14159265f / 4, 1e-5);
    g_sky.rays.clear();
}

TEST_F(VideoFixture, ANewLevelResetsThePipeline) {
    VideoTask task;
    // Each value here differs from what a new level should start with, so a reset that leaves one
    // out is noticed.
    g_camera = Vec2(5, 6);
    g_camera_motion = Vec2(1, 1);
    g_view_center = Vec2(100, 100);
    g_bloom_opacity = 0;
    g_offscreen_markers = false;
    g_screen_effects.emplace_back();
    spawn_rays(0, 0, 3, 1);
    const int clouds = CLOUDS;
    // The order matters: reset() drops the old clouds, CLOUDS is then set as a level file would
    // set it, and begin() makes the new clouds from that number.
    g_level.reset();
    EXPECT_TRUE(g_sky.clouds.empty()) << "the old level's clouds are gone";
    // The new level's file sets its number of clouds; the level starts its sky with them.
    CLOUDS = 10;
    g_level.begin();
    EXPECT_EQ(g_camera, Vec2(0, 0));
    EXPECT_EQ(g_camera_motion, Vec2(0, 0));
    EXPECT_EQ(g_view_center, Vec2(400, 300));
    EXPECT_FLOAT_EQ(g_bloom_opacity, GFX_BLOOM_OPACITY);
    EXPECT_TRUE(g_offscreen_markers);
    EXPECT_TRUE(g_screen_effects.empty());
    EXPECT_TRUE(g_sky.rays.empty());
    EXPECT_GE(g_sky.clouds.size(), 4u); // 0.4 to 0.65 of CLOUDS at full performance
    // 0.65 of 10 is 6.5, so 7 leaves room for rounding up.
    EXPECT_LE(g_sky.clouds.size(), 7u);
    CLOUDS = clouds;
    g_sky.clouds.clear();
}

TEST_F(VideoFixture, AHugeCloudCountFromALevelIsCapped) {
    VideoTask task;
    const int clouds = CLOUDS, wind = CLOUDS_WIND;
    // Two thousand million still fits in a 32-bit int, so the value arrives whole and it is the
    // cap that is tested.
    CLOUDS = 2000000000;
    CLOUDS_WIND = 2000000000;
    g_sky.clouds.clear();
    g_sky.wind_clouds.clear();
    spawn_clouds();
    for (int i = 0; i < 5; ++i) task.update_sky();
    EXPECT_LE(g_sky.clouds.size(), size_t(SKY_CLOUD_LIMIT));
    EXPECT_LE(g_sky.wind_clouds.size(), size_t(SKY_CLOUD_LIMIT));
    // The cap must cut the number down, not refuse it: a good many clouds are still made, and
    // error.log names the value asked for.
    EXPECT_GT(g_sky.clouds.size(), 100u);
    std::ifstream in(dir / "error.log");
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("ERROR: CLOUDS = 2000000000"), std::string::npos);
    CLOUDS = clouds, CLOUDS_WIND = wind;
    g_sky.clouds.clear();
    g_sky.wind_clouds.clear();
}

// The clouds drift on well beside the picture: one that covers no pixel of it is not drawn, one that
// covers a single row or column of it is.
TEST_F(VideoFixture, CloudsBesideThePictureAreNotDrawn) {
    VideoTask task;
    Sprite* cloud = g_resources->get_sprite("cloud1"); // 192 x 96 about its centre
    ASSERT_NE(cloud, nullptr);
    g_sky.clouds.clear();
    // The wind clouds are emptied as well, so that no cloud but those placed below can match the
    // sprite.
    g_sky.wind_clouds.clear();
    struct Place {
        float x, y;
        bool drawn;
    };
    // The sprite reaches 96 to each side and 48 up and down. At x = -96 its right edge is at 0 and
    // it covers nothing, while -95 covers column 0; at 895 its left edge is at 799, the last
    // column, and at 896 it is past it. The same holds for y with 48 and the height of 600.
    const Place places[] = {{-96, 300, false}, {-95, 300, true}, {895, 300, true}, {896, 300, false},
                            {400, -48, false}, {400, -47, true}, {400, 647, true}, {400, 648, false}};
    for (const Place& p : places) {
        SkyRecord c;
        c.sprite = cloud;
        c.x = p.x;
        c.y = p.y;
        // All the clouds have the same depth, and the drawn ones are expected in the order in
        // which they were added.
        c.depth = 0.1f;
        g_sky.clouds.push_back(c);
    }
    // This drawing is made before draw_calls() starts, so it is not among the quads compared. The
    // texture corner that identifies the cloud is read after it.
    cloud->render_ex(0, 0, 0, 1, 1);
    const float tx = cloud->quad().v[0].tx, ty = cloud->quad().v[0].ty;
    // The first corner of a quad is its left edge, so adding half the width of 192 gives back the
    // centre that was set in the table.
    std::vector<float> drawn_at;
    for (const EngineCall& q : only(draw_calls(engine.get(), [&] { task.render_sky(); }), EngineCall::Quad))
        if (q.tex == cloud->texture() && q.v[0].tx == tx && q.v[0].ty == ty)
            drawn_at.push_back(q.v[0].x + 96);
    std::vector<float> expected;
    for (const Place& p : places)
        if (p.drawn) expected.push_back(p.x);
    EXPECT_EQ(drawn_at, expected);
    g_sky.clouds.clear();
}

} // namespace video_task_test
