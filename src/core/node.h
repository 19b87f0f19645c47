// Node: the scene-graph node and the base of every object that lives in a level. It has a 64-bit id,
// a parent and an owner (links), owned children (drawn and saved), decoys (drawn in layers, not
// saved), the joints it keeps, and the virtual operations through which the scene is drawn,
// searched, relinked after a load and cleaned of dead objects.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/serializable.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <unordered_set>
#include <vector>

class Body;
class Joint;
struct InputDevice;

// What a node knows of a joint it keeps: its two ends and whether it is alive. The physics' Joint is
// the one kind; a node saves, relinks, passes over and deletes its joints through this part.
class NodeJoint : public ISerializable {
  public:
    int m_state = 1; // 1 live, -1 dead (the node deletes dead joints at its next purge)
    Link m_a;
    Link m_b;

    // Resolves both ends by id after a load; false (with an "ERROR: " line) when one is missing.
    virtual bool relink() = 0;
    // One relaxation pass at the game clock's step; false when the joint is to be removed.
    virtual bool update() = 0;
};

// The joints a node keeps, in order. Its elements read as J (the physics' Joint) wherever J is known;
// the core itself works on the NodeJoint parts through nodes().
template <class J> class JointList {
  public:
    using List = std::list<NodeJoint*>;

    template <class It> class Iterator {
      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = J*;
        using difference_type = std::ptrdiff_t;
        using pointer = J* const*;
        using reference = J*;

        Iterator() = default;
        explicit Iterator(It it) : m_it(it) {}
        J* operator*() const { return static_cast<J*>(*m_it); }
        Iterator& operator++() {
            ++m_it;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_it;
            return before;
        }
        Iterator& operator--() {
            --m_it;
            return *this;
        }
        Iterator operator--(int) {
            Iterator before = *this;
            --m_it;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_it == other.m_it; }
        It base() const { return m_it; }

      private:
        It m_it{};
    };
    using iterator = Iterator<List::iterator>;
    using const_iterator = Iterator<List::const_iterator>;

    iterator begin() { return iterator(m_list.begin()); }
    iterator end() { return iterator(m_list.end()); }
    const_iterator begin() const { return const_iterator(m_list.begin()); }
    const_iterator end() const { return const_iterator(m_list.end()); }
    bool empty() const { return m_list.empty(); }
    std::size_t size() const { return m_list.size(); }
    J* front() const { return static_cast<J*>(m_list.front()); }
    J* back() const { return static_cast<J*>(m_list.back()); }
    void push_back(J* joint) { m_list.push_back(joint); }
    void push_front(J* joint) { m_list.push_front(joint); }
    void pop_front() { m_list.pop_front(); }
    iterator erase(iterator at) { return iterator(m_list.erase(at.base())); }

    // The same list as the core sees it.
    List& nodes() { return m_list; }
    const List& nodes() const { return m_list; }

  private:
    List m_list;
};

class Node : public ISerializable {
  public:
    using NodeList = std::list<Node*>;

    Node();
    // The default node, then operator= (other): children and decoys are copied, ids are not.
    Node(const Node& other);
    // Copies the activity, owner, container flag, release time and decoy flag; drops (without
    // destroying) its own children and decoys and adds copies of the other's.
    Node& operator=(const Node& other);
    ~Node() override;

    void on_attach(ISerializable* owner) override;
    // The generic read; ids read are picked up by the id index at the next find.
    bool Deser(std::istream& in) override;
    void declare_properties() override;

    virtual bool load();
    virtual void unload();
    virtual bool render();
    virtual bool render_children();
    virtual bool render_decoys(uint8_t layer);
    virtual bool render_effects();
    // Inserts the child just before (or after) the sibling, which must stand in the list the child goes to.
    virtual bool add(Node* child, Node* sibling, bool after);
    // Appends the child (where 0) or puts it first (where 1).
    virtual bool add(Node* child, int where);
    // Takes the child out of this node's list; null when it is not this node's child.
    virtual Node* remove(Node* child);
    // Names (without moving them) the children owned by the owner and no longer being released.
    virtual void take_owned(int64_t owner_id, std::vector<Node*>& out);
    virtual void query(const Vec2& corner_a, const Vec2& corner_b, std::vector<Node*>& out);
    virtual Node* hit_test(const Vec2& point, bool from_screen, bool only_with_help);
    // Marks the joint dead; the next purge deletes it.
    virtual void drop_joint(NodeJoint* joint);
    virtual void update_joints();
    virtual bool find_joint(int64_t id_a, int64_t id_b);
    // A node has no frame of its own; bodies give these meaning.
    virtual void local_to_world_angle(float& angle) {}
    virtual void local_to_world(Vec2& point) {}
    virtual void world_to_local_angle(float& angle) {}
    virtual void world_to_local(Vec2& point) {}
    // Resolves the master, owner, joints, children and decoys by id after a load.
    virtual bool relink();
    virtual bool is_active() { return m_active > 0; }
    virtual int take_active();
    virtual void set_active(int value);
    virtual void disable();
    virtual void click(bool flag, InputDevice* device) {}

    // Depth first over the children (never the decoys), front to back.
    Node* find(int64_t id);
    // Makes the next lookup index every live node again.
    static void mark_index_stale();
    // Gives the node this id, or a random one for 0; the children and every link to it follow.
    void set_id(int64_t id);
    // Destroys every joint, then every child, then every decoy.
    void clear();
    void remove_all_joints();
    bool remove_joints_to(int64_t id);
    // Kills every body joined to this one through its joints (and theirs, when recursive) and drops
    // the joints. Each node is visited once, so rings of joints end.
    void kill_connected(bool recursive);
    bool has_joint_to(int64_t id);
    // Destroys the dead (m_active -1) children and decoys of the whole subtree, and the dead joints
    // of every node below this one.
    void purge_dead();
    void purge_dead_joints();
    // Tells the physics world that the frame's purge is due. Every way a node or a joint dies calls it,
    // and so does every node put into a tree (it may bring dead nodes or joints along); a node made dead
    // in any other way stays until the next purge that something else makes due.
    static void note_death();
    // Makes a joint from a to b (the physics makes it) and keeps it at the back (or front) of this node's
    // joints; nothing without the physics.
    void create_joint(Node* a, Node* b, int type, float radius, float fake, float strength, float shiftA_x,
                      float shiftA_y, float shiftB_x, float shiftB_y, float angle, float angle_constrain,
                      float renderable, int necess, bool at_back, float life, bool carry,
                      const char* overlay_sprite, bool softup);
    // Sets every link that points at this node to null.
    void clear_back_links();

    // The node whose list holds this one (null when in none), whatever the master link says.
    Node* holder() const { return m_holder; }
    bool in_decoys() const { return m_holder && m_place_list == &m_holder->m_decoyes; }

    // What the collision walk reads of both bodies of every pair comes first, in one cache line.
    int m_active = 0;
    int64_t m_iId = 0;
    Link m_owner;
    float m_desowning_time = 0.75f;
    float m_desowning_left = 0;
    JointList<Joint> m_joints;
    Link m_master;
    bool m_container = false;
    int m_decoy = 0;
    uint8_t m_decoy_layer = 0;
    NodeList m_children;
    NodeList m_decoyes;
    std::vector<Link*> m_links;

  private:
    friend class Link;
    // The node's part in its joints: the m_joints descriptor, relinking them, destroying them.
    void declare_joint_list();
    void relink_joints();
    void delete_joints();
    NodeList& list_for(const Node* child) { return child->m_decoy == 1 ? m_decoyes : m_children; }
    // Takes the child out of whatever list holds it, without asking its holder.
    static void unlink_from_holder(Node* child);
    // Gives the child an id if it has none, takes it from its present parent and makes this its master;
    // the caller then places it in one of this node's lists.
    void adopt(Node* child);
    void place(Node* child, NodeList& list, NodeList::iterator at);
    void kill_connected_from(std::unordered_set<Node*>& visited, bool recursive);
    void index_self();
    void unindex_self();
    static void reindex_all();
    Node* find_depth_first(int64_t id);

    // This node's entry in its holder's child or decoy list.
    NodeList::iterator m_place;
    NodeList* m_place_list = nullptr;
    Node* m_holder = nullptr;
    // The id under which the node stands in the id index (0: not indexed).
    int64_t m_indexed_id = 0;
};

// A node's local origin taken to the world.
inline Vec2 world_origin(Node* n) {
    Vec2 p(0, 0);
    n->local_to_world(p);
    return p;
}

// How far a walk up the master links (and the host links of bodies) goes. No scene nests nearly so
// deep; a ring of links that a broken file or a slip made ends there instead of going round for good.
constexpr int MAX_MASTER_DEPTH = 64;

// The capacity of the frame's body and joint buffers.
constexpr int PHYSICS_BUFFER_SIZE = 6000;
