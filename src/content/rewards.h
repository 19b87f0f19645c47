// Rewards and insignia: items handed to a player or a spawned enemy (a given bonus, random throwing
// weapons, a random reward by grade), the rank banners and ribbons a player's machine wears, and the
// crest of feathers or a banner strip fixed to a creature.
#pragma once

#include "core/maths.h"

class Body;
class Node;
class Profile;

// Builds the bonus of the id and hands it to the profile's machine. A machine that refuses it leaves it
// lying beside itself in the level, so that a reward paid for is not lost. The item, or null for id 0, no
// profile, no machine or an id that builds nothing.
Body* give_bonus(int id, Profile* profile);
// Hands the machine `count` throwing weapons drawn for the tier (0..2, any other tier the strongest set);
// one the machine refuses is deleted.
void give_random_throwables(Body* machine, int tier, int count);
// A random reward for the profile's machine by grade, clamped to 0..4: 0 a weapon not yet unlocked in a
// random family, left lying at the machine and unlocked in the profile; 1 a consumable; 2, 3, 4 a small,
// medium or large gem. The item, or null (no profile, no machine, a family all unlocked).
Body* give_random_reward(int grade, Profile* profile);
// The rank banner (two at rank 10) and the ribbons of the profile's rank and record, handed to its
// machine; ribbons are put into the level before `sibling`. False without a profile or machine, or with
// the effects detail below 0.3.
bool dress_by_rank(Profile* profile, Node* sibling);
// A holder jointed to the creature at the anchor (in its frame) carrying six feathers (type 0), six
// chains of two feathers (1) or the banner strip 173 (173); another type gives the holder alone.
void attach_crest(Body* creature, const Vec2& anchor, int type);
