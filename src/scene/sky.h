// Camera, sky, clouds, victory rays, stars, wind and the day clock: the state the frame pipeline
// keeps between frames. The level's environment keys (DAY_TIME, CLOUDS, WIND_FORCE, ...) steer it;
// the scenario sets the day, spawns clouds and rays and fills the camera watch table.
#pragma once

#include "core/maths.h"
#include "scene/sky_math.h"

#include <vector>

class Sprite;

// ---- camera and view ----
extern Vec2& g_camera;             // world point shown at the view centre
extern Vec2& g_camera_prev;        // the camera before this frame's tracking
extern Vec2& g_camera_motion;      // previous camera - camera, once per frame
extern Vec2& g_camera_translation; // view centre - camera + shake: world to screen for widgets and effects
extern Vec2& g_shake;              // screen shake offset; only x is used
extern Vec2 g_screen_center;       // (400, 300)
extern Vec2& g_view_center;        // where the camera point is shown; scenes move it

// ---- light and wind ----
extern Color4 g_ambient_color; // the sky colour (top or bottom) x AMBIENT_LIGHT
extern float& g_wind;          // the wind strength of this frame

// One victory ray or cloud.
struct SkyRecord {
    Sprite* sprite = nullptr;
    float x = 0, y = 0;
    float rotation = 0; // rays: rotation; wind clouds: their alpha
    float speed = 0;    // clouds: drift per second; rays keep 20
    float scale_x = 1, scale_y = 1;
    float base = 0;  // rays: base of the vertical scale
    float depth = 0; // 0..0.2, parallax
    float alpha = 0; // rays
    float brightness = 0;
    int blend = 2;
};

struct SkyStar {
    float x = 0, y = 0, scale = 1, alpha = 0;
};

constexpr int SKY_STAR_COUNT = 100;
// The most clouds of each kind the sky holds, whatever a level asks for.
constexpr int SKY_CLOUD_LIMIT = 1000;

struct SkyState {
    Sprite* gradient = nullptr; // the sky quad, without texture
    int slot = 0;
    float fraction = 0;
    Color4 top, bottom, cloud;
    int gust_frequency = 1;
    int gust_amplitude = 1;
    SkyStar stars[SKY_STAR_COUNT];
    Vec2 sun, moon;
    float glow_size = 0, moon_scale = 1, moon_halo_scale = 0.5f;
    Color4 moon_color, moon_halo_color;
    Sprite* halo_white = nullptr;
    Sprite* moon_sprite = nullptr;
    Sprite* star = nullptr;
    Sprite* halo = nullptr;
    Sprite* halo_yellow = nullptr;
    Sprite* halo_red = nullptr;
    // The sprites "cloud1".."cloud7", looked up by name once for the resources they came from, rather
    // than for every cloud; looked up again after a setup, a release or a level load.
    Sprite* cloud_sprites[7] = {};
    bool cloud_sprites_found = false;
    const void* cloud_sprites_from = nullptr;
    std::vector<SkyRecord> rays;        // by ascending depth
    std::vector<SkyRecord> clouds;      // by ascending depth
    std::vector<SkyRecord> wind_clouds; // in creation order
};

extern SkyState g_sky;

// The sky's sprites, stars and first clouds (once, with the video task).
bool sky_setup();
// Frees the gradient sprite and empties the cloud and ray lists.
void sky_release();
// One frame of the day clock, gusts, colours, ambient light, stars, sun, moon, rays and clouds.
void sky_update(float dt);
// Draws the sky, or clears to the level's back colour when the sky is off.
void sky_render();

// One cloud at x: a wind cloud (additive, in creation order) or an ordinary one (by depth).
bool make_cloud(float x, bool wind);
// Fills both cloud lists for a new level or scene.
void spawn_clouds();
// One victory ray at a screen point, and `count` of them turned evenly around it.
bool make_ray(float x, float y, float angle, float brightness);
void spawn_rays(float x, float y, int count, float brightness);
