/*
 * Keeps each link and its target's registry in step: attach appends the link's address and
 * remembers the index, detach takes it out by that index, and a move puts the new address in the
 * old one's entry. The id is held apart from the pointer: detach leaves it alone, so a link can
 * carry an id without a target until relink looks it up through the scene hook.
 */
#include "core/link.h"

#include "core/class_codes.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/node.h"
#include "core/property.h"

#include <algorithm>

Link::Link(Node* target) {
    if (target) {
        attach(target);
        m_id = target->m_iId;
    }
}

Link::Link(const Link& other) : m_id(other.m_id) {
    if (other.m_target) attach(other.m_target);
}

Link::Link(Link&& other) noexcept : m_target(other.m_target), m_id(other.m_id) {
    if (m_target) take_registration(other);
    other.m_target = nullptr;
    other.m_id = 0;
}

Link::~Link() {
    detach();
}

Link& Link::operator=(const Link& other) {
    if (this == &other) return *this;
    detach();
    m_id = other.m_id;
    if (other.m_target) attach(other.m_target);
    return *this;
}

Link& Link::operator=(Link&& other) noexcept {
    if (this == &other) return *this;
    detach();
    m_id = other.m_id;
    m_target = other.m_target;
    if (m_target) take_registration(other);
    other.m_target = nullptr;
    other.m_id = 0;
    return *this;
}

namespace {
// The entry of the link in the registry: its remembered slot when that still holds it, else a search.
size_t find_slot(const std::vector<Link*>& links, const Link* link, size_t slot) {
    // The remembered slot is only a hint, so it is checked before use.
    if (slot < links.size() && links[slot] == link) return slot;
    auto it = std::find(links.begin(), links.end(), link);
    return it == links.end() ? links.size() : size_t(it - links.begin());
}
} // namespace

void Link::take_registration(Link& other) {
    std::vector<Link*>& links = m_target->m_links;
    size_t slot = find_slot(links, &other, other.m_slot);
    // When the old entry is not found, slot equals the size before the push, which is also the new
    // entry's index.
    if (slot == links.size())
        links.push_back(this);
    else
        links[slot] = this;
    m_slot = slot;
}

void Link::attach(Node* target) {
    m_target = target;
    m_slot = target->m_links.size();
    target->m_links.push_back(this);
}

void Link::detach() {
    if (!m_target) return;
    std::vector<Link*>& links = m_target->m_links;
    size_t slot = find_slot(links, this, m_slot);
    if (slot < links.size()) {
        // The last entry moves into the freed place; the order of the registry is not kept.
        Link* last = links.back();
        // From [A, B, C], detaching A gives [C, B] and C's slot becomes 0. If this link is itself
        // the last, it is written over itself and then popped.
        links[slot] = last;
        last->m_slot = slot;
        links.pop_back();
    }
    m_target = nullptr;
}

void Link::set(Node* target) {
    if (target && target == m_target) {
        // Already registered there: only the id follows.
        m_id = target->m_iId;
        return;
    }
    detach();
    if (target) {
        attach(target);
        m_id = target->m_iId;
    } else {
        m_id = 0;
    }
}

bool Link::relink() {
    if (m_id == 0) {
        // Nothing to find: the link is empty, whatever it pointed at before the read.
        set(nullptr);
        return true;
    }
    // Copied first because set(nullptr) zeroes m_id, and the log still needs the id.
    int64_t wanted = m_id;
    Node* found = g_scene_graph_hooks.find ? g_scene_graph_hooks.find(wanted) : nullptr;
    set(found);
    if (!found) {
        Log::write(0, 3, "ERROR: Link::relink failed, with id = %i.",
                   static_cast<int>(static_cast<uint32_t>(wanted)));
        return false;
    }
    return true;
}

SLink::SLink(Node* target) : m_link(target) {
    declare_class(this);
}

SLink::~SLink() {
    m_link.set(nullptr);
}

void SLink::declare_properties() {
    m_classname = "SLink";
    m_code = SLINK_CODE;
    // Bound to the link's own id, so a read changes the id but not the target; relink must follow.
    add_property(new Int64Property("id", m_link.id_field()));
    add_property(new IntProperty("m_rout", &m_rout));
}
