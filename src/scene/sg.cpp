#include "scene/sg.h"

#include "core/log.h"
#include "core/node.h"

SG* g_sg = nullptr;
int LEVEL_ID = 0;

namespace {
void log_refusal(const char* operation, const Node* node) {
    Log::write(0, 3, "ERROR: SG::%s failed, with %s, m_iId = %i.", operation, node->m_classname.c_str(),
               static_cast<int>(node->m_iId));
}
} // namespace

SG::SG() {
    g_sg = this;
    m_root = new Node();
    m_root->set_id(1);
    Log::write(1, 2, "SG created successful.");
}

SG::~SG() {
    delete m_root;
    if (g_sg == this) g_sg = nullptr;
}

Node* SG::world() const {
    if (!m_root || m_root->m_children.empty()) return nullptr;
    return m_root->m_children.front();
}

bool SG::add(Node* object, int where) {
    Node* layer = world();
    if (!object || !layer) return false;
    return layer->add(object, where);
}

bool SG::insert(Node* object, Node* sibling, bool after) {
    Node* layer = world();
    if (!object || !layer) return false;
    if (!sibling) return layer->add(object, 0);
    return layer->add(object, sibling, after);
}

bool SG::add_to_root(Node* object) {
    if (!object || !m_root) return false;
    return m_root->add(object, 0);
}

int SG::take_owned(int64_t owner_id, std::vector<Node*>& out) {
    Node* layer = world();
    if (!layer) return 0;
    size_t before = out.size();
    layer->take_owned(owner_id, out);
    return static_cast<int>(out.size() - before);
}

Node* SG::find(int64_t id) {
    if (!m_root) return nullptr;
    if (id == 1) return m_root;
    return m_root->find(id);
}

bool SG::remove(Node* node, bool deactivate) {
    if (!node) return false;
    Node* master = node->m_master.get();
    if (node->m_iId == 1 || !master) {
        log_refusal("remove", node);
        return false;
    }
    Node* removed = master->remove(node);
    if (!removed || removed->m_iId != node->m_iId || removed->m_code != node->m_code) {
        log_refusal("remove", node);
        return false;
    }
    if (deactivate) node->take_active();
    return true;
}

bool SG::kill(Node* node) {
    if (!node) return false;
    if (node->m_iId == 1 || node->m_master.is_null()) {
        log_refusal("kill", node);
        return false;
    }
    node->disable();
    return true;
}

bool SG::remove_joints(int64_t id_a, int64_t id_b) {
    // The frame's joint buffer comes with the physics step; until then there is nothing to drop.
    return false;
}
