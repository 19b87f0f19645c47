/*
 * Under language 2 "door" becomes "door_eng"; any other value changes nothing.
 */
#include "core/language.h"

int g_language = 1;

std::string localized_name(const std::string& name) {
    return g_language == 2 ? name + "_eng" : name;
}
