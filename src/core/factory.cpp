#include "core/factory.h"

#include "actors/biography.h"
#include "actors/bonus.h"
#include "actors/character.h"
#include "actors/pc.h"
#include "core/keybind.h"
#include "core/link.h"
#include "core/log.h"
#include "core/mesh.h"
#include "core/node.h"
#include "core/script_id.h"
#include "core/serializable.h"
#include "physics/body.h"
#include "physics/frame.h"
#include "physics/joint.h"
#include "physics/replayer.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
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

// The game's own classes by code; each class joins here (one case) as it is built. The codes still to
// come: Polypod 0x7f, NPC 0x2bf, Human 0x1003f, Flag 0x40281f, Button 0x2001f, Replica 0x6001f,
// Lable 0xa001f, Slider 0x12001f, Dialog 0x4000003, Improvement 0x8000003.
ISerializable* create_game_object(int code) {
    switch (code) {
    case 0x3:
        return new SLink();
    case 0x7:
        return new Node();
    case GRAPHICS_CODE:
        return new Graphics();
    case PH_STATE_CODE:
        return new phState();
    case 0x1f:
        return new Body();
    case Script_ID::CODE:
        return new Script_ID();
    case Mesh::CODE:
        return new Mesh();
    case Joint::CODE:
        return new Joint();
    case Replayer::CODE:
        return new Replayer();
    case FRAME_CODE:
        return new Frame();
    case Creature::CODE:
        return new Creature();
    case Floater::CODE:
        return new Floater();
    case PC::CODE:
        return new PC();
    case Bonus::CODE:
        return new Bonus();
    case Weapon::CODE:
        return new Weapon();
    case Character::CODE:
        return new Character();
    case Biography::CODE:
        return new Biography();
    case Keybind::CODE:
        return new Keybind();
    default:
        return nullptr;
    }
}

std::map<int, ObjectCopier>& extra_copiers() {
    static std::map<int, ObjectCopier> copiers;
    return copiers;
}

template <class T> ISerializable* copy_as(const ISerializable* object) {
    const T* typed = dynamic_cast<const T*>(object);
    return typed ? new T(*typed) : nullptr;
}

// The game's own copyable classes by exact code; each class joins here as it is built. Still to come:
// Polypod, NPC, Human, Flag, Button, Replica, Lable, Slider and Improvement. The player pilot and the records
// are never copied.
ISerializable* copy_game_object(const ISerializable* object) {
    switch (object->m_code) {
    case 0x7:
        return copy_as<Node>(object);
    case GRAPHICS_CODE:
        return copy_as<Graphics>(object);
    case 0x1f:
        return copy_as<Body>(object);
    case FRAME_CODE:
        return copy_as<Frame>(object);
    case Creature::CODE:
        return copy_as<Creature>(object);
    case Floater::CODE:
        return copy_as<Floater>(object);
    case Bonus::CODE:
        return copy_as<Bonus>(object);
    case Weapon::CODE:
        return copy_as<Weapon>(object);
    case Keybind::CODE:
        return copy_as<Keybind>(object);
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

bool register_object_copier(int code, ObjectCopier copy) {
    if (!copy) return false;
    return extra_copiers().emplace(code, copy).second;
}

ISerializable* copy_object(const ISerializable* object) {
    if (!object) return nullptr;
    ISerializable* copy = copy_game_object(object);
    if (!copy) {
        auto it = extra_copiers().find(object->m_code);
        if (it != extra_copiers().end()) copy = it->second(*object);
    }
    if (!copy) Log::write(0, 3, "ERROR: copy_object failed, for %s", object->m_classname.c_str());
    return copy;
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
