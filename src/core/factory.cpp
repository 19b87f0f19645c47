#include "core/factory.h"

#include "core/log.h"
#include "core/serializable.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace {
std::map<int, ObjectMaker>& extra_classes() {
    static std::map<int, ObjectMaker> classes;
    return classes;
}

// The game's own classes by code; each class joins here as it is built.
ISerializable* create_game_object(int code) {
    switch (code) {
    case 0x3:
        // The weak-link record answers code 3; until it exists the plain serialisable object does.
        return new ISerializable();
    default:
        return nullptr;
    }
}
} // namespace

ISerializable* create_object(int code) {
    if (ISerializable* object = create_game_object(code)) return object;
    auto it = extra_classes().find(code);
    return it == extra_classes().end() ? nullptr : it->second();
}

bool register_object_class(int code, ObjectMaker make) {
    if (!make) return false;
    if (ISerializable* known = create_game_object(code)) {
        delete known;
        return false;
    }
    return extra_classes().emplace(code, make).second;
}

bool load_object(ISerializable* object, const std::string& path) {
    if (!object) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    return object->Deser(in);
}

bool save_object(ISerializable* object, const std::string& path) {
    if (!object) return false;
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        Log::write(0, 3, "ERROR: Ser of %s failed, file %s can't be open.", object->m_classname.c_str(),
                   path.c_str());
        return false;
    }
    bool ok = object->Ser(out);
    out.flush();
    ok = ok && out.good();
    out.close();
    ok = ok && !out.fail();
    if (!ok) {
        std::remove(temporary.c_str());
        Log::write(0, 3, "ERROR: Ser of %s failed, file %s can't be written.", object->m_classname.c_str(),
                   path.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        Log::write(0, 3, "ERROR: Ser of %s failed, file %s can't be replaced.", object->m_classname.c_str(),
                   path.c_str());
        return false;
    }
    return true;
}
