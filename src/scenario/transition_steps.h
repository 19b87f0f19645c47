// The screen-overlay steps of every screen change: a caption on the glass overlay, and a fade to an
// opaque overlay. Called every frame; each reports the frame in which it is done.
#pragma once

#include <string>

// Shows the text on the glass overlay for the seconds (with the teleport ring when asked); true once the
// overlay's text and ring are gone, leaving the menu mode then.
bool overlay_text_step(const char* text, float seconds, const char* sprite, bool ring);
// Raises the glass overlay of the sprite from transparent to opaque over the seconds of real time; true
// in the frame it becomes opaque.
bool overlay_fade_step(float seconds, const char* sprite);
// A caption over the black veil with the road's tail heard under it; true once it has passed.
bool veiled_caption(const std::string& text);
// A title over the black veil with the hint heard under it; true once shown, the hint then rewound so
// that it can play again.
bool veiled_title(const std::string& text);
// The stun gauge and the screen shake run down by the real frame time.
void calm_screen();
