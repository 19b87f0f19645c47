// Hanging a body on a level object named by its script id, until the orders land.
#pragma once

class Body;

// Stand-in until the orders and fighter groups land: puts the body at the object with that script id
// (offset by dx, dy); false when there is no such object.
bool attach_to_object(Body* body, int object_id, float dx, float dy);
