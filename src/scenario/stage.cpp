#include "scenario/stage.h"

#include "core/log.h"

float g_arena_bounds[4] = {0, 0, 0, 0};

void STAGE::dump() {
    Log::write(0, 3, "STAGE dump:");
}
