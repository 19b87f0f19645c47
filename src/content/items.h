// The equipment catalogue's builders: equipment items made by their catalogue ids, and the sockets that
// weapons carry for gems. The bonuses have their own catalogue (content/bonus_catalogue.h).
#pragma once

#include "core/maths.h"

class Body;
class Bonus;
class Node;

// The first and last id of the equipment catalogue.
constexpr int FIRST_EQUIPMENT_ID = 99;
constexpr int LAST_EQUIPMENT_ID = 245;
// The size class of the great socket, which takes only items of that size (no gem of the catalogue).
constexpr int SOCKET_GREAT = 0x400000;

// Builds the equipment item of the id at the position: the bow (99), banners and ribbons, the basket
// bundle (180), armour plates and the weapons 199..245 with their chains, handles and sockets. Every part
// goes into the world layer just before the sibling (at the end of the layer when it is null), so it is
// drawn beneath the machine that is to carry it; the weapons' parts take the shading. Returns the item
// that carries the id, or null: for an id that names no item, a sibling outside the world layer, or a
// weapon file that cannot be loaded (each of the last two with an "ERROR: " line); nothing is left in
// the level then.
Bonus* create_item(const Vec2& position, int id, Node* sibling, float shading);

// Makes a socket of the size class (ITEM_SMALL, ITEM_MEDIUM, ITEM_LARGE or SOCKET_GREAT) as
// the item's child at (x, y) in its frame: a small hexagon that takes a gem of its size or a smaller one,
// free until a gem is set in it. Null, with nothing made, for a null item or another class.
Bonus* make_socket(Body* item, int size_class, float x, float y);
