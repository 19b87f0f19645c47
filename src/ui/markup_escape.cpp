/*
 * Replaces the characters one for one in a copy, so the length stays the same.
 */
#include "ui/markup_escape.h"

std::string escape_markup(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '{')
            c = '(';
        else if (c == '}')
            c = ')';
        else if (c == '~')
            c = '-';
    }
    return out;
}
