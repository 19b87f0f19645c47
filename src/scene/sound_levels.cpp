#include "scene/sound_levels.h"

float g_ring_level = 0;
float g_effect_volume = 1.0f;
float g_effect_volume2 = 1.0f;
float g_music_volume = 1.0f;
