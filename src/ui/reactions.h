// The fight-reaction dispatcher: hits, cuts and kills reported by the bodies, which drive score,
// voices, the commentator and slow motion.
#pragma once

class Node;

// Reports a reaction of kind `kind` ('n' a deep cut, 0 a hit, 103 an item effect, ...) between two
// objects with two values.
void react(int kind, Node* subject, Node* object, float value1, float value2);
