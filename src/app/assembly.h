// Object files of whole creatures: a creature saved together with every object it owns, loaded back
// into the scene (APP::load_creature, declared with APP), and loaded as a small staged demonstration.
#pragma once

#include "core/maths.h"

#include <string>

class Node;

// Saves the creature and every object it owns (and what its weapons own) into one file, as a Node
// whose children are the parts; with relative the parts are placed about the creature's position.
// The parts leave the scene only after the file was written; on failure they go back where they were.
// False for a null creature, one without an id, or a failed write.
bool save_assembly(Node* creature, const std::string& path, bool relative);

// Loads an assembly before the sibling and stages its parts at the given depth; the player pilot
// among them (the last one), or null. A file the level kept while it loaded is read from memory.
Node* load_scaled_assembly(const char* path, Node* sibling, float depth);
