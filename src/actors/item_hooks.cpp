/*
 * Passes the items' requests for particles, heat and sounds on to the body or the sound system.
 * Particles and heat do nothing without a body, so callers need not check for one.
 */
#include "actors/item_hooks.h"

#include "physics/body.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

void (*g_item_fx_sink)(Body* body, const char* path, const char* sprite, int count, float duration,
                       float* marker, float scale) = nullptr;

void item_fx(Body* body, const char* path, const char* sprite, const Vec2& offset, int count, float duration,
             float* marker, float scale) {
    if (!body) return;
    // The sink replaces the real effect entirely and is not told the offset.
    if (g_item_fx_sink) {
        g_item_fx_sink(body, path, sprite, count, duration, marker, scale);
        return;
    }
    // The particles spring from random points over the item itself, spread by the scale.
    body->add_fx({.path = path,
                  .sprite = sprite,
                  .position = offset,
                  .count = count,
                  .lifetime = duration,
                  .level_slot = marker,
                  .anchor = body,
                  .anchor_scale = scale});
}

void item_radiate(Body* body, float amount, float radius, bool keep_burn_cap) {
    if (body) body->radiate_energy(amount, radius, keep_burn_cap);
}

float item_sound(int category, const char* name, Body* source, float volume, float pitch, float* marker,
                 bool loop, float* volume_scale) {
    SX* sx = SX::instance();
    // The same -1 that marks an unstarted sound, so a caller that stores the result will try
    // again.
    if (!sx) return -1.0f;
    // The volume scale goes on as a pointer, the usual effect volume standing in when the caller
    // names none.
    return sx->play_at(category, name, source, volume, pitch, marker, nullptr,
                       volume_scale ? volume_scale : &g_effect_volume, loop, false);
}
