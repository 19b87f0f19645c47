// Weak references to scene nodes: a Link holds a node's pointer and its 64-bit id, registers its own
// address with the node, and is nulled when the node goes; after a load it is resolved again by id.
#pragma once

#include <cstddef>
#include <cstdint>

class Node;

class Link {
  public:
    Link() = default;
    explicit Link(Node* target);
    // A copy registers its own address; the source stays registered where it was.
    Link(const Link& other);
    // Moving registers the new address and leaves the source empty, so a growing container keeps
    // the target's registry right.
    Link(Link&& other) noexcept;
    ~Link();

    // Takes the other's target and id (also an id without a target, as after a read).
    Link& operator=(const Link& other);
    Link& operator=(Link&& other) noexcept;

    // Points at the node (or nowhere); the id follows the node's id, 0 for none.
    void set(Node* target);
    // Finds the node of the held id in the scene; id 0 gives true at once. An id that the scene does
    // not hold leaves the link empty, logs an error and gives false.
    bool relink();

    bool is_null() const { return m_target == nullptr; }
    bool either_set(const Link& other) const { return m_target || other.m_target; }
    // Both links hold a target.
    static bool both_set(const Link& a, const Link& b) { return a.m_target && b.m_target; }
    bool same_id(const Link& other) const { return m_id == other.m_id; }

    Node* get() const { return m_target; }
    Node* operator->() const { return m_target; }
    int64_t id() const { return m_id; }
    // The id field itself, bound by the properties that save a link.
    int64_t* id_field() { return &m_id; }

  private:
    friend class Node;
    void attach(Node* target);
    void detach();

    // Replaces the other link's registration with this one's.
    void take_registration(Link& other);

    Node* m_target = nullptr;
    int64_t m_id = 0;
    // This link's entry in the target's registry, so that leaving it costs no search.
    size_t m_slot = 0;
};

#include "core/serializable.h"

// A link wrapped as a small saved record, for lists of links in files (a drawable's routes); m_rout is
// the route kind chosen in the editor.
class SLink : public ISerializable {
  public:
    explicit SLink(Node* target = nullptr);
    SLink(const SLink&) = delete;
    SLink& operator=(const SLink&) = delete;
    ~SLink() override;

    void declare_properties() override;
    virtual bool relink() { return m_link.relink(); }

    Link m_link;
    int m_rout = 0;
};
