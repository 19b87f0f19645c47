// Operations on the selection as a whole: drawing order, static toggle, kill, grouping into a frame and
// taking frames apart, and the layer bits.
#include "editor/editor.h"

#include "core/log.h"
#include "physics/body.h"
#include "physics/frame.h"
#include "scene/sg.h"

namespace {

void move_to_world(Editor& e, int where) {
    if (!g_sg) return;
    // A copy, so the walk does not depend on what remove and add do to the editor's own list.
    const std::vector<Node*> sel = e.selection();
    for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
        Node* n = *it;
        // A node without a master hangs in no tree, so there is nothing to take it out of.
        if (!n->m_master.get()) continue;
        g_sg->remove(n, true);
        g_sg->add(n, where);
    }
}

} // namespace

void Editor::selection_to_bottom() {
    move_to_world(*this, 1);
}

void Editor::selection_to_top() {
    move_to_world(*this, 0);
}

void toggle_layer_bits(Node* object, unsigned mask) {
    Body* b = dynamic_cast<Body*>(object);
    if (!b) return;
    // Exclusive or flips just the mask's bits: layer 5 with mask 1 gives 4, and a second call
    // gives 5 again.
    b->m_layer = int(unsigned(b->m_layer) ^ mask);
    if (!dynamic_cast<Frame*>(b)) return;
    // Direct children take the frame's resulting layer instead of flipping their own bits: under a
    // frame that becomes 4, a child at 2 also becomes 4.
    for (Node* child : b->m_children)
        if (Body* c = dynamic_cast<Body*>(child)) c->m_layer = b->m_layer;
}

void Editor::toggle_selection_static() {
    for (Node* n : selection()) {
        Body* b = dynamic_cast<Body*>(n);
        if (!b) continue;
        if (b->m_fDensity == 0) {
            b->set_density(b->m_fDensity2);
            b->m_fDensity2 = 0;
        } else {
            // The density is parked before it is zeroed: 80 becomes density 0 with 80 in
            // m_fDensity2, and the next toggle brings 80 back.
            b->m_fDensity2 = b->m_fDensity;
            b->set_density(0);
        }
    }
}

void Editor::kill_selection() {
    prune_selection();
    while (!m_selection.empty()) {
        if (Node* n = m_selection.back().get(); n && g_sg) g_sg->kill(n);
        // Popped even when the node is gone or there is no scene, so the loop ends.
        m_selection.pop_back();
    }
}

void Editor::group_selection() {
    prune_selection();
    if (m_selection.size() < 2 || !g_sg) return;
    Frame* frame = new Frame();
    // The frame joins the scene before any member moves; if that fails, the selection is still
    // untouched.
    if (!g_sg->add(frame, 0)) {
        delete frame;
        return;
    }
    while (!m_selection.empty()) {
        if (Node* n = m_selection.back().get()) {
            g_sg->remove(n, true);
            frame->add(n, 0);
        }
        m_selection.pop_back();
    }
    // Runs once, after the last member has joined.
    frame->reframe();
}

void ungroup_frame(Node* object) {
    Frame* frame = dynamic_cast<Frame*>(object);
    if (!frame || frame->m_children.empty() || !g_sg) return;
    while (!frame->m_children.empty()) {
        Node* child = frame->m_children.front();
        if (!g_sg->remove(child, true) || child->holder() == frame) {
            // A child that will not leave would be asked for ever: the frame stays as it is.
            Log::write(0, 3, "ERROR: ungroup_frame stopped, %s m_iId = %lld does not leave its frame.",
                       child->m_classname.c_str(), static_cast<long long>(child->m_iId));
            // Children moved out before this one stay in the world.
            return;
        }
        g_sg->add(child, 0);
    }
    // Reached only with the frame empty, so no child is killed along with it.
    g_sg->kill(frame);
}

void Editor::ungroup_selection() {
    prune_selection();
    while (!m_selection.empty()) {
        // Null and objects that are not frames pass through unchanged, but still leave the
        // selection.
        ungroup_frame(m_selection.back().get());
        m_selection.pop_back();
    }
}
