#include "scene/resource_path.h"

#include "core/log.h"

#include <string_view>

namespace {
bool inside_game_folder(std::string_view name) {
    if (name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false; // a drive letter
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}
} // namespace

bool resource_game_path(const char* name, std::string& out) {
    out.clear();
    if (!name || !*name) return false;
    if (!inside_game_folder(name)) {
        Log::write(0, 3, "ERROR: file name '%s' leaves the game folder, refused.", name);
        return false;
    }
    out = name;
    for (char& c : out)
        if (c == '\\') c = '/';
    return true;
}
