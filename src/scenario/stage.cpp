#include "scenario/stage.h"

#include "core/log.h"

float g_arena_bounds[4] = {0, 0, 0, 0};
Link RALLY_TARGET;

Node* rally_target() {
    return RALLY_TARGET.get();
}

void STAGE::dump() {
    Log::write(0, 3, "STAGE dump:");
}
