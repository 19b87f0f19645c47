// The level scene graph as the bodies reach it: each call does nothing (false, null) while no SG exists,
// so bodies can be built and stepped in tools and tests without a level.
#pragma once

#include "scene/sg.h"

inline bool sg_kill(Node* node) {
    return g_sg && g_sg->kill(node);
}
inline bool sg_add(Node* node, int where) {
    return g_sg && g_sg->add(node, where);
}
inline bool sg_insert(Node* node, Node* sibling, bool after) {
    return g_sg && g_sg->insert(node, sibling, after);
}
inline Node* sg_find(int64_t id) {
    return g_sg ? g_sg->find(id) : nullptr;
}
