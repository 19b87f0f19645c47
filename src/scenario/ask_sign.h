// The signs over objects that speak, or ask, when the player comes near.
#pragma once

#include <string>

class Link;
class Node;

// Keeps a sign over the object (kept in `marker`) and plays lines first..last of the dialog when a player
// comes within `range`; true once its lines have passed, when the object is gone or the dialog invalid.
// After its lines the sign stays hidden for 19 s and fades back in during the 20th.
bool ask_sign_step(Node* object, int dialog, int first, int last, Link& marker, float range);
// A question offered at an object: a sign of the animation over it, and the dialog from line `first` to
// its end asked when the player comes within `range`. 2 or 4: the answer; 1: the question is being asked
// (or the player is out of range); 0: waiting (the quiet after the last question, a bubble shown, no
// player, no body or no dialog).
int prompt_near_object(Node* object, int dialog, int first, Link& marker, float range,
                       const std::string& animation);
