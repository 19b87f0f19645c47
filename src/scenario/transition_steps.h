// The screen-overlay steps of every screen change: a caption on the glass overlay, and a fade to an
// opaque overlay. Called every frame; each reports the frame in which it is done.
#pragma once

// Shows the text on the glass overlay for the seconds (with the teleport ring when asked); true once the
// overlay's text and ring are gone, leaving the menu mode then.
bool overlay_text_step(const char* text, float seconds, const char* sprite, bool ring);
// Raises the glass overlay of the sprite from transparent to opaque over the seconds of real time; true
// in the frame it becomes opaque.
bool overlay_fade_step(float seconds, const char* sprite);
// The stun gauge and the screen shake run down by the real frame time.
void calm_screen();
