// The interface's screen pieces are bodies held by links: a piece is gone once it is killed, even
// before the purge deletes it, and killing one empties its link.
#pragma once

#include "core/link.h"
#include "physics/body.h"
#include "scene/sg.h"

inline Body* live_piece(const Link& link) {
    Node* n = link.get();
    return n && n->m_active >= 0 ? as_body(n) : nullptr;
}

inline void kill_piece(Link& link) {
    if (Node* n = link.get())
        if (SG* sg = SG::instance()) sg->kill(n);
    link.set(nullptr);
}
