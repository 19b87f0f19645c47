#include "scene/fx.h"

#include "core/log.h"

FX::FX() {
    Log::write(1, 2, "FX created successful.");
}

FX::~FX() = default;

void FX::update() {}
