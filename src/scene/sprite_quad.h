// Where a sprite's quad lands: the corner arithmetic of Sprite::render_ex on a quad of the caller's, so
// that a text can keep the quads of its glyphs and push them again, frame after frame, exactly as they
// were first drawn.
#pragma once

#include "engine/engine.h"

class Sprite;

// Sets the four corners of `quad` as render_ex places the sprite at (x, y); colours, texture and
// texture coordinates are left as they are. vscale 0 means vscale = hscale.
void place_sprite_quad(Engine::Quad& quad, const Sprite& sprite, float x, float y, float rotation,
                       float hscale, float vscale = 0.0f);
