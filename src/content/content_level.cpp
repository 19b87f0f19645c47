/*
 * Ties the prefabs' state to the level: a reset empties it, the second callback reads the weapon
 * texts.
 */
#include "content/content_level.h"

#include "core/level_state.h"

ContentLevel g_content_level;

void add_content_level_part() {
    g_level.add(LevelPart{LevelFolder::content, [](LevelReset) { g_content_level = ContentLevel{}; },
                          [] { read_one_piece_weapon_files(g_content_level.weapon_files); }});
}
