// The check every file name read from a resource script or a font description passes before it
// is opened: it must stay inside the game folder.
#pragma once

#include <string>

// The name as a path inside the game folder, or false: silently for an empty name (nothing to
// open), with an "ERROR: " line for an absolute name or one with a ".." step.
bool resource_game_path(const char* name, std::string& out);
