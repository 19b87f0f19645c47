// The scene's part of the level state: the view (camera, shake, wind, flash, bloom, view centre), what
// the level file brings (backgrounds, arena bounds, flee point), the camera's watch table, the screen
// effects, the blast and the working sound levels. The global names (g_camera, g_arena_bounds, ...)
// refer into the one instance; a level load puts it back in place.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "scene/camera.h"
#include "scene/screen_effects.h"

#include <vector>

class Sprite;

struct SceneLevel {
    // ---- the view (scene/sky.h, scene/render_state.h, scene/video_task.h) ----
    Vec2 camera;
    Vec2 camera_prev;
    Vec2 camera_motion;
    Vec2 camera_translation;
    Vec2 shake;
    Vec2 view_center{400, 300};
    float wind = 0;
    float flash = 0;
    float bloom_opacity = 0;
    bool offscreen_markers = true;
    float slowmo_timer = 0;
    float blur_level = 0;
    float stun_gauge = 0;
    Link meter_target;
    float meter_flash = 0;

    // ---- what the level file brings (scene/sg.h) ----
    Sprite* background1 = nullptr;
    Sprite* background2 = nullptr;
    Sprite* background3 = nullptr;
    Link flee_point;
    float arena_bounds[4] = {0, 0, 0, 0};

    // ---- the camera's watch table and the screen effects ----
    Link camera_watch[CAMERA_WATCH_SIZE];
    std::vector<EffectRecord> screen_effects;

    // ---- the blast and the working sound levels (scene/sx.h, scene/sound_levels.h) ----
    float blast_time = 0;
    float blast_level = 0;
    float blast_shown = 0;
    int music_intensity = 0;
    float ring_level = 0;
    float effect_volume = 1.0f;
    float effect_volume2 = 1.0f;
    float music_volume = 1.0f;
};

extern SceneLevel g_scene_level;

// Adds the scene's part: the struct above back to a new level's values (the view centre on the screen
// centre, the bloom at GFX_BLOOM_OPACITY, the volumes at SFX_VOLUME and SFX_VOLUME_MUSIC), the sky's
// rays and clouds gone, the level keys a file may leave out at their defaults; once the new level's file
// is read, its clouds.
void add_scene_level_part();
