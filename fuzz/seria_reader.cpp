// Feeds arbitrary text to the .seria reader through an object that holds every property kind. The
// reader must never crash, and whatever it accepts must write back to a text it reads identically.
#include "app/registration.h"
#include "core/factory.h"
#include "core/property.h"
#include "core/seria.h"
#include "core/serializable.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {
class Leaf : public ISerializable {
  public:
    Leaf() { declare_properties(); }
    void declare_properties() override {
        m_classname = "Leaf";
        m_code = 0x100003;
        add_property(new IntProperty("i", &m_i));
        add_property(new Int64Property("l", &m_l));
        add_property(new BitMaskProperty("m", &m_m));
        add_property(new BoolProperty("b", &m_b));
        add_property(new FloatProperty("f", &m_f));
        add_property(new StringProperty("s", &m_s));
    }
    int m_i = 0;
    std::int64_t m_l = 0;
    std::uint64_t m_m = 0;
    bool m_b = false;
    float m_f = 0;
    std::string m_s;
};

class Tree : public ISerializable {
  public:
    Tree() { declare_properties(); }
    ~Tree() override { reset_properties(); }
    void declare_properties() override {
        m_classname = "Tree";
        m_code = 0x400003;
        add_property(new FloatProperty("f", &m_f));
        add_property(new ObjectProperty<Leaf>("o", &m_leaf));
        add_property(new FloatTableProperty("t", 2, 3, m_table));
        add_property(new OwnedContainerProperty<std::list<Leaf*>, 4, false>("j", &m_joints));
        add_property(new ObjectVectorProperty<>("v", &m_items));
        add_property(new OwnedContainerProperty<std::list<Tree*>, 6, true>("c", &m_children));
    }
    float m_f = 0;
    Leaf* m_leaf = nullptr;
    float m_table[6] = {};
    std::list<Leaf*> m_joints;
    std::vector<ISerializable*> m_items;
    std::list<Tree*> m_children;
};

std::string write(ISerializable& object) {
    std::ostringstream out(std::ios::binary);
    if (!object.Ser(out)) __builtin_trap();
    return out.str();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool registered = [] {
        register_object_class(0x100003, [] { return static_cast<ISerializable*>(new Leaf); });
        register_object_class(0x400003, [] { return static_cast<ISerializable*>(new Tree); });
        return true;
    }();
    (void)registered;

    // A bool is "true" or "false" and nothing else; any other text leaves the value as it was.
    const std::string_view word(reinterpret_cast<const char*>(data), size < 8 ? size : 8);
    bool flag = true;
    const bool read = parse_bool(word, flag);
    if (read != (word == "true" || word == "false") || (read && flag != (word == "true")) || (!read && !flag))
        __builtin_trap();

    // Values passed over are counted with the line they stand on, in a file being read.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    Tree tree;
    {
        SeriaSource source("fuzz.seria");
        if (!tree.Deser(in)) return 0;
    }

    // What was accepted writes back to a text that reads the same, with no value passed over.
    const std::string text = write(tree);
    Tree again;
    std::istringstream back(text, std::ios::binary);
    SeriaSource source("again.seria");
    if (!again.Deser(back) || write(again) != text || source.passed_over() != 0) __builtin_trap();
    return 0;
}
