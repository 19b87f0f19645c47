// Sound levels shared with the picture: the level slot of the ringing loop after explosions, which
// the frame pipeline turns into motion blur and clears every frame.
#pragma once

extern float g_ring_level;
