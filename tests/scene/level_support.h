// Shared by the drawable and level tests: a temporary game folder with the log open in it, whose error lines
// can be read back, and the text of an object in .seria form.
#pragma once

#include "../support/temp_game_dir.h"

#include <string>

namespace level_test {

using test_support::from_text;
using test_support::TempGameDir;
using test_support::to_text;

// Occurrences of a piece of text.
inline int count_of(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

} // namespace level_test
