#include "core/node.h"

#include "core/class_codes.h"
#include "core/factory.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/property.h"
#include "engine/engine.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace {

// Every node that has an id, by id, so that finding a node (and relinking a loaded level) does not
// walk the tree. Entries are checked against the tree on every lookup. set_id keeps a node's entry
// right; a node read from a file may carry any id, so reading marks the index stale and the next
// lookup indexes every live node again, once. A node removes its entry when it is destroyed.
std::unordered_multimap<int64_t, Node*>& node_index() {
    static auto* index = new std::unordered_multimap<int64_t, Node*>();
    return *index;
}
std::unordered_set<Node*>& live_nodes() {
    static auto* nodes = new std::unordered_set<Node*>();
    return *nodes;
}
bool g_index_stale = false;

// How deep weapons owning weapons may be followed when gathering what a creature owns.
constexpr int MAX_OWNED_DEPTH = 32;
int g_take_owned_depth = 0;

} // namespace

Node::Node() {
    live_nodes().insert(this);
    declare_class(this);
}

Node::Node(const Node& other) : Node() {
    *this = other;
}

Node& Node::operator=(const Node& other) {
    if (this == &other) return *this;
    m_active = other.m_active;
    if (m_active == -1) note_death();
    m_owner = other.m_owner;
    m_container = other.m_container;
    m_desowning_time = other.m_desowning_time;
    m_decoy = other.m_decoy;

    // The old children and decoys leave the lists first; they are destroyed only after the copies are
    // made, so that copying a node from inside this node's own subtree stays safe.
    NodeList old;
    for (NodeList* list : {&m_children, &m_decoyes}) {
        for (Node* n : *list) {
            n->m_holder = nullptr;
            n->m_place_list = nullptr;
            old.push_back(n);
        }
        list->clear();
    }
    for (const NodeList* list : {&other.m_children, &other.m_decoyes}) {
        for (Node* n : *list) {
            ISerializable* copy = copy_object(n);
            if (!copy) continue;
            Node* node = dynamic_cast<Node*>(copy);
            if (!node) {
                delete copy;
                continue;
            }
            add(node, 0);
        }
    }
    for (Node* n : old) delete n;
    return *this;
}

Node::~Node() {
    clear_back_links();
    clear();
    m_owner.set(nullptr);
    m_master.set(nullptr);
    unindex_self();
    live_nodes().erase(this);
}

void Node::declare_properties() {
    m_classname = "Node";
    m_code = NODE_CODE;
    add_property(new Int64Property("m_iId", &m_iId));
    add_property(new IntProperty("m_active", &m_active));
    add_property(new Int64Property("m_master_id", m_master.id_field()));
    add_property(new Int64Property("m_owner_id", m_owner.id_field()));
    add_property(new FloatProperty("m_desowning_time", &m_desowning_time));
    add_property(new BoolProperty("m_container", &m_container));
    add_property(new ChildListProperty("m_children", &m_children));
    declare_joint_list();
}

void Node::on_attach(ISerializable* owner) {
    Node* parent = is_a(owner, 7) ? dynamic_cast<Node*>(owner) : nullptr;
    if (!parent || parent->m_children.empty()) return;
    g_index_stale = true;
    m_holder = parent;
    m_place_list = &parent->m_children;
    m_place = std::prev(parent->m_children.end());
    note_death();
}

bool Node::Deser(std::istream& in) {
    bool ok = ISerializable::Deser(in);
    g_index_stale = true;
    // The file may have given the node as dead.
    note_death();
    return ok;
}

bool Node::load() {
    for (Node* c : m_children)
        if (!c->load()) return false;
    for (Node* d : m_decoyes)
        if (!d->load()) return false;
    return true;
}

void Node::unload() {
    for (Node* c : m_children) c->unload();
    for (Node* d : m_decoyes) d->unload();
}

bool Node::render() {
    return true;
}

bool Node::render_children() {
    if (m_children.empty() || !is_active()) return true;
    for (NodeList::iterator it = m_children.begin(); it != m_children.end();) {
        Node* c = *it;
        bool ok = c->m_container ? c->render() && c->render_children() && c->render_effects()
                                 : c->render_children() && c->render() && c->render_effects();
        if (!ok) return false;
        // Drawing runs a body's effects: a part that burns out may blow up the holder it hangs on, whose
        // parts then fall out of this list. The walk goes on from the child's own place while it is still
        // here (nodes are freed only by the purge between frames) and ends once it has left.
        if (c->m_holder != this || c->m_place_list != &m_children) break;
        it = std::next(c->m_place);
    }
    return true;
}

bool Node::render_decoys(uint8_t layer) {
    if (m_decoyes.empty() || !is_active()) return true;
    for (Node* d : m_decoyes)
        if (d->m_decoy_layer == layer && !d->render()) return false;
    return true;
}

bool Node::render_effects() {
    return true;
}

void Node::unlink_from_holder(Node* child) {
    if (!child->m_holder) return;
    child->m_place_list->erase(child->m_place);
    child->m_holder = nullptr;
    child->m_place_list = nullptr;
}

void Node::place(Node* child, NodeList& list, NodeList::iterator at) {
    child->m_place = list.insert(at, child);
    child->m_place_list = &list;
    child->m_holder = this;
    // The child may have died, or brought dead nodes or joints along, while it stood in no tree, where
    // no purge reached it.
    note_death();
}

namespace {

// True when node is this one or stands above it, so adding it here would make a loop.
bool is_self_or_ancestor(const Node* node, const Node* of) {
    for (const Node* n = of; n; n = n->holder())
        if (n == node) return true;
    return false;
}

void log_add_failure(const Node* child) {
    Log::write(0, 3, "ERROR: Node::add failed with %s, BIT_AXE_PIKE %i", child->m_classname.c_str(),
               static_cast<int>(static_cast<uint32_t>(child->m_iId)));
}

} // namespace

// Takes a child out of its present parent before it is added elsewhere.
static void detach_for_add(Node* child) {
    if (!child->m_master.is_null()) {
        if (g_scene_graph_hooks.remove && g_scene_graph_hooks.remove(child)) return;
        if (child->m_master->remove(child)) child->take_active();
    }
}

void Node::adopt(Node* child) {
    if (child->m_iId == 0) child->set_id(0);
    detach_for_add(child);
    if (child->m_holder) unlink_from_holder(child);
    child->m_master.set(this);
}

bool Node::add(Node* child, int where) {
    if (!child) return false;
    if (where != 0 && where != 1) {
        // Any other place would leave the child detached and owned by nobody.
        log_add_failure(child);
        return false;
    }
    if (is_self_or_ancestor(child, this)) {
        log_add_failure(child);
        return false;
    }
    adopt(child);
    NodeList& list = list_for(child);
    place(child, list, where == 0 ? list.end() : list.begin());
    return true;
}

bool Node::add(Node* child, Node* sibling, bool after) {
    if (!child) return false;
    // Everything is checked before the child leaves its present parent, so a refused add changes nothing.
    if (!sibling || sibling == child || sibling->m_holder != this ||
        sibling->m_place_list != &list_for(child) || is_self_or_ancestor(child, this)) {
        log_add_failure(child);
        return false;
    }
    adopt(child);
    NodeList::iterator at = sibling->m_place;
    if (after) ++at;
    place(child, *sibling->m_place_list, at);
    return true;
}

Node* Node::remove(Node* child) {
    if (!child || child->m_master.is_null() || child->m_master.id() != m_iId) return nullptr;
    if (child->m_holder != this || child->m_place_list != &list_for(child)) return nullptr;
    Node* entry = *child->m_place;
    if (entry->m_iId != child->m_iId) return nullptr;
    child->m_place_list->erase(child->m_place);
    entry->m_master.set(nullptr);
    entry->m_holder = nullptr;
    entry->m_place_list = nullptr;
    return entry;
}

void Node::take_owned(int64_t owner_id, std::vector<Node*>& out) {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        Node* c = *it;
        if (c->m_desowning_left != 0 || c->m_owner.id() != owner_id) continue;
        // A weapon's own belongings come with it; a weapon that owns itself, or a ring of weapons
        // owning each other, is followed only so far.
        if (is_a(c, WEAPON_CODE) && c->m_iId != owner_id && g_take_owned_depth < MAX_OWNED_DEPTH &&
            g_scene_graph_hooks.take_owned) {
            ++g_take_owned_depth;
            g_scene_graph_hooks.take_owned(c->m_iId, out);
            --g_take_owned_depth;
        }
        out.push_back(c);
    }
}

void Node::query(const Vec2& corner_a, const Vec2& corner_b, std::vector<Node*>& out) {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) (*it)->query(corner_a, corner_b, out);
}

Node* Node::hit_test(const Vec2& point, bool from_screen, bool only_with_help) {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if (Node* hit = (*it)->hit_test(point, from_screen, only_with_help)) return hit;
    return nullptr;
}

namespace {

// Whether the master links from `node` lead back to it (or go on past any real depth).
bool closes_master_ring(const Node* node) {
    const Node* n = node->m_master.get();
    for (int depth = 0; n; ++depth, n = n->m_master.get())
        if (n == node || depth >= MAX_MASTER_DEPTH) return true;
    return false;
}

} // namespace

bool Node::relink() {
    bool ok = m_master.relink();
    // A node that is its own master, directly or through others, would be placed relative to itself
    // for good: the link that closes the ring is dropped. The node whose list holds it stands in, when
    // its id finds it again (so that the level reads the same when it is saved and read back) and it
    // closes no ring either.
    if (closes_master_ring(this)) {
        const long long named = static_cast<long long>(m_master.id());
        const bool holder_found_by_id =
            m_holder && g_scene_graph_hooks.find && g_scene_graph_hooks.find(m_holder->m_iId) == m_holder;
        m_master.set(holder_found_by_id ? m_holder : nullptr);
        if (closes_master_ring(this)) m_master.set(nullptr);
        Log::write(0, 3,
                   "ERROR: Node::relink: %s m_iId = %lld names m_master_id = %lld, which leads back to it; "
                   "m_master_id = %lld is used.",
                   m_classname.c_str(), static_cast<long long>(m_iId), named,
                   static_cast<long long>(m_master.id()));
    }
    if (!m_owner.relink()) {
        ok = false;
        Log::write(0, 3, "ERROR: Node::relink failed with m_owner.");
    }
    relink_joints();
    for (Node* c : m_children) {
        if (!c->relink()) {
            ok = false;
            Log::write(0, 3, "ERROR: Node::relink failed with m_children.");
        }
    }
    for (Node* d : m_decoyes) {
        if (!d->relink()) {
            ok = false;
            Log::write(0, 3, "ERROR: Node::relink failed with m_decoyes.");
        }
    }
    return ok;
}

int Node::take_active() {
    int was = m_active;
    if (m_active > 0) m_active = 0;
    return was;
}

void Node::set_active(int value) {
    if (m_active < 0) return;
    m_active = value;
    if (value == -1) note_death();
}

void Node::disable() {
    m_active = -1;
    note_death();
}

void Node::note_death() {
    if (g_body_hooks.note_death) g_body_hooks.note_death();
}

Node* Node::find_depth_first(int64_t id) {
    for (Node* c : m_children) {
        if (c->m_iId == id) return c;
        if (Node* n = c->find_depth_first(id)) return n;
    }
    return nullptr;
}

void Node::reindex_all() {
    g_index_stale = false;
    for (Node* n : live_nodes()) n->index_self();
}

void Node::mark_index_stale() {
    g_index_stale = true;
}

Node* Node::find(int64_t id) {
    if (g_index_stale) reindex_all();
    if (id != 0) {
        auto range = node_index().equal_range(id);
        Node* hit = nullptr;
        int hits = 0;
        for (auto it = range.first; it != range.second; ++it) {
            Node* candidate = it->second;
            if (candidate == this || candidate->m_iId != id) continue;
            // Only a node reached from here through child lists counts (never through decoys).
            for (Node* n = candidate;;) {
                Node* h = n->m_holder;
                if (!h || n->m_place_list != &h->m_children) break;
                if (h == this) {
                    hit = candidate;
                    ++hits;
                    break;
                }
                n = h;
            }
        }
        if (hits == 1) return hit;
    }
    // Several nodes share the id (the first in depth-first order wins), or the id was written without
    // set_id: walk the tree, and index what was found.
    Node* found = find_depth_first(id);
    if (found) found->index_self();
    return found;
}

void Node::index_self() {
    if (m_indexed_id == m_iId) return;
    unindex_self();
    if (m_iId == 0) return;
    node_index().emplace(m_iId, this);
    m_indexed_id = m_iId;
}

void Node::unindex_self() {
    if (m_indexed_id == 0) return;
    auto range = node_index().equal_range(m_indexed_id);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == this) {
            node_index().erase(it);
            break;
        }
    }
    m_indexed_id = 0;
}

void Node::set_id(int64_t id) {
    if (id != 0) {
        m_iId = id;
    } else {
        int64_t drawn = 0;
        if (Engine* engine = g_engine) {
            // 0 means "no id": draw again in the unlikely case that both halves come out 0.
            for (int tries = 0; drawn == 0 && tries < 8; ++tries) {
                uint32_t low = static_cast<uint32_t>(engine->random_int(-2000000000, 2000000000));
                uint32_t high = static_cast<uint32_t>(engine->random_int(-2000000000, 2000000000));
                drawn = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
            }
        } else {
            Log::write(0, 3, "ERROR: Node::set_id failed, no engine for a random id.");
        }
        m_iId = drawn;
    }
    for (Node* c : m_children) c->m_master.set(this);
    for (Link* link : m_links) link->m_id = m_iId;
    index_self();
}

void Node::clear() {
    delete_joints();
    for (NodeList* list : {&m_children, &m_decoyes}) {
        while (!list->empty()) {
            Node* n = list->front();
            list->pop_front();
            n->m_holder = nullptr;
            n->m_place_list = nullptr;
            delete n;
        }
    }
}

void Node::purge_dead() {
    // Takes the dead nodes out of one list and deletes them; each living one goes to `keep`.
    auto purge = [](NodeList& list, auto keep) {
        for (auto it = list.begin(); it != list.end();) {
            Node* n = *it;
            if (n->m_active == -1) {
                it = list.erase(it);
                n->m_holder = nullptr;
                n->m_place_list = nullptr;
                delete n;
            } else {
                keep(n);
                ++it;
            }
        }
    };
    purge(m_children, [](Node* c) {
        c->purge_dead();
        c->purge_dead_joints();
    });
    purge(m_decoyes, [](Node*) {});
}

void Node::clear_back_links() {
    while (!m_links.empty()) m_links.back()->set(nullptr);
}
