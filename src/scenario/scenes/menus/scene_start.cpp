#include "scenario/scene_interface.h"

// The language screen's scene: every frame asks for the splash screen; the load at the start of the next
// frame replaces the level, so it runs once.
void scene_to_prescreen(Script_ID&) {
    set_level_to_load("PRESCREEN.seria");
}
