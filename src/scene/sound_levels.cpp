/*
 * Gives the ringing, effect and music levels stored in g_scene_level global names.
 */
#include "scene/sound_levels.h"

#include "scene/scene_level.h"

float& g_ring_level = g_scene_level.ring_level;
float& g_effect_volume = g_scene_level.effect_volume;
float& g_effect_volume2 = g_scene_level.effect_volume2;
float& g_music_volume = g_scene_level.music_volume;
