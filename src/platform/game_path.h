// File names that come from data files and saves, resolved inside the game folder (the working
// folder). Such a name may use '\' or '/' between its steps; an absolute name or a ".." step is
// refused, so no data file can make the game read or write outside its folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The name as a relative path with '/' separators ("Media/a.png"), or false with the refusal (naming
// the name and why) in error when one is given, for the caller's log line. Empty names, absolute
// names ("/x", "\\x", "C:x") and names with a ".." step are refused; "." steps and doubled
// separators are dropped.
bool resolve_game_path(std::string_view name, std::string& out, std::string* error = nullptr);

// The same test, when only the answer matters.
bool is_safe_game_path(std::string_view name);

// Every game file opened for reading, as tests and benchmarks watch them: the engine's pictures, sounds
// and particle files, and the loader's level, object, recording and config files. A file first opened
// in play is a stall inside a frame that the level's load could have taken.
// Told by each place that opens a game file for reading, with the name it was asked for (an open that
// fails is told too: it still goes to the disk inside the frame).
void note_file_open(const std::string& name);
// Every file told from now on is added to `sink`, until the watch is set to null.
void watch_file_opens(std::vector<std::string>* sink);
