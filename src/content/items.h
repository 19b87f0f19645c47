// The item catalogue's builders: equipment items and bonuses made by their catalogue ids.
#pragma once

#include "core/maths.h"

class Bonus;
class Node;

// Builds the equipment item of the id at the position and puts it into the level before the sibling.
// Stand-in until the item catalogue is built: a plain weapon of that id, one unit square scaled.
Bonus* create_item(const Vec2& position, int id, Node* sibling, float scale, int flags);
