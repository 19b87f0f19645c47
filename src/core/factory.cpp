/*
 * Keeps two tables keyed by class code, one of functions that make objects and one of functions
 * that copy them, and moves objects between memory and files. Registration has to come before
 * lookup, since an unregistered code gives null. Both load functions open their own stream and
 * then share one reading step. Saving builds the full text in memory before it opens the output,
 * and the result counts only once the commit succeeds.
 */
#include "core/factory.h"

#include "core/log.h"
#include "core/seria.h"
#include "core/serializable.h"
#include "platform/game_path.h"
#include "platform/atomic_file.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {
// Each folder joins its classes here in its registration function at start-up.
std::map<int, ObjectMaker>& classes() {
    // Built on the first call, so registration works even if it runs during static initialisation.
    static std::map<int, ObjectMaker> table;
    return table;
}

std::map<int, ObjectCopier>& copiers() {
    static std::map<int, ObjectCopier> table;
    return table;
}
} // namespace

ISerializable* create_object(int code) {
    auto it = classes().find(code);
    return it == classes().end() ? nullptr : it->second();
}

bool register_object_class(int code, ObjectMaker make) {
    if (!make) return false;
    // The first entry wins: registering code 7 twice gives true, then false, and the first maker
    // stays.
    return classes().emplace(code, make).second;
}

bool register_object_copier(int code, ObjectCopier copy) {
    if (!copy) return false;
    return copiers().emplace(code, copy).second;
}

ISerializable* copy_object(const ISerializable* object) {
    if (!object) return nullptr;
    ISerializable* copy = nullptr;
    auto it = copiers().find(object->m_code);
    // A copier may itself return null, as the template's does when its dynamic_cast fails, and
    // that ends in the same error line as a missing copier.
    if (it != copiers().end()) copy = it->second(*object);
    if (!copy) Log::write(0, 3, "ERROR: copy_object failed, for %s", object->m_classname.c_str());
    return copy;
}

namespace {
bool load_from(ISerializable* object, std::istream& in, const std::string& path, int* passed_over,
               bool quiet) {
    // Has to exist before Deser runs and outlive it, because its count is read afterwards.
    SeriaSource source(path, quiet);
    const bool ok = object->Deser(in);
    if (passed_over) *passed_over = source.passed_over();
    return ok;
}
} // namespace

bool load_object(ISerializable* object, const std::string& path, int* passed_over, bool quiet) {
    // Cleared before the early returns, so a failed open never leaves an old count with the
    // caller.
    if (passed_over) *passed_over = 0;
    if (!object) return false;
    note_file_open(path);
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    return load_from(object, in, path, passed_over, quiet);
}

bool load_object_from_text(ISerializable* object, const std::string& text, const std::string& path,
                           int* passed_over, bool quiet) {
    if (passed_over) *passed_over = 0;
    if (!object) return false;
    std::istringstream in(text, std::ios::binary);
    return load_from(object, in, path, passed_over, quiet);
}

bool read_file_text(const std::string& path, std::string& text) {
    note_file_open(path);
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    std::ostringstream all(std::ios::binary);
    // An empty file sets failbit on `all`, not on `in`, so it still gives true with empty text.
    all << in.rdbuf();
    if (in.bad()) return false;
    text = std::move(all).str();
    return true;
}

bool save_object(ISerializable* object, const std::string& path) {
    if (!object) return false;
    // The whole text is made first, so a failing writer never touches the file.
    std::ostringstream text(std::ios::binary);
    if (!object->Ser(text)) return false;
    AtomicFile file(path);
    if (!file.is_open()) {
        if (!file.error().empty()) Log::write(0, 3, "ERROR: %s", file.error().c_str());
        Log::write(0, 3, "ERROR: Ser of %s failed, file %s can't be open.", object->m_classname.c_str(),
                   path.c_str());
        return false;
    }
    // The reference keeps the temporary string alive until the function ends.
    const std::string& data = text.str();
    // With an element size of 1 the result is a byte count, so 600 written of 1000 is a failure.
    if (std::fwrite(data.data(), 1, data.size(), file.file()) != data.size()) {
        Log::write(0, 3, "ERROR: Ser of %s failed, file %s can't be written.", object->m_classname.c_str(),
                   path.c_str());
        return false;
    }
    if (file.commit()) return true;
    Log::write(0, 3, "ERROR: %s", file.error().c_str());
    return false;
}
