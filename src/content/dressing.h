// Decorations put on a player's machine: rank insignia and the banner with its emblem.
#pragma once

class Node;
class Profile;

// Puts the rank insignia and ribbons of the profile on its creature.
// Stand-in until the content builders are built: puts nothing.
void dress_by_rank(Profile* profile, Node* sibling);
// Puts a banner with an emblem on a pilot's machine.
// Stand-in until the content builders are built: puts nothing.
void make_banner(Node* creature, Profile* profile, int kind, Node* sibling);
