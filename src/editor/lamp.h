// The editor's lamp prefab: a static post with a burning lamp hanging from it.
#pragma once

#include "core/maths.h"

class Body;

// Builds the post and the lamp at the world point, both in the world layer, with two drawn ropes and a
// slack hold joint; returns the post. Without a world layer it builds nothing and returns null.
Body* make_lamp(Vec2 position);
