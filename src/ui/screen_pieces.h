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

// A plain screen piece: layer 0, depth 0, drawn in screen space and never saved.
inline Body* gui_piece(const char* sprite, const Vec2& p, float w, float h, int n = -1) {
    Body* b = new Body();
    b->set_shape(p.x, p.y, w, h, 0, 0, n);
    b->old_position() = b->position();
    b->m_spritename = sprite;
    b->m_layer = 0;
    b->m_z = 0;
    b->m_gui = true;
    b->m_savable = false;
    return b;
}

inline void kill_piece(Link& link) {
    if (Node* n = link.get())
        if (SG* sg = SG::instance()) sg->kill(n);
    link.set(nullptr);
}
