// The arena of the current level and the camera's watch list: whether an object stands inside the
// rectangle of the bounds g_arena_bounds (or the round arena while a scene has one), keeping fighters
// in once they have entered, bringing strays back, and the small measures the scenes use.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <vector>

class Body;
class Node;

// The round arena: while the link holds an object, the arena is the circle of ROUND_ARENA_RADIUS
// around g_round_arena_centre and the rectangle is not used. The scene that builds it sets both.
extern Link& g_round_arena;
extern Vec2& g_round_arena_centre;
constexpr float ROUND_ARENA_RADIUS = 280.0f;
// A computer pilot's rectangle is this much larger on each bounded side when the margin is asked.
constexpr float NPC_ARENA_MARGIN = 100.0f;

// True when the body's circle (position and mesh radius) still touches the arena rectangle: hight_x
// and hight_y are its largest x and y, low_x and low_y its smallest, and a bound of 0 leaves that
// side open. With the margin a computer pilot's rectangle is 100 larger on each side. With a round
// arena: true when the body's position lies within its radius of the centre.
bool is_in_arena(const Body* body, bool npc_margin);

// Keeps a creature that has once been inside the arena inside it (position and previous position, so
// it keeps no speed outward); one that has not yet entered is left alone, as is a fled computer pilot.
void confine_fighter(Node* creature, bool margin);
// Moves a fighter that has been inside and has left the arena, with everything it owns, to the nearest
// body of the anchors. Its shock level doubles as the cooldown: it must be at least 0.3 and is set to
// 0.2, so one return happens until it has risen again. The value is passed on by the level scripts and
// not used.
void return_stray(Node* creature, std::vector<Link>& anchors, int value);
// The arena becomes the square of the size around the creature.
void set_arena_square(Node* creature, float size);
// The arena bounds back to the level's own.
void reset_arena_bounds();
// The distance of the two bodies plus one (so never 0); 999999 when either is missing.
float creature_distance(Node* a, Node* b);
// The world position of the link's object; (0, 0) without one.
Vec2 link_position(const Link& link);
// The variable rises (falls) toward the target by rate x dt and stops there; nothing when already at or
// above (below) it.
void approach_up(float& variable, float target, float rate, float dt);
void approach_down(float& variable, float target, float rate, float dt);
// Puts a body into the first free slot of the camera's watch list, or into slot 0 when all are taken.
void camera_watch(Node* body);
// Takes the body out of every slot that holds it.
void camera_unwatch(Node* body);
// Gives a human figure the first profile's character record of the id.
void set_character_on(Node* object, int character_id);
