// The prefabs' part of the level state: the last tail segment of the worm boss built last. The global
// name refers into the one instance; a level load puts it back.
#pragma once

#include "core/link.h"

struct ContentLevel {
    Link last_worm_tail;
};

extern ContentLevel g_content_level;

// Adds the prefabs' part of the level state.
void add_content_level_part();
