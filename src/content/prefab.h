// The pieces every prefab builder assembles creatures, machines, plants and bosses from: a joint with the
// builders' usual values, a decorative part carried by the core, and the four primitives that hang one
// jointed part on a parent body.
#pragma once

#include "core/maths.h"

class Body;
class Joint;
class Node;

// A joint as the builders write it: only what differs from these values is given. The fields follow the
// order in which Node::create_joint takes them, so designated initialisers read in that order.
struct PrefabJoint {
    int type = 0;
    float radius = 0;
    float fake = 0;
    float strength = 1;
    Vec2 shift_a; // anchor on A in A's frame
    Vec2 shift_b; // anchor on B in B's frame
    float angle = 0;
    float constrain = 0;
    float renderable = 0;
    int necess = 1;
    bool append = true; // at the back of A's joint list, else at its front
    float lifetime = 1000000;
    bool hand_over = false;
    const char* overlay = "";
    bool softup = false;
};

// Puts a builder's body into the world layer before the sibling (at its end without one). A body the
// level refuses is deleted with an "ERROR: " line naming the builder: false, and the caller builds on
// without it (or, for its first body, gives null).
bool place_or_drop(Body* body, Node* sibling, const char* builder);

// Makes the joint from a to b, kept by a; the joint made, or null when a or b is missing or no joint was
// made.
Joint* prefab_joint(Body* a, Body* b, const PrefabJoint& joint);

// A decorative part carried in the core's frame without a joint: a box of width x height (density 50) at
// the core's position + (dx, dy), owned by the core, lit by ambient plus the core's own, drawn with the
// sprite and its glare. A fx width other than 0 draws its edge light; a scale other than 1 scales its
// mesh and picture. Null for a null core.
Body* add_part(Body* core, float dx, float dy, float width, float height, float scale, const char* sprite,
               const char* glare_sprite, float ambient, float wheeling, float fxwidth, float glare_ex);

// Hangs a part of (width x scale_x) x (height x scale_y) on the parent: its anchor is (anchor_x, anchor_y)
// in units of the parent's half mesh size, in the parent's frame; the part's centre lies reach x half its
// scaled width to the right of it, and a joint of that length (type 2) holds it, unless the part is
// static (density 0). The part is put into the world layer before the sibling (at its end for null); it
// takes the parent's angle (a static parent's times -0.5), faction and owner, and health x the squared
// mean scale. Null, with nothing made, for a null parent or when the scene refuses the part.
Body* attach_segment(Body* parent, Node* sibling, float scale_x, float scale_y, float width, float height,
                     float density, float health, int meta, int spasm_type, float spasm_vitality,
                     float spasm_dump, float spasm_shock, const char* sprite, const char* animation,
                     float anchor_x, float anchor_y, float reach, int necess, float constrain, float strength,
                     float fake);

// The variants hang the part at half its scaled width from the anchor, take health x the mean scale, and
// hold a moving part by an optional tether (a plain joint between the centres, when the tether factor is
// not 0) and a main joint of the given type and necess.
// To the right of the anchor in world axes, with the second density; as attach_segment for the angle.
Body* attach_segment_light(Body* parent, float scale_x, float scale_y, float width, float height,
                           float density, float density2, float health, int meta, int spasm_type,
                           const char* sprite, float anchor_x, float anchor_y, int necess, float tether,
                           int joint_type, Node* sibling);
// Along its own angle, the parent's plus the relative angle; the main joint takes the given fake.
Body* attach_segment_angled(Body* parent, Node* sibling, float scale_x, float scale_y, float width,
                            float height, float density, float health, int meta, int spasm_type,
                            float spasm_vitality, float spasm_dump, float spasm_shock, const char* sprite,
                            float anchor_x, float anchor_y, float relative_angle, int necess, float tether,
                            int joint_type, float joint_fake);
// Straight above the anchor in world axes, at the parent's angle.
Body* attach_segment_upright(Body* parent, Node* sibling, float scale_x, float scale_y, float width,
                             float height, float density, float health, int meta, int spasm_type,
                             float spasm_vitality, float spasm_dump, float spasm_shock, const char* sprite,
                             float anchor_x, float anchor_y, int necess, float tether, int joint_type);
