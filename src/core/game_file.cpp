/*
 * Resolves a name through resolve_game_path and logs the error text when it is refused.
 */
#include "core/game_file.h"

#include "core/log.h"
#include "platform/game_path.h"

bool resolve_game_file(std::string_view name, std::string& out) {
    std::string error;
    if (resolve_game_path(name, out, &error)) return true;
    Log::write(0, 3, "ERROR: %s", error.c_str());
    return false;
}
