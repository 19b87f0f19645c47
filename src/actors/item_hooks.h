// What the items ask of the folders above them (the dialog texts, the tooltip box, the fight reactions,
// the stage and the profiles) through the hook tables, with the answers while a hook is missing. Also the
// one road by which items start particle effects.
#pragma once

#include "actors/hooks.h"
#include "core/hooks.h"
#include "core/maths.h"
#include "physics/hooks.h"

#include <string>

class Body;

// Attaches a particle effect of file `path` drawn with the sprite `sprite` to the body at `offset` in its
// frame: `count` particles for `duration` seconds at `scale`, following the marker when one is given (a
// marker holding -1 becomes 0 when the effect starts). With g_item_fx_sink installed (tests), the
// request goes there instead.
void item_fx(Body* body, const char* path, const char* sprite, const Vec2& offset, int count, float duration,
             float* marker, float scale);
extern void (*g_item_fx_sink)(Body* body, const char* path, const char* sprite, int count, float duration,
                              float* marker, float scale);

// Heat (amount > 0) or cold to the bodies around the body, divided by their distance.
void item_radiate(Body* body, float amount, float radius, bool keep_burn_cap);

// Plays a sound from the body in the category (volume 0..100), with the usual effect volume; looped
// sounds follow the marker. The result is SX::play_at's.
float item_sound(int category, const char* name, Body* source, float volume, float pitch,
                 float* marker = nullptr, bool loop = false, float* volume_scale = nullptr);
