// The local pilot's stun gauge (0..1): set by the player pilot's forces step, shown by the HUD and
// by the stun overlay of the frame pipeline.
#pragma once

extern float g_stun_gauge;
