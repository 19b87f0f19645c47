// Sound levels shared with the picture: the level slot of the ringing loop after explosions, which
// the frame pipeline turns into motion blur and clears every frame.
#pragma once

extern float& g_ring_level;

// The working effect and music volumes: they start as SFX_VOLUME and SFX_VOLUME_MUSIC, every sound
// scales by them, and screens fade them and restore them from the configuration.
extern float& g_effect_volume;
extern float& g_effect_volume2;
extern float& g_music_volume;
