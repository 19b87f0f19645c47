#include "scene/sound_levels.h"

float g_ring_level = 0;
