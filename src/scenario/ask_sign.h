// The question sign over an object that speaks when the player comes near.
#pragma once

class Link;
class Node;

// Keeps a sign over the object (kept in `marker`) and plays lines first..last of the dialog when a player
// comes within `range`; true once its lines have passed.
bool ask_sign_step(Node* object, int dialog, int first, int last, Link& marker, float range);
