// Feeds arbitrary text to the readers of scene files: a node tree with bodies, joints, meshes, link
// records and scenario records. Nothing may crash; an accepted text writes back to a text that reads
// identically; the tree then goes into a scene, relinks, is torn apart through its joints and purged.
#include "app/registration.h"
#include "core/factory.h"
#include "core/link.h"
#include "core/mesh.h"
#include "core/node.h"
#include "core/property.h"
#include "core/script_id.h"
#include "engine/engine.h"
#include "physics/joint.h"
#include "scene/sg.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {
// A node that also owns a mesh and a vector of records, as level objects do.
class Holder : public Node {
  public:
    Holder() { Holder::declare_properties(); }
    ~Holder() override {
        delete m_mesh;
        for (ISerializable* r : m_records) delete r;
    }
    void declare_properties() override {
        m_classname = "Holder";
        m_code = 0x10000007;
        add_property(new ObjectProperty<Mesh>("m_mesh", &m_mesh));
        add_property(new ObjectVectorProperty<>("m_records", &m_records));
    }
    Mesh* m_mesh = nullptr;
    std::vector<ISerializable*> m_records;
};

std::string write(ISerializable& object) {
    std::ostringstream out(std::ios::binary);
    if (!object.Ser(out)) __builtin_trap();
    return out.str();
}

void tear_down(Node* node) {
    for (Node* c : node->m_children) tear_down(c);
    node->kill_connected(true);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine* engine = engine_create(ENGINE_VERSION);
    static SG* sg = new SG();
    static bool registered = [] {
        register_object_class(0x10000007, [] { return static_cast<ISerializable*>(new Holder); });
        return true;
    }();
    (void)registered;
    (void)engine;

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    Holder* tree = new Holder();
    if (!tree->Deser(in)) {
        delete tree;
        return 0;
    }
    const std::string text = write(*tree);
    Holder again;
    std::istringstream back(text, std::ios::binary);
    if (!again.Deser(back) || write(again) != text) __builtin_trap();

    if (!sg->add_to_root(tree)) __builtin_trap();
    tree->relink();
    for (ISerializable* r : tree->m_records)
        if (auto* s = dynamic_cast<SLink*>(r)) s->relink();
    tear_down(tree);
    // The scene refuses to kill anything that carries the root's id 1; a file may give it.
    const bool killable = tree->m_iId != 1;
    sg->kill(tree);
    sg->root()->purge_dead();
    if (!killable) {
        sg->root()->remove(tree);
        delete tree;
    }
    if (!sg->root()->m_children.empty()) __builtin_trap();
    return 0;
}
