// The glass overlay as the screen transitions reach it, until the overlays land.
#pragma once

#include "core/link.h"

#include <string>

// The overlay's pieces: 0 the veil, 1 the text box, 2..4 the ring.
extern Link (&g_glass_overlay)[10];
// The veil of the sprite at the opacity over the screen (text and ring not shown); enters the menu mode.
bool show_glass_overlay(const std::string& text, const std::string& sprite, float opacity, float fade,
                        bool ring);
