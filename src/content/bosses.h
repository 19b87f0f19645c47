// The boss prefabs the level script places (the malefik, the vorgal robot, the polyp and machine bosses,
// the two worm bosses ridden by pilots) and the clockwork level's gear rims and wheel plates. Each boss
// builder returns its Polypod core; the bosses act through that core's AI.
#pragma once

#include "core/link.h"
#include "core/maths.h"

class Body;
class Human;
class Node;
class Polypod;

// An eight-sided robot on four jointed legs with a head, four armour plates and a cannon, playing its
// loop sound. The core goes before the sibling in the world layer (appended for null).
Polypod* make_malefik(const Vec2& position, int faction, Node* sibling, float health, float cannon);
// A small wheeled robot with a ring of eight iron plates and four claw arms; the gun and light flags add
// its autocannon and its glowing, humming light.
Polypod* make_vorgal_robot(const Vec2& position, int faction, Node* sibling, float health, float vitality,
                           bool gun, bool light);
// A fleshy stalk growing from the spawn body, with four tentacles, a gun-tipped neck and one or two gems
// inside. Null, with nothing built, without a spawn body; a null sibling stands for the spawn body. The
// last float is not read.
Polypod* make_polyp_boss(Body* spawn, int faction, Node* sibling, float health, float unused);
// A wide console with an eye that carries the large amethyst, four claw arms and a multi-cannon, scaled
// by `scale` (the arms' placements do not scale). The last float is not read.
Polypod* make_machine_boss(const Vec2& position, int faction, float scale, float health, float unused);

// A long jointed worm ridden by two pilots on a seat hanging below its core, with optional items, lamp
// and baskets and always a hook. Null pilots are made here (armed with arm 1 and arm 2); ids 0 build
// nothing; side mirrors the seat-side anchors of the front and back joints and of item 1. The last
// segment of the tail is left in g_last_worm_tail for the level script.
Polypod* make_wooden_worm_boss(const Vec2& position, int faction, float health, Human* pilot1, Human* pilot2,
                               int arm1, int arm2, int item1, int item2, int lamp, int baskets, int side);
// The same worm in armour: stronger core and head, armoured front and back segments, livelier tail.
Polypod* make_armored_worm_boss(const Vec2& position, int faction, float health, Human* pilot1, Human* pilot2,
                                int arm1, int arm2, int item1, int item2, int lamp, int baskets, int side);

// The length of the two joints that hold an item of joint radius r between the worm's back and the seat:
// 1.7 r, at least 15 and at most 999.
float worm_item_reach(float r);

// The last tail segment of the worm boss built last, for the level script that builds it to hang more on
// it right away; a killed segment empties it, and a level load.
extern Link& g_last_worm_tail;

// A decorative rim: a static hub of diameter 1632 x scale carrying rings of 50 plates (front and bottom,
// and with back_ring a mirrored back ring first). The hub goes before the sibling (appended for null).
Body* attach_side_ring(const Vec2& position, float scale, bool back_ring, Node* sibling);
// One ring-sector plate riding on the wheel at angle phi through its wheel link: variant 1, 2, 3 or any
// other picks its sprite and radii, scale sizes it, layer is its m_layer. Null for a null wheel.
Body* attach_side_plate(Body* wheel, float phi, int variant, float scale, int layer, Node* sibling);
