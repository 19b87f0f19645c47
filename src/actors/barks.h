// The creatures' barks: a cry in the creature's voice and, now and then, a line of speech. The user
// interface plays them; the actors ask for them here.
#pragma once

#include "actors/hooks.h"

class Body;

enum BarkKind : int {
    BARK_ENGAGE = 0,
    BARK_ATTACK = 1,
    BARK_AH = 2,
    BARK_OH = 3,
    BARK_HA = 4,
    BARK_HEY = 5,
};

// The user interface plays them (g_interface_hooks.bark); without it the creatures are silent. The
// volume factor is read by the "oh" bark only.
inline void bark(Body* creature, int kind, float volume = 100.0f) {
    if (g_interface_hooks.bark) g_interface_hooks.bark(creature, kind, volume);
}
