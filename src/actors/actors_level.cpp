/*
 * Holds the actors' level values and registers the reset that restores their defaults.
 */
#include "actors/actors_level.h"

#include "core/level_state.h"

ActorsLevel g_actors_level;

void add_actors_level_part() {
    g_level.add(LevelPart{LevelFolder::actors, [](LevelReset) { g_actors_level = ActorsLevel{}; }, nullptr});
}
