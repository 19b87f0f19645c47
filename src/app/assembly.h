// Object files of whole creatures: a creature saved together with every object it owns, loaded back
// into the scene (APP::load_creature, declared with APP), and loaded as a small staged demonstration.
#pragma once

#include "core/maths.h"

#include <string>

class Node;

// What these functions need of bodies. The body module fills the table; while a hook is null every
// node counts as a pose-less object that is saved.
struct AssemblyHooks {
    // The body's position.
    Vec2 (*position)(Node* body) = nullptr;
    // Moves the body by delta and leaves it at rest there (previous position and angle = current).
    void (*move_to_rest)(Node* body, const Vec2& delta) = nullptr;
    // False for bodies that are never saved (effects, widgets).
    bool (*savable)(Node* body) = nullptr;
    // Stages a loaded part of a demonstration: no energy or brightness, the depth, invulnerable,
    // scaled down by the depth, motion playback restarted.
    void (*stage)(Node* part, float depth) = nullptr;
};
extern AssemblyHooks g_assembly_hooks;

// Saves the creature and every object it owns (and what its weapons own) into one file, as a Node
// whose children are the parts; with relative the parts are placed about the creature's position.
// The parts leave the scene only after the file was written; on failure they go back where they were.
// False for a null creature, one without an id, or a failed write.
bool save_assembly(Node* creature, const std::string& path, bool relative);

// Loads an assembly before the sibling and stages its parts at the given depth; the player pilot
// among them (the last one), or null.
Node* load_scaled_assembly(const char* path, Node* sibling, float depth);
