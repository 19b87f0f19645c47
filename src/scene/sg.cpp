#include "scene/sg.h"

#include "core/log.h"

SG::SG() {
    Log::write(1, 2, "SG created successful.");
}

SG::~SG() = default;
