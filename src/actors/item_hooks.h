// What the items ask of the folders above them (the dialog texts, the tooltip box, the fight reactions,
// the stage and the profiles), installed at start-up by the user interface and the scenario; while a
// hook is null the item does without it. Also the one road by which items start particle effects.
#pragma once

#include "core/maths.h"

#include <string>

class Body;

struct ItemHooks {
    // Line `line` of dialog table `table`, without its first four characters; empty when none.
    std::string (*text)(int table, int line) = nullptr;
    // A tooltip box following the item with the text (font 0, lifetime 999999, wrap width 165), added to
    // the scene and registered among the open help popups; null when none could be made.
    Body* (*open_tooltip)(Body* item, const std::string& text) = nullptr;
    // A fight reaction ('f' a near miss of an enemy blade, ...).
    void (*react)(Body* a, Body* b, int code, float amount, float extra) = nullptr;
    // Sets the stage's event code that the scenario watches.
    void (*set_event_code)(int code) = nullptr;
    // Pays (or, kind 1, charges) a creature's owner through the stage.
    void (*crowd_reward)(int kind, float amount, Body* creature) = nullptr;
    // Records the gems set in a weapon in the profile of the player's machine that holds it.
    void (*note_stones)(Body* machine, Body* weapon) = nullptr;
};
extern ItemHooks g_item_hooks;

// The hooks' answers, with the stand-in answers while a hook is missing.
std::string item_text(int table, int line);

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
