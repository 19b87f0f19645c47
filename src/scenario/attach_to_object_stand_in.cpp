/*
 * Looks an object up in the scene graph and sets a body beside it once; following a moving object
 * takes repeated calls.
 */
#include "scenario/attach_to_object_stand_in.h"

#include "physics/body.h"
#include "scene/sg.h"

bool attach_to_object(Body* body, int object_id, float dx, float dy) {
    SG* sg = SG::instance();
    Node* n = sg ? sg->find(object_id) : nullptr;
    Body* anchor = n ? as_body(n) : nullptr;
    if (!body || !anchor) return false;
    body->position() = body->old_position() = anchor->position() + Vec2(dx, dy);
    return true;
}
