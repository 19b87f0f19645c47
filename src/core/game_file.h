// Names of game files read from data files and saves, resolved inside the game folder with the
// refusal logged in the game's form.
#pragma once

#include <string>
#include <string_view>

// resolve_game_path, with an "ERROR: " line naming a refused name.
bool resolve_game_file(std::string_view name, std::string& out);
