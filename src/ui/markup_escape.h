// Text a player typed (a name, a taunt) shown inside markup: its tag braces and the control escape
// become plain look-alikes, so that a typed "{sound=...}" is shown and never run.
#pragma once

#include <string>

// "{" becomes "(", "}" becomes ")" and "~" becomes "-"; every other byte stays.
std::string escape_markup(const std::string& text);
