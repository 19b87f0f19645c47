// The ground and low-flying machines the level script builds: the wheeled robot with its autocannon and
// four claw arms, the vorgal machine whose level decides its gun and decorations, and the scum cart with
// its gunner and its load. Each returns its core.
#pragma once

#include "core/maths.h"

class Node;
class Polypod;

// A visible core on wheels carrying an autocannon and four claw arms with one finger each, or two with
// the two-finger flag; the core and the arm pieces go into the level before the sibling.
Polypod* make_wheeled_robot(const Vec2& position, int faction, float health, float vitality, bool two_fingers,
                            Node* sibling);
// An invisible core jointed to a wheeled hull with two claw arms and a neck. Above level 2 the core fires
// and the hull carries a cannon; below 3 it has small wheels and a frame. The hull takes the core's
// health with the breakable-hull flag, else it is all but unbreakable.
Polypod* make_vorgal_machine(const Vec2& position, int faction, Node* sibling, float health, float vitality,
                             float level, bool breakable_hull);
// A propeller cart with a gunner hanging under it; load 1 hangs a hot-pot barrel with a burning fuse on a
// rope, load 2 three baskets, 0 nothing.
Polypod* make_scum_cart(const Vec2& position, int faction, int load, float health, float vitality,
                        Node* sibling);
