// Dressing a level's figure as a character record, at its final name.
#pragma once

#include <cstdint>

class Human;

// Stand-in until the announcer and small pieces land: the figure with that id when it is a Human,
// undressed.
Human* find_human_set_character(int64_t id, int character);
