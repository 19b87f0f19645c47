// The cut-scenes' steps the game task runs every frame.
#pragma once

// Moves the teleport-ring overlay on by a frame; true once it has closed (or none is shown).
bool teleport_ring_step();
// The seconds the glass overlay's veil still fades out (0 without an overlay).
float teleport_ring_timer();
