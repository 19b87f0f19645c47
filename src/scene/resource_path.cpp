#include "scene/resource_path.h"

#include "platform/game_path.h"

bool resource_game_path(const char* name, std::string& out) {
    out.clear();
    if (!name || !*name) return false;
    return resolve_game_path(name, out);
}
