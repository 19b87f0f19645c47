#include "core/factory.h"

#include "core/log.h"
#include "core/serializable.h"
#include "platform/atomic_file.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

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
    // The whole text is made first, so a failing writer never touches the file.
    std::ostringstream text(std::ios::binary);
    if (!object->Ser(text)) return false;
    AtomicFile file(path);
    if (!file.is_open()) {
        Log::write(0, 3, "ERROR: Ser of %s failed, file %s can't be open.", object->m_classname.c_str(),
                   path.c_str());
        return false;
    }
    const std::string& data = text.str();
    if (std::fwrite(data.data(), 1, data.size(), file.file()) != data.size()) {
        Log::write(0, 3, "ERROR: Ser of %s failed, file %s can't be written.", object->m_classname.c_str(),
                   path.c_str());
        return false;
    }
    return file.commit();
}
