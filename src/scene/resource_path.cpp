/*
 * Clears the output, refuses null or empty names, and leaves the rest to resolve_game_file.
 */
#include "scene/resource_path.h"

#include "core/game_file.h"

bool resource_game_path(const char* name, std::string& out) {
    out.clear();
    if (!name || !*name) return false;
    return resolve_game_file(name, out);
}
