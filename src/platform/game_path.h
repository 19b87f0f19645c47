// File names that come from data files and saves, resolved inside the game folder (the working
// folder). Such a name may use '\' or '/' between its steps; an absolute name or a ".." step is
// refused, so no data file can make the game read or write outside its folder.
#pragma once

#include <string>
#include <string_view>

// The name as a relative path with '/' separators ("Media/a.png"), or false with the refusal (naming
// the name and why) in error when one is given, for the caller's log line. Empty names, absolute
// names ("/x", "\\x", "C:x") and names with a ".." step are refused; "." steps and doubled
// separators are dropped.
bool resolve_game_path(std::string_view name, std::string& out, std::string* error = nullptr);

// The same test, when only the answer matters.
bool is_safe_game_path(std::string_view name);
