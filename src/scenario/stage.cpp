#include "scenario/stage.h"

#include "core/log.h"

void STAGE::dump() {
    Log::write(0, 3, "STAGE dump:");
}
