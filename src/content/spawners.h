// The enemy pilots the level script makes at run time: a named fighter from its character record, an
// anonymous pilot of a machine kind, and the wheeled vorgal machine. Each builds the pilot's machine hull,
// the parts its kind and level give it, banner, gripper and equipment, and puts it into the level before
// the sibling (at the end for null).
#pragma once

#include "core/maths.h"

#include <string>

class Character;
class Node;
class NPC;

// The layout variant of a pilot's level: the level clamped to 1..4, as a whole number.
int spawn_variant(float level);
// The score a pilot of that level is worth: 100 x level within 100..300.
int spawn_scores(float level);

// A computer pilot built from the record: its identity, faction and machine kind and level. With equip it
// takes the record's weapons and plates, and with throwables as well 1 to 3 random throwing weapons; the
// record's flags it takes always. Null, with nothing made, for a null record.
NPC* spawn_character(const Vec2& position, Character* record, bool equip, Node* sibling,
                     bool throwables = true);
// An anonymous pilot of the kind, faction and level with the weapon and `plates` plates of the plate id
// (its armour room grows to hold them all); with throwables it draws some for its kind.
NPC* spawn_npc(const Vec2& position, int faction, int weapon_id, int plates, int plate_id, int level,
               const std::string& kind, Node* sibling, bool throwables);
// A vorgal on a light wheeled machine with a booster and a small cannon; null when no pilot was made.
NPC* spawn_vorgal(const Vec2& position, int faction, Node* sibling);
