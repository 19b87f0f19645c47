// The loader of a new game's player: a fresh machine for the profile.
#pragma once

#include "core/maths.h"

class Node;
class PC;
class Profile;

// Builds a fresh player machine for the profile at the position before the sibling and binds it; the
// pilot, or null without a profile.
PC* Create_player(const Vec2& position, Profile* profile, int health, int a, int b, Node* sibling,
                  int insignia, int c, int number);
