#include "app/assembly.h"

#include "app/app.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "core/log.h"
#include "core/node.h"
#include "physics/body.h"
#include "scenario/stage.h"
#include "scene/ph_state.h"
#include "scene/sg.h"

#include <algorithm>
#include <list>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The body's position; (0, 0) for a node that is no body.
Vec2 body_position(Node* node) {
    Body* body = as_body(node);
    return body && body->m_state ? body->m_state->m_pos : Vec2();
}

// Moves the body by delta and leaves it at rest there (previous position and angle = current).
void move_body_to_rest(Node* node, const Vec2& delta) {
    Body* body = as_body(node);
    if (!body || !body->m_state) return;
    phState* state = body->m_state;
    state->m_pos += delta;
    state->m_prev_pos = state->m_pos;
    state->m_prev_angle = state->m_angle;
}

// False for bodies that are never saved (effects, widgets).
bool body_savable(Node* node) {
    Body* body = as_body(node);
    return !body || body->m_savable;
}

// Stages a loaded part of a demonstration: no energy or brightness, the depth, invulnerable, scaled
// down by the depth, motion playback restarted.
void stage_part(Node* node, float depth) {
    Body* body = as_body(node);
    if (!body) return;
    body->m_energy = 0;
    body->m_brightness = 0;
    body->m_z = depth;
    body->m_invulnerable = true;
    body->m_scale_x /= depth;
    body->m_scale_y /= depth;
    body->replay_rewind();
}

// Where a part stood before it was moved into the assembly, to put it back after a failed write.
struct FormerPlace {
    Node* part;
    Node* holder;
    Node* next; // the entry that followed it, or null at the end
    bool shifted;
};

Node* next_sibling(Node* node) {
    Node* holder = node->holder();
    if (!holder) return nullptr;
    Node::NodeList& list = node->in_decoys() ? holder->m_decoyes : holder->m_children;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it != node) continue;
        ++it;
        return it == list.end() ? nullptr : *it;
    }
    return nullptr;
}

} // namespace

bool save_assembly(Node* creature, const std::string& path, bool relative) {
    if (!creature || creature->m_iId == 0) return false;
    SG* sg = g_sg;
    if (!sg) return false;
    Vec2 origin = body_position(creature);

    std::vector<Node*> owned;
    sg->take_owned(creature->m_iId, owned);

    Node* assembly = new Node();
    if (!sg->add_to_root(assembly)) {
        delete assembly;
        return false;
    }
    std::vector<FormerPlace> moved;
    while (!owned.empty()) {
        Node* part = owned.back();
        owned.pop_back();
        bool shifted = false;
        if (is_a(part, BODY_CODE)) {
            shifted = relative;
            move_body_to_rest(part, relative ? origin.scaled(-1) : Vec2());
        }
        bool savable = !is_a(part, BODY_CODE) || body_savable(part);
        if (savable) {
            FormerPlace place{part, part->holder(), next_sibling(part), shifted};
            if (sg->remove(part, true) && assembly->add(part, 0)) moved.push_back(place);
        } else {
            // Nothing saved may name an object that is left out of the file.
            part->clear_back_links();
        }
    }

    // A joint to an object left in the level (a pit's tether to its post, a garland to an opponent) would
    // name, wherever the machine is loaded next, an object that is not there: the file keeps only the
    // joints within the machine. The parts keep all of theirs.
    std::unordered_set<int64_t> saved;
    for (const FormerPlace& place : moved) saved.insert(place.part->m_iId);
    std::vector<std::pair<Node*, std::list<NodeJoint*>>> all_joints;
    for (const FormerPlace& place : moved) {
        std::list<NodeJoint*>& joints = place.part->m_joints.nodes();
        const auto outside = [&saved](const NodeJoint* j) {
            const int64_t a = j ? j->m_a.id() : 0, b = j ? j->m_b.id() : 0;
            return (a != 0 && !saved.count(a)) || (b != 0 && !saved.count(b));
        };
        if (std::none_of(joints.begin(), joints.end(), outside)) continue;
        all_joints.emplace_back(place.part, joints);
        joints.remove_if(outside);
    }

    bool ok = save_object(assembly, path);
    for (auto& [part, joints] : all_joints) part->m_joints.nodes() = std::move(joints);
    if (!ok) {
        // The parts stay in the scene: back to their places, in the order they left them.
        for (const FormerPlace& place : moved) {
            Node* holder = place.holder;
            bool next_in_place = place.next && place.next->holder() == holder;
            if (!holder ||
                !(next_in_place ? holder->add(place.part, place.next, false) : holder->add(place.part, 0)))
                sg->add(place.part, 0);
            if (place.shifted) move_body_to_rest(place.part, origin);
        }
    }
    sg->kill(assembly);
    return ok;
}

void APP::load_creature(const std::string& path, std::vector<Node*>* out, Node* sibling,
                        const std::string* text) {
    SG* sg = g_sg;
    if (!sg) return;
    Node* node = new Node();
    if (!(text ? load_object_from_text(node, *text, path) : load_object(node, path))) {
        delete node;
        return;
    }
    if (!sg->add_to_root(node)) {
        delete node;
        return;
    }
    node->relink();
    node->load();
    int n = static_cast<int>(node->m_children.size());
    while (!node->m_children.empty()) {
        if (--n < 0) {
            Log::write(0, 3, "APP::load_creature %s failed (unable to remove from matrix).", path.c_str());
            break;
        }
        Node* child = node->m_children.front();
        if (!node->remove(child)) continue;
        if (!sg->insert(child, sibling, false) && !sg->add(child, 0)) {
            // No world layer to take it: the part would belong to nobody.
            delete child;
            continue;
        }
        if (out) out->push_back(child);
    }
    sg->kill(node);
}

Node* load_scaled_assembly(const char* path, Node* sibling, float depth) {
    if (!path) return nullptr;
    std::vector<Node*> parts;
    APP::load_creature(path, &parts, sibling, kept_scene_file(path));
    Node* pilot = nullptr;
    for (Node* part : parts) {
        if (is_a(part, PC_CODE)) pilot = part;
        stage_part(part, depth);
    }
    return pilot;
}
