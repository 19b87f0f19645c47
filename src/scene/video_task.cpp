/*
 * Makes the two frame targets, the bloom target, their sprites and the flip mesh, then uses them
 * to build one picture per update() call. The scene goes into FRAME_TARGET[g_frame_index];
 * post_process() draws over that same target, flip() carries it to the screen through the mesh,
 * and the index toggles last, so the other target keeps the previous finished picture for the
 * blur. When the current target or its sprite is missing, update() draws straight to the screen
 * and skips both later stages. Shared levels such as g_flash and g_ring_level drive the effects
 * and are run down or cleared here.
 */
#include "scene/video_task.h"

#include "scene/hooks.h"

#include "core/config.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/profiler.h"
#include "scene/camera.h"
#include "scene/distortion_mesh.h"
#include "scene/draw_context.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/fx.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/scene_level.h"
#include "scene/screen_effects.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

HTARGET FRAME_TARGET[2] = {0, 0};
HTARGET BLOOM_TARGET = 0;
int g_frame_index = 0;
// This and g_flash are second names for fields of g_scene_level, so a write to either changes that
// record, and a reset of the record shows here at once.
float& g_bloom_opacity = g_scene_level.bloom_opacity;
float& g_flash = g_scene_level.flash;
float g_blackout_angle = 0;
RenderSprites g_render_sprites;
std::vector<Sprite*> g_frost_sprites;
VideoTask* g_video_task = nullptr;

namespace {
constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;

// Null without a resource manager as well, so code that draws from g_render_sprites tests a
// picture first, as post_process() does.
Sprite* sprite_named(const char* name) {
    return g_resources ? g_resources->get_sprite(name) : nullptr;
}

// Packs an opacity into the top byte over white: 0.5 gives 127, so 0x7FFFFFFF. Clamping first
// keeps a value above 1 from running over the byte.
uint32_t white_alpha(float alpha01) {
    return (uint32_t(std::clamp(alpha01, 0.0f, 1.0f) * 255.0f) << 24) | 0xFFFFFFu;
}

void trace(const char* line) {
    Log::write(3, 2, "%s", line);
}

// The flip mesh needs two grid lines each way to have a cell; the configuration may say less.
int mesh_lines(int configured) {
    return std::max(2, configured);
}
} // namespace

VideoTask::VideoTask() {
    m_engine = engine_create(ENGINE_VERSION);
    m_classname = "VideoTask";
    m_channel = Profiler::register_channel("VideoTask");
    g_video_task = this;
    setup_sky();
    g_screen_center = Vec2(FRAME_WIDTH * 0.5f, FRAME_HEIGHT * 0.5f);
    g_view_center = g_screen_center;
    for (int i = 0; i < 2; ++i) {
        FRAME_TARGET[i] = m_engine ? m_engine->target_create(FRAME_WIDTH, FRAME_HEIGHT, false) : 0;
        if (!FRAME_TARGET[i]) {
            Log::write(0, 3, "ERROR: can't create FRAME_TARGET[%i].", i);
            // The sprite stays null along with its target; update() checks both before it draws
            // into one.
            continue;
        }
        m_frame_sprite[i] =
            new Sprite(m_engine->target_get_texture(FRAME_TARGET[i]), 0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    }
    g_frame_index = 0;
    // A tenth of the picture each way, 80 x 60. The factors 0.1 and 10 in post_process() depend on
    // this size and must change with it.
    const int bw = int(0.1f * FRAME_WIDTH), bh = int(0.1f * FRAME_HEIGHT);
    BLOOM_TARGET = m_engine ? m_engine->target_create(bw, bh, false) : 0;
    if (!BLOOM_TARGET)
        Log::write(0, 3, "ERROR: can't create BLOOM_TARGET.");
    else
        m_bloom_sprite = new Sprite(m_engine->target_get_texture(BLOOM_TARGET), 0, 0, float(bw), float(bh));

    m_flip_mesh = new DistortionMesh(mesh_lines(GFX_DSCREEN_WIDTH), mesh_lines(GFX_DSCREEN_HEIGHT));
    m_flip_mesh->set_texture_rect(0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    m_flip_mesh->set_blend_mode(BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE);

    RenderSprites& s = g_render_sprites;
    s.face = sprite_named("face");
    s.face2 = sprite_named("face2");
    s.face3 = sprite_named("face3");
    s.face4 = sprite_named("face4");
    s.face_back = sprite_named("face_back");
    s.korona = sprite_named("korona");
    s.glare = sprite_named("glare");
    s.marker_red = sprite_named("marker_red");
    s.marker_yellow = sprite_named("marker_yellow");
    s.marker_blue = sprite_named("marker_blue");
    s.blackout = sprite_named("blackout");
    s.whiteout = sprite_named("whiteout");
    s.rope = sprite_named("rope_01");
    s.spark = sprite_named("spark");
    s.blade_wheel = sprite_named("blade_wheel");
    s.monometer_glare = sprite_named("monometer_glare");
    s.yellow_frame = sprite_named("yellow_frame");
    s.back = g_resources ? g_resources->get_animation("back") : nullptr;
    g_frost_sprites = {sprite_named("ice_fx"), sprite_named("ice_fx_gl"), sprite_named("ice_fx_gl2")};

    // Half the screen diagonal over the overlays' half sizes.
    m_blackout_scale = 500.0f / 63.0f;
    // 500 is half of the 1000-pixel diagonal of an 800 x 600 picture, so a turning overlay still
    // reaches the corners.
    m_whiteout_scale = 500.0f / 31.0f;

    add_text_fonts();

    Log::write(1, 2, "VideoTask created successful.");
}

VideoTask::~VideoTask() {
    sky_release();
    for (int i = 0; i < 2; ++i) {
        // Sprites go before their targets, whose textures they hold. The engine is released last
        // because target_free() still needs it.
        delete m_frame_sprite[i];
        m_frame_sprite[i] = nullptr;
        if (FRAME_TARGET[i] && m_engine) m_engine->target_free(FRAME_TARGET[i]);
        FRAME_TARGET[i] = 0;
    }
    delete m_bloom_sprite;
    if (BLOOM_TARGET && m_engine) m_engine->target_free(BLOOM_TARGET);
    BLOOM_TARGET = 0;
    delete m_flip_mesh;
    g_render_sprites = RenderSprites{};
    g_frost_sprites.clear();
    CORE_FONTS.clear();
    // A later task may have put itself here, and its pointer must survive the end of this one.
    if (g_video_task == this) g_video_task = nullptr;
    if (m_engine) m_engine->release();
}

bool VideoTask::start() {
    g_camera = Vec2(2000, 0);
    return true;
}

// The flip mesh needs no refresh of its own: flip() takes the texture from the frame sprite on
// each frame that is seen.
void VideoTask::refresh_targets() {
    if (!m_engine) return;
    for (int i = 0; i < 2; ++i)
        if (m_frame_sprite[i]) m_frame_sprite[i]->set_texture(m_engine->target_get_texture(FRAME_TARGET[i]));
    if (m_bloom_sprite) m_bloom_sprite->set_texture(m_engine->target_get_texture(BLOOM_TARGET));
}

bool VideoTask::setup_sky() {
    return sky_setup();
}
void VideoTask::track_camera() {
    camera_track();
}
void VideoTask::update_sky() {
    sky_update(g_game_dt);
}
void VideoTask::render_sky() {
    sky_render();
}

void VideoTask::update() {
    TaskUpdateScope scope(this, m_channel);
    if (!m_engine) return;

    trace("\t0.Precalc");
    // The shake is stepped once per frame; post_process() later turns what is left of g_shake.x
    // into blur.
    g_shake.x = shake_step(g_shake.x);
    track_camera();

    trace("\t1.Update sky");
    if (DBG_RENDER_SKY_UPDATE) update_sky();

    // Without the current frame target (or its sprite) the frame goes straight to the screen.
    const int cur = g_frame_index;
    const bool into_target = GFX_FULLSCREEN_FX && FRAME_TARGET[cur] && m_frame_sprite[cur];

    trace("\t3.Rendering");
    // Everything drawn this frame draws through this task's engine and advances by the frame's step.
    DrawScope frame(m_engine, g_game_dt);
    // The scope above lasts to the end of update(), so it also covers post_process() and flip().
    // Target 0 is the screen.
    m_engine->gfx_begin_scene(into_target ? FRAME_TARGET[cur] : 0);
    trace("\t\t3.1 Render sky");
    if (DBG_RENDER_SKY) render_sky();
    trace("\t\t3.2 Render SG");
    if (DBG_RENDER_SG && g_sg) g_sg->render();
    trace("\t\t3.3 Render FX");
    if (DBG_RENDER_FX && FX::instance()) FX::instance()->update();
    trace("\t\t3.4 Render gui");
    if (DBG_RENDER_SG_GUI && g_sg) g_sg->render_gui();
    trace("\t\t3.5 Render superlay");
    // With a frame target the superlay waits for post_process(), which draws it after bloom and
    // blur so that neither is laid over it. Drawn here as well, it would appear twice.
    if (!into_target && g_sg) g_sg->render_superlay();
    trace("\t\t3.6 Render Editor");
    if (DBG_RENDER_EDITOR && g_tool_draw_hooks.render_editor) g_tool_draw_hooks.render_editor();
    if (CORE_SHOW_FPS) {
        if (Font* f = get_font(2, 1.5f, 2, 0)) {
            f->set_color(0xFFFFFFFF);
            // One line: a shorter one printed at the same place would show through it.
            const float raw = g_real_dt > 0 ? 1.0f / g_real_dt : 0.0f;
            const Vec2 pointer = g_active_devices.empty() ? Vec2(0, 0) : g_active_devices.front()->m_pos;
            f->printf(5, 5, "FPS:%2.0f, REAL:%2.0f, X: %2.2f, Y: %2.2f", double(g_fps), double(raw),
                      double(pointer.x), double(pointer.y));
        }
    }
    if (DBG_DOGMODE) {
        if (Font* f = get_font(2, 1.5f, 2, 0)) {
            f->set_color(0xFFFFFFFF);
            f->printf(float(FRAME_WIDTH - 75), 5, "GOD MODE");
        }
    }
    m_engine->gfx_end_scene();

    if (into_target) {
        trace("\t4.post-processing");
        post_process();
        flip();
        // Must follow flip(), which reads the index to find the finished picture. From here on
        // that picture is the previous one for the next blur.
        g_frame_index = 1 - g_frame_index;
    }
    // Cleared after post_process() has read it, so the ring blur lasts only while something sets
    // the level again for each frame.
    g_ring_level = 0;
}

// Runs only when update() has found the current target and its sprite, so neither is tested again.
// The overlays come first, since the bloom copies whatever the target holds by then.
void VideoTask::post_process() {
    const int cur = g_frame_index;
    const HTARGET target = FRAME_TARGET[cur];
    const RenderSprites& s = g_render_sprites;

    m_engine->gfx_begin_scene(target);
    if (g_stun_gauge > 0) {
        // Game time drives the turn at 0.3 radians per second. The picture is drawn at this angle
        // and at its negative, so the two copies turn against each other.
        g_blackout_angle += g_game_dt * 0.3f;
        if (g_blackout_angle > TWO_PI) g_blackout_angle -= TWO_PI;
        if (s.blackout) {
            s.blackout->set_color(white_alpha(g_stun_gauge));
            s.blackout->render_ex(g_screen_center.x, g_screen_center.y, g_blackout_angle, m_blackout_scale,
                                  m_blackout_scale);
            s.blackout->render_ex(g_screen_center.x, g_screen_center.y, -g_blackout_angle, m_blackout_scale,
                                  m_blackout_scale);
        }
    }
    if (g_flash > 0) {
        // A flash of 1.5 is cut to 0.8, while one up to 1 is shown as it stands. Real time runs it
        // down, so 0.8 is gone in 0.2 seconds even when game time is slowed.
        if (g_flash > 1) g_flash = 0.8f;
        if (s.whiteout) {
            s.whiteout->set_color(white_alpha(g_flash));
            for (int i = 0; i < 2; ++i)
                s.whiteout->render_ex(g_screen_center.x, g_screen_center.y, 0, m_whiteout_scale,
                                      m_whiteout_scale);
        }
        g_flash = std::max(0.0f, g_flash - g_real_dt * 4);
    }
    m_engine->gfx_end_scene();

    // Picks the blur strength b. It starts from half the shake, held to 0.4: a shake of 0.5 gives
    // 0.25. A ring level above 0.01 replaces that even when it is lower, a slow-motion timer other
    // than 0 replaces both, and g_blur_level can only raise the result. The bound of 0.7 keeps the
    // current picture visible under the previous one.
    float b = std::clamp(std::fabs(g_shake.x * 0.5f), 0.0f, 0.4f);
    if (g_ring_level > 0.01f)
        b = std::min(g_ring_level, 0.7f);
    else
        g_ring_level = 0;
    if (g_slowmo_timer != 0) b = std::clamp(g_slowmo_timer, 0.0f, 0.7f);
    b = std::max(b, std::clamp(g_blur_level, 0.0f, 0.7f));

    // Bloom and blur only draw: a frame nobody sees skips them.
    const bool seen = DrawScope::draws();
    if (GFX_BLOOM && seen) {
        trace("\t\t4.1.Bloom");
        // A missing bloom target or sprite leaves the picture without bloom.
        if (BLOOM_TARGET && m_bloom_sprite) {
            // Shrinking the picture to a tenth and stretching it back by ten loses the fine
            // detail, which leaves a soft copy to lay over the target.
            m_engine->gfx_begin_scene(BLOOM_TARGET);
            m_frame_sprite[cur]->render_ex(0, 0, 0, 0.1f, 0.1f);
            m_engine->gfx_end_scene();
            m_engine->gfx_begin_scene(target);
            m_bloom_sprite->set_color(white_alpha(g_bloom_opacity));
            // Blend mode 0 is for this draw alone. Mode and colour are put back because the same
            // sprite serves later frames.
            m_bloom_sprite->set_blend_mode(0);
            m_bloom_sprite->render_ex(0, 0, 0, 10, 10);
            m_bloom_sprite->set_blend_mode(BLEND_ALPHABLEND);
            m_bloom_sprite->set_color(0xFFFFFFFF);
            m_engine->gfx_end_scene();
        }
    }
    if (GFX_RENDER_BLUR && b != 0 && seen) {
        trace("\t\t4.2.Blur");
        // With two targets this is simply the other index. That picture already carries its own
        // share of the one before it, so trails can run over several frames.
        Sprite* prev = m_frame_sprite[cur == 0 ? 1 : cur - 1];
        if (prev) {
            m_engine->gfx_begin_scene(target);
            prev->set_color(white_alpha(b));
            prev->render(0, 0);
            // Opaque again, as the bloom and the next blur expect the frame sprites.
            prev->set_color(0xFFFFFFFF);
            m_engine->gfx_end_scene();
        }
    }
    trace("\t\t4.3.Superlay");
    m_engine->gfx_begin_scene(target);
    if (g_sg) g_sg->render_superlay();
    m_engine->gfx_end_scene();
}

void VideoTask::flip() {
    trace("\t\t4.4.Fliping");
    const int cur = g_frame_index;
    // The screen is opened even for an unseen frame, so both ways out of flip() must end the
    // scene.
    m_engine->gfx_begin_scene(0);
    DistortionMesh& mesh = *m_flip_mesh;
    const bool seen = DrawScope::draws();
    // The effects set every displacement they bend; the grid under them is laid out only for a frame
    // that is seen.
    if (seen) {
        mesh.set_texture(m_frame_sprite[cur]->texture());
        mesh.set_texture_rect(0, 0, FRAME_WIDTH, FRAME_HEIGHT);
        mesh.clear(0xFF000000, 0.5f);
    }
    for (size_t i = 0; i < g_screen_effects.size(); ++i) {
        // A finished record gives its place to the last one, which waits for the next frame.
        if (screen_effects(g_screen_effects[i], &mesh) < 0) {
            g_screen_effects[i] = std::move(g_screen_effects.back());
            g_screen_effects.pop_back();
        }
    }
    // The effects above advance whether the frame is seen; the bent frame is built only when it is.
    if (!seen) {
        m_engine->gfx_end_scene();
        return;
    }
    // The effects bend the mesh in units of the 800 x 600 picture: on a 1600 x 1200 screen a shift
    // of 5 becomes 10. Scaling waits until the loop above is done, so that a shift built by
    // several effects is scaled once.
    const float kx = float(GFX_SCREEN_WIDTH) / FRAME_WIDTH, ky = float(GFX_SCREEN_HEIGHT) / FRAME_HEIGHT;
    for (int r = 0; r < mesh.rows(); ++r)
        for (int c = 0; c < mesh.columns(); ++c) {
            float dx = 0, dy = 0;
            mesh.get_displacement(c, r, &dx, &dy, DISP_TOPLEFT);
            mesh.set_displacement(c, r, dx * kx, dy * ky, DISP_TOPLEFT);
        }
    // Most frames bend nothing: the frame then goes to the screen as one quad.
    if (!mesh.render_flat(0, 0)) mesh.render(0, 0);
    m_engine->gfx_end_scene();
}
