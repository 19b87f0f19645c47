#include "scene/scene_level.h"

#include "core/config.h"
#include "core/level_state.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/video_task.h"

SceneLevel g_scene_level;

namespace {
void reset_scene_level(LevelReset) {
    SceneLevel& s = g_scene_level;
    s = SceneLevel{};
    s.view_center = Vec2(FRAME_WIDTH * 0.5f, FRAME_HEIGHT * 0.5f);
    s.bloom_opacity = GFX_BLOOM_OPACITY;
    s.effect_volume = s.effect_volume2 = SFX_VOLUME;
    s.music_volume = SFX_VOLUME_MUSIC;
    g_sky.rays.clear();
    g_sky.clouds.clear();
    g_sky.wind_clouds.clear();
    g_sky.cloud_sprites_found = false;
    sg_reset_level_omissions();
}
} // namespace

void add_scene_level_part() {
    // The scenario spawns the clouds of each scene; until it runs, every level starts with a fresh sky
    // of its own number of clouds.
    g_level.add(LevelPart{LevelFolder::scene, reset_scene_level, spawn_clouds});
}
