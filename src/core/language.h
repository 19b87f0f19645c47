// The language of the game's art: sprites that carry words have an English twin named with "_eng".
#pragma once

#include <string>

// 1 Russian (the default), 2 English art.
extern int g_language;

// The name with "_eng" appended when the language is 2 (English art).
std::string localized_name(const std::string& name);
