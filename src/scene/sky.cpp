/*
 * Advances the day clock, wind, clouds, rays, stars, sun and moon, and draws them as the backdrop
 * of a frame. State lives in g_sky: sky_setup fills it, sky_update moves it once per frame, and
 * sky_render reads it. The update also publishes g_wind and g_ambient_color, and it does so even
 * when the sky is not drawn. Clouds drift out at the sides and are replaced one at a time, in
 * numbers scaled by g_perf_factor. Only the gradient sprite is owned here; the others come from
 * the resource manager and may be null, so they are tested before drawing.
 */
#include "scene/sky.h"

#include "core/config.h"
#include "core/log.h"
#include "core/profiler.h"
#include "engine/engine.h"
#include "platform/clock.h"
#include "scene/draw_context.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Without an engine the lower bound is returned, so tests such as rnd(0, 1) > 0.99f then fail and
// nothing random starts.
float rnd(float lo, float hi) {
    return g_engine ? g_engine->random_float(lo, hi) : lo;
}
int rndi(int lo, int hi) {
    return g_engine ? g_engine->random_int(lo, hi) : lo;
}

Sprite* sprite_named(const char* name) {
    return g_resources ? g_resources->get_sprite(name) : nullptr;
}

// The cloud sprite n (1..7), looked up once.
Sprite* cloud_sprite(int n) {
    // The pointers belong to one resource manager, so they are looked up again when g_resources
    // changes as well as when the flag was cleared.
    if (!g_sky.cloud_sprites_found || g_sky.cloud_sprites_from != g_resources) {
        for (int k = 0; k < 7; ++k) {
            char name[24]; // room for any int, so the compiler can see nothing is cut
            std::snprintf(name, sizeof name, "cloud%d", k + 1);
            g_sky.cloud_sprites[k] = sprite_named(name);
        }
        g_sky.cloud_sprites_found = true;
        g_sky.cloud_sprites_from = g_resources;
    }
    return n >= 1 && n <= 7 ? g_sky.cloud_sprites[n - 1] : nullptr;
}

// The alpha is clamped before the cast so that it fits the top byte: 0.5 gives 127, hence
// 0x7FFFFFFF.
uint32_t white_alpha(float alpha01) {
    return (uint32_t(std::clamp(alpha01, 0.0f, 1.0f) * 255.0f) << 24) | 0xFFFFFFu;
}

// Inserts before the first record of greater depth.
void insert_by_depth(std::vector<SkyRecord>& list, const SkyRecord& r) {
    // The comparison is strict, so a record goes behind those of equal depth and they keep their
    // order of creation.
    auto at = std::find_if(list.begin(), list.end(), [&](const SkyRecord& o) { return o.depth > r.depth; });
    list.insert(at, r);
}

void drift(std::vector<SkyRecord>& list, float dt) {
    for (SkyRecord& c : list) {
        // Deeper values follow the camera more strongly: a motion of 10 shifts a cloud of depth
        // 0.2 by 2 and one of depth 0 not at all.
        c.x += dt * c.speed + g_camera_motion.x * c.depth;
        c.y += g_camera_motion.y * c.depth;
    }
    // The limits lie outside the 800-wide view. New clouds enter at -200, which must stay above
    // the lower limit or they would be erased at once.
    std::erase_if(list, [](const SkyRecord& c) { return c.x > 1050 || c.x < -250; });
}

// True when an unturned picture of the sprite at (x, y) covers no pixel of what the sky is drawn
// into (the frame, or the screen when the frame goes straight to it): drifting clouds spend much of
// their way beside it.
bool beside_picture(const Sprite& s, float x, float y, float sx, float sy) {
    const float w = float(std::max(LOGICAL_WIDTH, GFX_SCREEN_WIDTH)),
                h = float(std::max(LOGICAL_HEIGHT, GFX_SCREEN_HEIGHT));
    // The hotspot sits at (x, y) and the rest scales around it: x 100, hotspot 50, width 200 and
    // scale 2 give the edges 0 and 400.
    const float x1 = x - s.hotspot_x() * sx, x2 = x + (s.width() - s.hotspot_x()) * sx;
    const float y1 = y - s.hotspot_y() * sy, y2 = y + (s.height() - s.hotspot_y()) * sy;
    // Taking the smaller and larger edge keeps the test right for negative scales, which swap
    // them.
    return std::max(x1, x2) <= 0 || std::min(x1, x2) >= w || std::max(y1, y2) <= 0 || std::min(y1, y2) >= h;
}

void draw_clouds(const std::vector<SkyRecord>& list, bool own_alpha) {
    for (const SkyRecord& c : list) {
        if (!c.sprite) continue;
        Color4 col = g_sky.cloud;
        // Wind clouds carry their alpha in the rotation field, which is why clouds are drawn with
        // angle 0. Ordinary clouds get it from depth: 0.1 gives 0.6, and 0.2 gives 1.2, cut to 1.
        col.a = own_alpha ? c.rotation : std::clamp(6 * c.depth, 0.1f, 1.0f);
        // Clouds share seven sprites, so colour and blend mode must be set again for each record.
        c.sprite->set_color(col.to_argb());
        c.sprite->set_blend_mode(c.blend);
        if (!beside_picture(*c.sprite, c.x, c.y, c.scale_x, c.scale_y))
            c.sprite->render_ex(c.x, c.y, 0, c.scale_x, c.scale_y);
    }
}
} // namespace

bool sky_setup() {
    // A repeated setup replaces the gradient instead of leaking the earlier one.
    delete g_sky.gradient;
    g_sky.gradient = new Sprite(0, 0, 0, float(LOGICAL_WIDTH), float(LOGICAL_HEIGHT));
    g_sky.halo_white = sprite_named("halo_white");
    g_sky.moon_sprite = sprite_named("moon");
    g_sky.star = sprite_named("star");
    g_sky.halo = sprite_named("halo");
    g_sky.halo_yellow = sprite_named("halo_yellow");
    g_sky.halo_red = sprite_named("halo_red");
    g_sky.cloud_sprites_found = false;
    // Stars start invisible and get their alpha from sky_update at night. Keeping y at 540 or less
    // keeps the fade factor there from going negative.
    for (SkyStar& s : g_sky.stars) {
        s.x = rnd(0, 800);
        s.y = rnd(0, 540);
        s.scale = rnd(0.1f, 0.7f);
        s.alpha = 0;
    }
    spawn_clouds();
    return true;
}

void sky_release() {
    delete g_sky.gradient;
    // Null makes sky_render skip the gradient and lets a second release delete nothing.
    g_sky.gradient = nullptr;
    g_sky.rays.clear();
    g_sky.clouds.clear();
    g_sky.wind_clouds.clear();
    g_sky.cloud_sprites_found = false;
}

void sky_update(float dt) {
    DAY_TIME = day_time_step(DAY_TIME, DAY_SPEED, dt);
    sky_slot(DAY_TIME, g_sky.slot, g_sky.fraction);
    // One turn takes 24 hours, with y growing downwards: at 6 the sun is at (700, 690), at 12 at
    // its highest point (400, 90), and at 18 at (100, 690).
    const float theta = PI / 2 - DAY_TIME * PI / 12;

    // Gusts come and go at random moments.
    if (rnd(0, 1) > 0.99f) g_sky.gust_frequency = int(rnd(0.25f, 3));
    // These chances count per call, not per second, so the gusts change more often at a higher
    // frame rate. The casts cut the fraction: 0.9 becomes 0 and 2.7 becomes 2.
    if (rnd(0, 1) > 0.995f) {
        if (rnd(0, 1) <= 0.7f)
            g_sky.gust_amplitude = int(rnd(0.75f, 1.25f));
        else
            g_sky.gust_amplitude = int(rnd(1, 3));
    }
    g_wind = wind_strength(clock_millis(), g_sky.gust_frequency, g_sky.gust_amplitude, WIND_FORCE);

    const SkyColours c = sky_colours(DAY_TIME);
    g_sky.top = c.top;
    g_sky.bottom = c.bottom;
    g_sky.cloud = c.cloud;
    const Color4& base = AMBIENT_COLOR_TOP ? g_sky.top : g_sky.bottom;
    g_ambient_color = Color4{base.r * AMBIENT_LIGHT, base.g * AMBIENT_LIGHT, base.b * AMBIENT_LIGHT,
                             base.a * AMBIENT_LIGHT};

    // With the sky hidden, the clock, wind and ambient light above still advance, but stars, rays
    // and clouds stand still.
    if (!(DBG_RENDER_SKY && RENDER_SKY)) return;

    const float s = sky_night_phase(DAY_TIME);
    // Stars fade towards the horizon: at y 270 the factor is 0.5, so alpha lies between 0.3 and
    // 0.5 times the night phase.
    if (sky_is_night(DAY_TIME)) {
        // A new draw every frame: the stars twinkle.
        for (SkyStar& st : g_sky.stars) st.alpha = (1 - st.y / 540) * rnd(0.6f, 1) * s;
    }
    g_sky.sun = Vec2(400 + 300 * std::cos(theta), 690 + 600 * std::sin(theta));
    // The glow is 0 at 0 and 12 o'clock and 1 at 6 and 18, so the sun's halos are largest when it
    // is low.
    g_sky.glow_size = std::fabs(std::sin(DAY_TIME * PI / 12));
    g_sky.moon_scale = 1 - 0.3f * std::sin((DAY_TIME + 6) * PI / 12);
    g_sky.moon_halo_scale = 0.5f + 0.4f * s;
    // Half a turn behind the sun: at 0 o'clock the moon is at its highest, (400, 180), where its
    // scale is 0.7.
    g_sky.moon = Vec2(400 + 300 * std::cos(theta - PI), 780 + 600 * std::sin(theta - PI));
    g_sky.moon_color = color_mix(Color4::from_argb(0x20FFFFFF), Color4::from_argb(0xFFFFFFFF), s);
    g_sky.moon_halo_color = Color4{1, 1, 1, s / 2};

    // A double keeps whole milliseconds; a float would start to lose them after a few hours.
    const double t = double(clock_millis());
    for (SkyRecord& r : g_sky.rays) {
        r.rotation += dt * r.scale_x * 0.05f;
        r.scale_y = r.base + float(std::sin(0.002 * t));
        // Width sets the pace and base the phase, so rays pulse out of step. The negative half of
        // the sine is clamped to 0, which leaves a ray dark for that time.
        r.alpha = std::clamp(float(std::sin(0.001 * t * r.scale_x + r.base)) * r.brightness, 0.0f, 1.0f);
        r.x += g_camera_motion.x * r.depth;
        r.y += g_camera_motion.y * r.depth;
    }

    drift(g_sky.clouds, dt);
    drift(g_sky.wind_clouds, dt);

    // With 20 clouds asked for and a factor of 0.5, the target is 5 ordinary clouds but only 2.5
    // wind clouds, so filling stops at 3. Ordinary clouds return with a chance of one in ten per
    // call, wind clouds at one per call.
    const float p2 = g_perf_factor * g_perf_factor;
    if (float(g_sky.clouds.size()) < float(CLOUDS) * p2 && rnd(0, 1) > 0.9f) make_cloud(-200, false);
    if (float(g_sky.wind_clouds.size()) < float(CLOUDS_WIND) * p2 * g_perf_factor) make_cloud(-200, true);
}

void sky_render() {
    // The sky's state moves in its update; drawing it changes nothing the game keeps.
    if (!DrawScope::draws()) return;
    if (!DBG_RENDER_SKY || !RENDER_SKY) {
        if (g_engine) g_engine->gfx_clear(uint32_t(LEVEL_BACKCOLOR));
        return;
    }
    if (Sprite* g = g_sky.gradient) {
        // Corners 0 and 1 take the top colour and 2 and 3 the bottom one, which blends the sky
        // vertically.
        g->set_color(g_sky.top.to_argb(), 0);
        g->set_color(g_sky.top.to_argb(), 1);
        g->set_color(g_sky.bottom.to_argb(), 2);
        g->set_color(g_sky.bottom.to_argb(), 3);
        g->render(0, 0);
    }
    if (sky_is_night(DAY_TIME) && g_sky.star) {
        for (const SkyStar& st : g_sky.stars) {
            g_sky.star->set_color(white_alpha(st.alpha));
            g_sky.star->render_ex(st.x, st.y, 0, st.scale, st.scale);
        }
    }
    for (const SkyRecord& r : g_sky.rays) {
        if (!(r.alpha > 0) || !r.sprite) continue;
        // Rays may share a sprite, so its colour is put back after drawing. Only the alpha is
        // replaced: depth 0.1 and alpha 0.5 give 0.3.
        const uint32_t kept = r.sprite->color();
        Color4 col = Color4::from_argb(kept);
        col.a = std::clamp(6 * r.depth, 0.1f, 1.0f) * r.alpha;
        r.sprite->set_color(col.to_argb());
        r.sprite->render_ex(r.x, r.y, r.rotation, r.scale_x, r.scale_y);
        r.sprite->set_color(kept);
    }

    const float glow = g_sky.glow_size;
    if (g_sky.halo_yellow) {
        const float k = glow * glow + 0.6f;
        g_sky.halo_yellow->render_ex(g_sky.sun.x, g_sky.sun.y, 0, k, k);
    }
    if (g_sky.halo_red) {
        g_sky.halo_red->set_color(white_alpha(glow * glow * glow));
        // The factor sets how many red layers are drawn: 1 gives i from 1 to 4, 0.5 gives one
        // layer, and below about 0.45 there is none.
        const float layers = 5 * g_perf_factor * g_perf_factor;
        for (int i = 1; float(i) < layers; ++i) {
            // The division is between integers, so w is 22, 11, 7 and 5: flat bands, eight times
            // as wide in scale as they are high.
            const float w = float(22 / i);
            g_sky.halo_red->render_ex(g_sky.sun.x, g_sky.sun.y, 0, 4 * w, 0.5f * w);
        }
    }
    if (g_sky.halo_white) {
        const float k = 0.5f * glow * glow + 1;
        g_sky.halo_white->render_ex(g_sky.sun.x, g_sky.sun.y, 0, k, k);
    }
    if (g_sky.halo) {
        g_sky.halo->set_color(g_sky.moon_halo_color.to_argb());
        g_sky.halo->render_ex(g_sky.moon.x, g_sky.moon.y, 0, g_sky.moon_halo_scale, g_sky.moon_halo_scale);
    }
    if (g_sky.moon_sprite) {
        g_sky.moon_sprite->set_color(g_sky.moon_color.to_argb());
        g_sky.moon_sprite->render_ex(g_sky.moon.x, g_sky.moon.y, 0, g_sky.moon_scale, g_sky.moon_scale);
    }
    // Clouds come last so that they pass in front of the sun and moon, with wind clouds over
    // ordinary ones.
    draw_clouds(g_sky.clouds, false);
    draw_clouds(g_sky.wind_clouds, true);
}

bool make_cloud(float x, bool wind) {
    // A full list is not an error: nothing is added and the result is still true.
    if ((wind ? g_sky.wind_clouds : g_sky.clouds).size() >= size_t(SKY_CLOUD_LIMIT)) return true;
    SkyRecord c;
    c.x = x;
    c.depth = rnd(0, 0.2f);
    c.sprite = cloud_sprite(rndi(1, 7));
    // Heights spread around 600 times the altitude: 0.25 with a spread of 50 gives y from 100 to
    // 200.
    c.y = rnd(-CLOUDS_SPRED, CLOUDS_SPRED) + 600 * CLOUDS_ATITUDE;
    if (wind) {
        c.scale_x = c.scale_y = 1 + 10 * c.depth;
        c.rotation = 0.01f;
        c.blend = 0;
        // Without wind these clouds stand still. At a force of 1000 and depth 0.1 the speed lies
        // between 7 and 32.
        c.speed = rnd(0.005f * WIND_FORCE, 0.03f * WIND_FORCE) + 0.02f * WIND_FORCE * c.depth;
        g_sky.wind_clouds.push_back(c);
    } else {
        c.scale_x = c.scale_y = 1 + 2 * c.depth;
        c.blend = CLOUDS_TYPE == 1 ? 0 : 2;
        // The fixed 10 keeps ordinary clouds moving in still air; a force of 1000 at depth 0.1
        // adds only 0.5.
        c.speed = 0.005f * WIND_FORCE * c.depth + 10;
        insert_by_depth(g_sky.clouds, c);
    }
    return true;
}

void spawn_clouds() {
    const float p = g_perf_factor;
    // A level may ask for any number; more than the sky can hold would only exhaust the memory.
    if (CLOUDS > SKY_CLOUD_LIMIT || CLOUDS_WIND > SKY_CLOUD_LIMIT)
        Log::write(0, 3, "ERROR: CLOUDS = %i, CLOUDS_WIND = %i: at most %i clouds of each kind are made.",
                   CLOUDS, CLOUDS_WIND, SKY_CLOUD_LIMIT);
    const float n = rnd(0.4f * float(CLOUDS), 0.65f * float(CLOUDS)) * p * p;
    // Clouds are added to what the list already holds. The count rounds up: n of 8.3 makes 9.
    for (int made = 0; float(made) < n && made < SKY_CLOUD_LIMIT; ++made) make_cloud(rnd(-500, 500), false);
    const float m = rnd(0.4f * float(CLOUDS_WIND), 0.65f * float(CLOUDS_WIND)) * p * p * p;
    for (int made = 0; float(made) < m && made < SKY_CLOUD_LIMIT; ++made) make_cloud(rnd(-500, 500), true);
}

bool make_ray(float x, float y, float angle, float brightness) {
    SkyRecord r;
    r.x = x;
    r.y = y;
    r.depth = rnd(0, 0.2f);
    char name[24];
    std::snprintf(name, sizeof name, "victory_ray_%02d", rndi(1, 3));
    // A sprite that is not found still gives a record; sky_render skips it.
    r.sprite = sprite_named(name);
    r.scale_x = rnd(0.5f, 1.2f);
    r.scale_y = rnd(9, 13);
    r.base = rnd(9, 13);
    r.rotation = angle;
    r.speed = 20;
    // The ray starts at full brightness, and the next update puts the pulsing value in alpha while
    // brightness stays as its peak.
    r.alpha = r.brightness = brightness;
    r.blend = 2;
    insert_by_depth(g_sky.rays, r);
    return true;
}

void spawn_rays(float x, float y, int count, float brightness) {
    // Four rays stand at 0, 90, 180 and 270 degrees. A count of 0 never enters the loop, so
    // nothing is divided by it.
    for (int i = 0; i < count; ++i) make_ray(x, y, float(i) * 2 * PI / float(count), brightness);
}
