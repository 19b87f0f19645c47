// The loader of a new game's player: a fresh machine for the profile.
#pragma once

#include "core/maths.h"

class Node;
class PC;
class Profile;

// Builds a fresh hammer machine for the profile at the position, before the sibling (at the end without
// one), and binds it to the profile: wheels, banner, gripper, the weapon and extra items (ids, 0 for none),
// with `archer` a bow pair and ten arrows, with `dress` the rank insignia, with a lamp number other than 0 a
// lamp (players 1-4 in their colours). The eighth value is unused. The machine, or null without a profile.
PC* Create_player(const Vec2& position, Profile* profile, int weapon, int extra, int archer, Node* sibling,
                  int dress, int unused, int lamp);
