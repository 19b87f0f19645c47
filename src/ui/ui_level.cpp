/*
 * Holds the interface's level state and registers a reset that overwrites it with defaults.
 */
#include "ui/ui_level.h"

#include "core/level_state.h"

UiLevel g_ui_level;

void add_ui_level_part() {
    g_level.add(LevelPart{LevelFolder::ui, [](LevelReset) { g_ui_level = UiLevel{}; }, nullptr});
}
