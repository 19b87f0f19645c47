// The one way a scene finds the objects of its level: by the fixed id its chapter's header names for the
// object's role (scenario/campaign/<region>.h), the same constant the campaign table writes into the
// level file. A level that lacks the object is told once per level and id; the scene goes on with an
// empty link, as it does for any object that is gone.
#pragma once

#include <cstdint>

class Node;

// The object of that id in the level now played, or null (with an "ERROR: " line the first time in this
// level).
Node* level_object(int64_t id);
